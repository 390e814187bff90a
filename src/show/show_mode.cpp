/*
 * Ties the hidden pointer and the suspended X screen saver to a SystemHold's lifetime, and answers
 * whether a show may close: the user's password setting decides only whether a warning is printed,
 * not the answer.
 */
#include "show/show_mode.h"

#include <cstdlib>

#include "platform/registry.h"
#include "platform/warn.h"
#include "platform/x11_screen_saver.h"
#include "show/cursor_visibility.h"

namespace ss {
namespace {

const char kDesktopKey[] = "Control Panel\\Desktop";
const char kUsePasswordValue[] = "ScreenSaveUsePassword";

bool PasswordRequired() {
    try {
        auto value = Registry::CurrentUser().Read(kDesktopKey, kUsePasswordValue);
        if (!value) return false;
        if (value->Type == RegistryType::Number) return value->Number != 0;
        // Text goes through atoi: "1" counts as set, while "0", empty or non-numeric text does
        // not.
        return value->Bytes.empty() ? false : std::atoi(value->Bytes.c_str()) != 0;
    } catch (const RegistryError&) {
        // Settings that cannot be read count as no password.
        return false;
    }
}

}  // namespace

SystemHold::SystemHold() {
    SuspendX11ScreenSaver(true);
    ShowCursor(false);
}

SystemHold::~SystemHold() {
    SuspendX11ScreenSaver(false);
    ShowCursor(true);
}

bool PasswordAllowsClose(const ShowMode& mode) {
    // The pointer shows for a password dialog, were there one.
    ShowCursor(true);
    if (mode.AsksPassword && PasswordRequired())
        Warn("%s is set, but there is no password verifier; closing unchecked", kUsePasswordValue);
    return true;
}

}  // namespace ss
