// The Qt platform the player runs on. Its preview and xscreensaver modes live in
// windows of other X11 programs and its exit rules need the pointer's position, so
// it takes X11 (Xwayland in a Wayland session) unless the user names another.
#pragma once

#include <QString>

namespace ss {

struct PlatformChoice {
    // As Qt names it: "xcb", "wayland", "offscreen", with ":options" when given.
    QString Name;
    // True when the user named none and the player has to ask Qt for Name itself.
    bool ByDefault = false;
    // X11 needs an X display.
    bool IsX11() const;
};

// `platformArgument` the value of -platform (empty when not given), `variable` that
// of QT_QPA_PLATFORM.
PlatformChoice ChoosePlatform(const QString& platformArgument, const QString& variable);

}  // namespace ss
