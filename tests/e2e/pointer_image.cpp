#include "pointer_image.h"

#include "platform/x11_display.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace ss::e2e {

bool PointerVisible() {
    Display* display = X11Display();
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) return true;
    bool visible = false;
    // Each pixel is ARGB in an unsigned long, whatever that type's width.
    for (int i = 0; i < image->width * image->height && !visible; ++i)
        visible = (image->pixels[i] >> 24 & 0xff) != 0;
    XFree(image);
    return visible;
}

}  // namespace ss::e2e
