#include "platform/x11_display.h"

#include "platform/warn.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>

namespace ss {
namespace {

int ReportError(Display*, XErrorEvent* event) {
    Warn("X error %d on request %d ignored", event->error_code, event->request_code);
    return 0;
}

// The handler is the whole process's, and mpv's video output has a display of its own,
// served on its own thread: only errors on the display watched are recorded.
std::atomic<Display*> g_watchedDisplay{nullptr};
std::atomic<int> g_lastError{0};

int RecordError(Display* display, XErrorEvent* event) {
    if (display != g_watchedDisplay.load()) return ReportError(display, event);
    g_lastError = event->error_code;
    return 0;
}

}  // namespace

X11DisplayProbe::X11DisplayProbe(const char* name) : display_(XOpenDisplay(name)) {}

X11DisplayProbe::~X11DisplayProbe() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

Display* X11Display() {
    auto* app = qGuiApp;
    if (app == nullptr) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

void SyncX11() {
    if (Display* display = X11Display()) XSync(display, False);
}

bool WithoutXErrors(Display* display, const std::function<void()>& call) {
    XSync(display, False);
    g_lastError = 0;
    g_watchedDisplay = display;
    auto* previous = XSetErrorHandler(RecordError);
    call();
    XSync(display, False);
    XSetErrorHandler(previous);
    g_watchedDisplay = nullptr;
    return g_lastError == 0;
}

}  // namespace ss

// Xlib has one error handler per process. mpv's video output, each time it closes,
// sets it back to Xlib's default, which ends the program, and only then closes its
// display, so an error its window's teardown caused (the panel already gone) would
// end the player from mpv's thread. A request for the default gets a handler that
// reports the error and goes on.
extern "C" XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    using Setter = XErrorHandler (*)(XErrorHandler);
    static const auto xlibSetter = reinterpret_cast<Setter>(dlsym(RTLD_NEXT, "XSetErrorHandler"));
    return xlibSetter(handler != nullptr ? handler : ss::ReportError);
}
