/*
 * Looks at other programs' windows through Xlib, on the connection X11Display gives, and can ask
 * one to close. GetsChild polls ChildWindows because another process creates its window in its own
 * time.
 */
#include "foreign_windows.h"

#include "platform/x11_display.h"
#include "support/qt_test_support.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>

namespace ss::e2e {

std::vector<QRect> ChildWindows(unsigned long window) {
    Display* display = X11Display();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<QRect> result;
    // A failed query gives an empty list, the same answer as a window without children.
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return result;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0)
            result.emplace_back(attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children != nullptr) XFree(children);
    return result;
}

bool GetsChild(unsigned long window, const QRect& geometry) {
    return test::WaitUntil(
        [&] {
            for (const QRect& child : ChildWindows(window))
                if (child == geometry) return true;
            return false;
        },
        4000);
}

QRect ScreenRectOf(unsigned long window) {
    Display* display = X11Display();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent window; translating 0,0 to the root gives
    // the screen position at any nesting depth.
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void AskToClose(unsigned long window) {
    Display* display = X11Display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // This is a request under the WM_PROTOCOLS convention: the program closes the window itself
    // and may decline.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the event. Nothing here waits for a reply, so without the flush it
    // could stay in Xlib's buffer.
    XFlush(display);
}

}  // namespace ss::e2e
