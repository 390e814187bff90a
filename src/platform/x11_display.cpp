#include "platform/x11_display.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include <QGuiApplication>

#include <X11/Xlib.h>

namespace ss {
namespace {

int g_lastError = 0;

int RecordError(Display*, XErrorEvent* event) {
    g_lastError = event->error_code;
    return 0;
}

}  // namespace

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
    auto* previous = XSetErrorHandler(RecordError);
    call();
    XSync(display, False);
    XSetErrorHandler(previous);
    return g_lastError == 0;
}

}  // namespace ss
