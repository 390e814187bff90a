// The X11 connection Qt opened, for the few calls Qt has no counterpart for.
#pragma once

#include <functional>

typedef struct _XDisplay Display;

namespace ss {

// The display of the running xcb platform, or nullptr under any other platform
// (offscreen tests, Wayland without XWayland), where X11 helpers do nothing.
Display* X11Display();

// True when the X display `name` (nullptr: $DISPLAY) accepts a connection. Asked
// before Qt starts, whose X11 platform aborts the process when it cannot connect.
bool X11DisplayOpens(const char* name);

// Waits until the X server has carried out every request sent so far, so that
// another connection (a video player's) finds the windows just made.
void SyncX11();

// Runs `call` with X errors recorded instead of reported (the default handler would
// end the process); true when none occurred. Windows and grabs of other programs may
// change at any moment, so every call that touches them goes through here.
bool WithoutXErrors(Display* display, const std::function<void()>& call);

}  // namespace ss
