// Another program's window from outside: its children and where it is on screen.
#pragma once

#include <QRect>
#include <vector>

namespace ss::e2e {

// The direct children of `window` as (x, y, width, height).
std::vector<QRect> ChildWindows(unsigned long window);
// True once `window` has a child window with this geometry.
bool GetsChild(unsigned long window, const QRect& geometry);
// Where `window` is on the screen; empty when it does not exist.
QRect ScreenRectOf(unsigned long window);
// Asks the program of the top-level `window` to close it, as a window manager does
// when the user clicks the close button in its title bar.
void AskToClose(unsigned long window);

}  // namespace ss::e2e
