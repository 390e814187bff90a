/*
 * Asks the X server, over Qt's own connection, to suspend or resume its saver once the extension
 * is known to be there.
 */
#include "platform/x11_screen_saver.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include "platform/x11_display.h"

namespace ss {

void SuspendX11ScreenSaver(bool suspend) {
    Display* display = X11Display();
    if (display == nullptr) return;
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) return;
    XScreenSaverSuspend(display, suspend ? True : False);
    // Otherwise the request could wait in Xlib's output buffer.
    XFlush(display);
}

}  // namespace ss
