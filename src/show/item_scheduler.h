// Which item the show displays next, when the slide timer runs and with which
// transition effect. The scheduler holds no window: it drives the slide timer
// and asks the show for its actions through two small interfaces, so the main
// window wires it and tests fake it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "package/package_format.h"
#include "platform/random.h"
#include "settings/user_settings.h"

namespace ss {

// The slide timer. An interval of 0 fires as soon as the event loop is idle.
class SlideTimer {
public:
    virtual ~SlideTimer() = default;
    // A running timer starts its interval anew.
    virtual void SetInterval(int milliseconds) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// What the show displays next: the item (-1 for none) and the transition that
// brings it on screen, an effect number (0: none) and a speed.
struct ItemChange {
    int Item = -1;
    int Effect = 0;
    int Speed = 0;

    bool operator==(const ItemChange&) const = default;
};

// What the scheduler reads from and asks of the running show.
class ShowControl {
public:
    virtual ~ShowControl() = default;

    virtual int LoadedItem() const = 0;
    virtual bool VideoPlaying() const = 0;
    virtual bool FlashPlaying() const = 0;
    virtual bool TransitionRunning() const = 0;
    // The item ShowItem named is still being extracted; StartItemTime follows.
    virtual bool ItemLoading() const = 0;
    // The show was asked to close while a transition ran: the transition stops,
    // and the show ends where it hands back.
    virtual bool ClosePending() const = 0;
    // A presentation whose control bar is paused.
    virtual bool PresentationPaused() const = 0;

    virtual void ShowItem(const ItemChange& change, bool desktopStart) = 0;
    virtual void StopGif() = 0;
    virtual void AnimateGif() = 0;
    // Stops and hides the Flash movie and repaints the display(s) behind it.
    virtual void CloseAndStopFlash() = 0;
    // Ends the show unless the password check refuses.
    virtual void EndShow() = 0;
    // Shows the exit banner unless it was already shown in this run.
    virtual void ShowExitBanner() = 0;
};

class ItemScheduler {
public:
    // `header` gives ItemCount and IntroItem; `items` is the item table (durations,
    // extensions and effects are read when needed); `settings` gives "Seconds",
    // "DisplayOrder", "Effect" and "EffectSpeed". All must outlive the scheduler.
    ItemScheduler(const PackageHeader& header, const std::vector<ItemRecord>& items,
                  const Settings& settings, RandomSource& random, SlideTimer& timer,
                  ShowControl& show);

    int NextIndex() const { return nextIndex_; }
    int PreviousIndex() const { return previousIndex_; }
    const std::vector<int>& ShuffleDeck() const { return shuffleDeck_; }
    bool StepBackwards() const { return stepBackwards_; }

    // Sets NextIndex to the item after the current one by the display order.
    void PickNextItem();
    // An effect number drawn uniformly from `selection`; 0 for an empty selection.
    int RandomEffect(const std::string& selection) const;
    // Item `index` with its transition, the effect drawn anew at each call: the
    // item's own effects and speed when its speed is not -1, else the "Effect"
    // selection (emptied once the show has nothing left to change between) and
    // "EffectSpeed".
    ItemChange ChangeTo(int index) const;
    // How long item `index` stays on screen, in milliseconds; "Seconds" for
    // an index outside the item table.
    int DisplayTime(int index) const;
    // The Duration of item `index` as the show holds it: the package's, unless the
    // show replaced it (a Flash item that waits for its movie's end). The package
    // itself stays as read.
    int ItemDuration(int index) const;
    void SetItemDuration(int index, int seconds);

    // Picks and shows the first item (the intro item when there is one),
    // chooses the one after it and starts the slide timer.
    void BeginShow(bool desktopStart);
    // The slide timer fired: the next item comes on screen and the timer is set
    // for it; with a close pending the show ends instead.
    void OnSlideTimer();
    // The display time counts from the end of the transition: the timer starts
    // again, then the show ends if a close is pending, else the GIF animates.
    void OnTransitionEnded();

    // The control bar's Back: the item before the one on screen comes next.
    void StepBack();
    // Ends the current item at once (video or movie end, Next, Back).
    void AdvanceNow();
    // The item on screen came on screen only now (a movie's first frame): its
    // display time counts from here, unless it is already ending.
    void ItemDrawn();
    // Sets the slide timer for the item just shown and runs it, unless that item
    // ends by itself (a video) or the show waits (a pause, a transition). The show
    // calls it once an item that was still loading plays, or was left out.
    void StartItemTime();

private:
    void StartTimer(bool desktopStart);
    void DrawFromDeck(int previous);
    bool IsSingleFlashShow() const;

    const PackageHeader& header_;
    const std::vector<ItemRecord>& items_;
    const Settings& settings_;
    std::string effectSelection_;
    RandomSource& random_;
    SlideTimer& timer_;
    ShowControl& show_;

    int nextIndex_ = -1;
    int previousIndex_ = -1;
    std::vector<int> shuffleDeck_;
    bool stepBackwards_ = false;
    bool advancing_ = false;  // AdvanceNow ends the item at the next tick
    std::map<int, int> durationOverrides_;
};

}  // namespace ss
