/*
 * Finds a window by its exact title in a depth-first walk of the window tree, then measures or
 * raises it by id. Requests on such windows run inside WithoutXErrors, because a window can vanish
 * between being listed and being queried. A failed search gives 0, which the other two functions
 * accept and do nothing with.
 */
#include "platform/x11_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11_display.h"

namespace ss {
namespace {

std::string WindowTitle(Display* display, Window window) {
    std::string title;
    WithoutXErrors(display, [&] {
        XTextProperty property{};
        Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        // _NET_WM_NAME comes first; the older WM_NAME is read only when it yields nothing.
        if (XGetTextProperty(display, window, &property, netWmName) == 0 ||
            property.value == nullptr)
            XGetWMName(display, window, &property);
        if (property.value != nullptr) {
            title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
            XFree(property.value);
        }
    });
    return title;
}

// Searches `window` and its descendants down to `depth` levels: window managers
// put the client window a level or two below the root.
Window FindByTitle(Display* display, Window window, const std::string& title, int depth) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!WithoutXErrors(display,
                        [&] { XQueryTree(display, window, &root, &parent, &children, &count); }))
        return 0;
    Window found = 0;
    // XQueryTree lists children from bottom to top, hence the countdown: three children are
    // visited as 2, 1, 0. A window is tested before its descendants, so a match higher up wins.
    for (unsigned int i = count; i-- > 0 && found == 0;) {  // topmost first
        if (WindowTitle(display, children[i]) == title)
            found = children[i];
        else if (depth > 1)
            found = FindByTitle(display, children[i], title, depth - 1);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

X11WindowId FindTopLevelWindow(const std::string& title) {
    Display* display = X11Display();
    if (display == nullptr) return 0;
    // Depth 3 reaches the root's children, their children and one level more.
    return FindByTitle(display, DefaultRootWindow(display), title, 3);
}

std::optional<X11Size> X11WindowSize(X11WindowId id) {
    Display* display = X11Display();
    if (display == nullptr || id == 0) return std::nullopt;
    XWindowAttributes attributes{};
    Status status = 0;
    bool clean =
        WithoutXErrors(display, [&] { status = XGetWindowAttributes(display, id, &attributes); });
    if (!clean || status == 0) return std::nullopt;
    return X11Size{attributes.width, attributes.height};
}

void BringX11WindowToFront(X11WindowId id) {
    Display* display = X11Display();
    if (display == nullptr || id == 0) return;
    WithoutXErrors(display, [&] {
        XRaiseWindow(display, id);
        // The server refuses focus for a window that is not viewable; that error is recorded and
        // the result dropped.
        XSetInputFocus(display, id, RevertToParent, CurrentTime);
    });
}

}  // namespace ss
