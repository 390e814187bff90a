#include "platform/x11_root_background.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include <QSysInfo>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/x11_display.h"

namespace ss {
namespace {

// The pixmap a root window property names, or None.
Pixmap RootPixmapProperty(Display* display, Window root, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                           &remaining, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1)
        pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data != nullptr) XFree(data);
    return pixmap;
}

class Connection {
public:
    Connection() : display_(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

}  // namespace

std::optional<QSize> X11RootWindowSize() {
    Connection connection;
    Display* display = connection.get();
    if (display == nullptr) return std::nullopt;
    const int screen = DefaultScreen(display);
    return QSize(DisplayWidth(display, screen), DisplayHeight(display, screen));
}

std::string SetX11RootBackground(const QImage& picture) {
    Connection connection;
    Display* display = connection.get();
    if (display == nullptr) return "no X display";
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int depth = DefaultDepth(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    // 32-bit pixels 0x00RRGGBB go to the server unchanged only on such a visual.
    if ((depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF)
        return "the screen's colour format is not supported";

    QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    XImage* image =
        XCreateImage(display, visual, depth, ZPixmap, 0, reinterpret_cast<char*>(pixels.bits()),
                     pixels.width(), pixels.height(), 32, pixels.bytesPerLine());
    if (image == nullptr) return "no X image";
    image->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;

    const Atom rootId = XInternAtom(display, "_XROOTPMAP_ID", False);
    const Atom esetrootId = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    // A previous client that is already gone leaves nothing to free.
    WithoutXErrors(display, [&] {
        // The previous setter kept its pixmap alive for us to free; the one whose
        // pixmap both properties name is that setter's retained client.
        const Pixmap previous = RootPixmapProperty(display, root, esetrootId);
        if (previous != None && previous == RootPixmapProperty(display, root, rootId))
            XKillClient(display, previous);
    });

    Pixmap pixmap = None;
    const bool drawn = WithoutXErrors(display, [&] {
        pixmap = XCreatePixmap(display, root, pixels.width(), pixels.height(), depth);
        GC gc = XCreateGC(display, pixmap, 0, nullptr);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, pixels.width(), pixels.height());
        XFreeGC(display, gc);
        const unsigned long id = pixmap;
        XChangeProperty(display, root, rootId, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        XChangeProperty(display, root, esetrootId, XA_PIXMAP, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&id), 1);
        XSetWindowBackgroundPixmap(display, root, pixmap);
        XClearWindow(display, root);
    });
    image->data = nullptr;  // the pixels belong to the QImage
    XDestroyImage(image);
    if (!drawn) return "the X server refused the background picture";
    // Everything this connection made stays when it closes: the pixmap is all it made.
    XSetCloseDownMode(display, RetainPermanent);
    return {};
}

}  // namespace ss
