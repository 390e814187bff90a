/*
 * Keeps two flags, shown and playing, changes them as events come in, and calls out to the timer
 * and the show.
 */
#include "windows/control_bar_logic.h"

namespace ss {

void ControlBarLogic::Reveal() {
    visible_ = true;
    timer_.Start(kHideDelayMs);
}

bool ControlBarLogic::HideTimerFired(bool pointerOnBar) {
    timer_.Stop();
    // A bar under the pointer stays until the next counted move restarts the timer.
    if (pointerOnBar) return false;
    visible_ = false;
    return true;
}

bool ControlBarLogic::Enabled(BarAction action) const {
    switch (action) {
        case BarAction::Play:
            return !playing_;
        case BarAction::Pause:
            return playing_;
        default:
            return true;
    }
}

// playing_ changes before the show is called, so Play() and Pause() already see the new state
// through Playing(). Back and Next leave the flag as it is.
void ControlBarLogic::Trigger(BarAction action) {
    if (!Enabled(action)) return;
    switch (action) {
        case BarAction::Play:
            playing_ = true;
            actions_.Play();
            break;
        case BarAction::Pause:
            playing_ = false;
            actions_.Pause();
            break;
        case BarAction::Back:
            actions_.Back();
            break;
        case BarAction::Next:
            actions_.Next();
            break;
        case BarAction::Close:
            actions_.Close();
            break;
    }
}

// On a 1920 x 1080 screen this gives x = 1727 / 2 = 863 and y = 1080 - 41 - 20 = 1019.
QRect ControlBarRect(QSize screen) {
    constexpr int kBottomGap = 20;
    return {(screen.width() - kControlBarSize.width()) / 2,
            screen.height() - kControlBarSize.height() - kBottomGap, kControlBarSize.width(),
            kControlBarSize.height()};
}

}  // namespace ss
