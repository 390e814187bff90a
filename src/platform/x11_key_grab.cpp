#include "platform/x11_key_grab.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/x11_display.h"

namespace ss {
namespace {

constexpr unsigned int kGrabbedModifiers[] = {0, ControlMask | Mod1Mask};
// A grab matches its modifiers exactly, so Caps Lock and Num Lock variants are grabbed too.
constexpr unsigned int kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

}  // namespace

PrintScreenGrab::PrintScreenGrab() { Apply(true); }

PrintScreenGrab::~PrintScreenGrab() {
    if (held_) Apply(false);
}

void PrintScreenGrab::Apply(bool grab) {
    Display* display = X11Display();
    if (display == nullptr) return;
    KeyCode key = XKeysymToKeycode(display, XK_Print);
    if (key == 0) return;
    Window root = DefaultRootWindow(display);
    // Another program holding the key already is not an error for the show.
    WithoutXErrors(display, [&] {
        for (unsigned int modifiers : kGrabbedModifiers) {
            for (unsigned int locks : kLockVariants) {
                if (grab)
                    XGrabKey(display, key, modifiers | locks, root, False, GrabModeAsync,
                             GrabModeAsync);
                else
                    XUngrabKey(display, key, modifiers | locks, root);
            }
        }
    });
    held_ = grab;
}

}  // namespace ss
