// Looking up and probing windows of other programs through X11.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ss {

using X11WindowId = unsigned long;

// The first top-level window (child of the root, or its WM frame's client) whose
// title equals `title`; 0 when there is none or no X11 display.
X11WindowId FindTopLevelWindow(const std::string& title);

struct X11Size {
    int Width = 0;
    int Height = 0;
};

// The size of window `id`; nothing when no such window exists on the X11 display.
std::optional<X11Size> X11WindowSize(X11WindowId id);

// Raises the window and gives it the input focus; nothing for 0.
void BringX11WindowToFront(X11WindowId id);

}  // namespace ss
