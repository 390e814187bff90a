// System-wide grabs of Print Screen and Ctrl+Alt+Print Screen: while held, those
// keys reach this program (which ignores them) instead of a screenshot tool.
#pragma once

namespace ss {

class PrintScreenGrab {
public:
    PrintScreenGrab();  // grabs on the root window; nothing without an X11 display
    ~PrintScreenGrab();
    PrintScreenGrab(const PrintScreenGrab&) = delete;
    PrintScreenGrab& operator=(const PrintScreenGrab&) = delete;

private:
    void Apply(bool grab);
    bool held_ = false;
};

}  // namespace ss
