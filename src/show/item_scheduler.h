// Which item the show displays next, when the slide timer runs and with which
// transition effect. The scheduler holds no window: it drives the slide timer
// and asks the show for its actions through two small interfaces, so the main
// window wires it and tests fake it.
#pragma once

#include <string>
#include <vector>

#include "package/package_format.h"
#include "platform/random.h"

namespace ss {

// The slide timer. An interval of 0 fires as soon as the event loop is idle.
class SlideTimer {
public:
    virtual ~SlideTimer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

// What the scheduler reads from and asks of the running show.
class ShowControl {
public:
    virtual ~ShowControl() = default;

    virtual int LoadedItem() const = 0;
    virtual bool VideoPlaying() const = 0;
    virtual bool FlashPlaying() const = 0;
    virtual bool TransitionRunning() const = 0;
    virtual bool AbortTransition() const = 0;
    // A presentation whose control bar is paused.
    virtual bool PresentationPaused() const = 0;

    virtual void LoadImage(int index, bool desktopStart) = 0;
    virtual void StopGif() = 0;
    virtual void AnimateGif() = 0;
    // Stops and hides the Flash movie and repaints the display(s) behind it.
    virtual void CloseAndStopFlash() = 0;
    virtual void FinishScreenSaver(bool close) = 0;
    // Shows the exit banner unless it was already shown in this run.
    virtual void ShowExitBanner() = 0;
};

class ItemScheduler {
public:
    // `header` gives ItemCount, IntroItem and the effective "Seconds",
    // "DisplayOrder"; `items` is the item table (durations and extensions are
    // read when needed); `effectSelection` is the in-memory "Effect" setting,
    // emptied once the show has nothing left to change between.
    ItemScheduler(const PackageHeader& header, const std::vector<ItemRecord>& items,
                  std::string& effectSelection, RandomSource& random, SlideTimer& timer, ShowControl& show);

    int NextIndex() const { return nextIndex_; }
    int PreviousIndex() const { return previousIndex_; }
    const std::vector<int>& ShuffleDeck() const { return shuffleDeck_; }
    bool StepBackwards() const { return stepBackwards_; }

    // Advances NextIndex by the display order.
    void ChooseNextCounter();
    // An effect number drawn uniformly from `selection`; 0 for an empty selection.
    int RandomEffect(const std::string& selection) const;
    // How long item `index` stays on screen, in milliseconds; "Seconds" for
    // an index outside the item table.
    int DisplayTime(int index) const;

    // Picks and shows the first item (the intro item when there is one),
    // chooses the one after it and starts the slide timer.
    void BeginShow(bool desktopStart);
    // The slide timer's handler.
    void TimerTimer();
    // The transition's completion handler.
    void RestartTimer();

    // The control bar's Back: the item before the one on screen comes next.
    void StepBack();
    // Ends the current item at once (video or movie end, Next, Back).
    void AdvanceNow();

private:
    void StartTimer(bool desktopStart);
    void DrawFromDeck(int previous);
    bool IsSingleFlashShow() const;

    const PackageHeader& header_;
    const std::vector<ItemRecord>& items_;
    std::string& effectSelection_;
    RandomSource& random_;
    SlideTimer& timer_;
    ShowControl& show_;

    int nextIndex_ = -1;
    int previousIndex_ = -1;
    std::vector<int> shuffleDeck_;
    bool stepBackwards_ = false;
};

}  // namespace ss
