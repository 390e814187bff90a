// The X11 connection Qt opened, for the few calls Qt has no counterpart for.
#pragma once

#include <functional>

typedef struct _XDisplay Display;

namespace ss {

// The display of the running xcb platform, or nullptr under any other platform
// (offscreen tests, Wayland without XWayland), where X11 helpers do nothing.
Display* X11Display();

// A connection of its own to the X display `name` (nullptr: $DISPLAY), made before Qt
// starts, whose X11 platform aborts the process when it cannot connect. Held until Qt
// has connected: a server whose last client leaves resets, and refuses connections
// meanwhile.
class X11DisplayProbe {
public:
    explicit X11DisplayProbe(const char* name);
    ~X11DisplayProbe();
    X11DisplayProbe(const X11DisplayProbe&) = delete;
    X11DisplayProbe& operator=(const X11DisplayProbe&) = delete;

    bool Connected() const { return display_ != nullptr; }

private:
    Display* display_;
};

// Waits until the X server has carried out every request sent so far, so that
// another connection (a video player's) finds the windows just made.
void SyncX11();

// Runs `call` with X errors recorded instead of reported (the default handler would
// end the process); true when none occurred. Windows and grabs of other programs may
// change at any moment, so every call that touches them goes through here.
bool WithoutXErrors(Display* display, const std::function<void()>& call);

}  // namespace ss
