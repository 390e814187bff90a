// The rules of the presentation control bar, without a widget: when the bar shows
// and hides, which of its buttons are enabled, and whether the show plays or is
// paused. The bar widget and the show feed events in; the actions
// themselves are the show's.
#pragma once

#include <QRect>
#include <QSize>

#include "platform/one_shot_timer.h"

namespace ss {

enum class BarAction { Play, Pause, Back, Next, Close };

// What the bar's buttons do to the show. The show session implements these with
// its slide timer, scheduler and transition flags.
class PresentationActions {
public:
    virtual ~PresentationActions() = default;
    virtual void Play() = 0;   // advance at once unless a transition runs; the timer runs again
    virtual void Pause() = 0;  // slide timer off, a running transition skipped
    virtual void Back() = 0;   // skip a running transition, show the item before the one on screen
    virtual void Next() = 0;   // skip a running transition, show the next item at once
    virtual void Close() = 0;  // the normal closing path
};

class ControlBarLogic {
public:
    static constexpr int kHideDelayMs = 5000;

    ControlBarLogic(OneShotTimer& timer, PresentationActions& actions)
        : timer_(timer), actions_(actions) {}

    // A pointer move the show counts (more than a few pixels): the bar shows and
    // hides again after kHideDelayMs without another such move.
    void Reveal();
    // The hide timer fired; `pointerOnBar` whether the pointer lies on the bar now.
    // True when the bar hides now (the pointer hides with it).
    bool HideTimerFired(bool pointerOnBar);

    // Runs the action unless it is disabled (Play while playing, Pause while paused).
    void Trigger(BarAction action);

    bool Visible() const { return visible_; }
    // The show advances by itself; false between Pause and Play.
    bool Playing() const { return playing_; }
    bool Enabled(BarAction action) const;

private:
    OneShotTimer& timer_;
    PresentationActions& actions_;
    bool visible_ = false;
    bool playing_ = true;
};

// The bar's size, and its place on a screen of `screen` size: centred, its bottom
// edge 20 pixels above the screen's bottom.
inline constexpr QSize kControlBarSize{193, 41};
QRect ControlBarRect(QSize screen);

}  // namespace ss
