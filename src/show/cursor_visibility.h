// The pointer's show counter: the pointer is visible while the counter is 0 or
// more. Hide and show requests nest, so the show's mode and its session
// can each hide the pointer and undo exactly what they did.
#pragma once

#include <QWidget>

namespace ss {

// Raises (true) or lowers (false) the counter by one; returns the new count.
int ShowCursor(bool show);

// The pointer over `window` follows the counter from now on, also when the
// window is made again (full screen, new flags) or was made after the pointer
// was hidden.
void FollowCursorVisibility(QWidget& window);

// The show session's cursor switch: remembers one visibility (initially hidden)
// and moves the counter only when asked for the other one.
class CursorSwitch {
public:
    void Set(bool visible);
    bool Visible() const { return visible_; }

private:
    bool visible_ = false;
};

}  // namespace ss
