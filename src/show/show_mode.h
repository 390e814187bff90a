// The mode a show runs in and what that mode holds of the system while the show
// runs: the pointer hidden, the X screen saver kept from starting, and the
// password check before the full-screen saver closes.
#pragma once

namespace ss {

struct ShowMode {
    // A presentation: the control bar, only Esc ends it.
    bool Presentation = false;
    // The full-screen saver ("/s"): a password may be asked for before it closes.
    bool AsksPassword = false;
    // The X window the show fills (xscreensaver's); 0 for a window of its own.
    unsigned long HostWindow = 0;
};

// Hides the pointer and keeps the X screen saver from starting until it goes.
class SystemHold {
public:
    SystemHold();
    ~SystemHold();
    SystemHold(const SystemHold&) = delete;
    SystemHold& operator=(const SystemHold&) = delete;
};

// True when the show may close. This platform offers no screen-saver password
// verifier; as where the verifier is missing, the saver may close, and says so
// on stderr when the user's settings ask for a password.
bool PasswordAllowsClose(const ShowMode& mode);

}  // namespace ss
