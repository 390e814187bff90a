#include "window_manager.h"

#include <cstdio>
#include <cstdlib>

#include "platform/x11_display.h"
#include "support/qt_test_support.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ss::e2e {
namespace {

// A window manager that follows the desktop conventions names its check window
// on the root while it runs.
bool ManagerRunning() {
    Display* display = X11Display();
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window window = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        count == 1)
        window = *reinterpret_cast<Window*>(data);
    if (data != nullptr) XFree(data);
    // A manager that has ended leaves the name of a window that is gone.
    XWindowAttributes attributes{};
    return window != None &&
           WithoutXErrors(display, [&] { XGetWindowAttributes(display, window, &attributes); });
}

}  // namespace

WindowManager::WindowManager() {
    openbox_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openbox_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!openbox_.waitForStarted() || !test::WaitUntil(ManagerRunning, 5000)) {
        std::fprintf(stderr, "openbox did not start\n");
        std::abort();
    }
}

WindowManager::~WindowManager() {
    openbox_.terminate();
    openbox_.waitForFinished(3000);
}

}  // namespace ss::e2e
