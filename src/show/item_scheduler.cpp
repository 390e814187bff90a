#include "show/item_scheduler.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/media_types.h"

namespace ss {
namespace {

enum DisplayOrder { kSequential = 0, kRandom = 1, kShuffle = 2 };

// Stored settings can hold any 32-bit number; a timer takes up to INT_MAX ms. One
// second is the least, as in the panel: a 0 ms timer would change items whenever
// the event loop idles.
int Milliseconds(int64_t seconds) {
    return static_cast<int>(std::clamp<int64_t>(seconds * 1000, 1000, INT_MAX));
}

}  // namespace

ItemScheduler::ItemScheduler(const PackageHeader& header, const std::vector<ItemRecord>& items,
                             const Settings& settings, RandomSource& random, SlideTimer& timer,
                             ShowControl& show)
    : header_(header),
      items_(items),
      settings_(settings),
      effectSelection_(settings.Effect),
      random_(random),
      timer_(timer),
      show_(show) {}

void ItemScheduler::PickNextItem() {
    const int count = header_.ItemCount;
    const int previous = nextIndex_;
    previousIndex_ = previous;
    const int order = settings_.DisplayOrder;
    // With any other order nothing changes, so repeating to skip the intro
    // item could never end.
    const bool knownOrder = order == kSequential || order == kRandom || order == kShuffle;
    if (count >= 1) {
        do {
            if (order == kSequential) {
                if (stepBackwards_) {
                    nextIndex_ = (nextIndex_ - 1) % count;
                    if (nextIndex_ < 0) nextIndex_ = count - 1;
                } else {
                    nextIndex_ = (nextIndex_ + 1) % count;
                }
            } else if (knownOrder) {
                DrawFromDeck(previous);
            }
        } while (knownOrder && count > 1 && header_.IntroItem && nextIndex_ <= 0);
    }
    // Nothing left to change between: later transitions copy the picture at once.
    if (count <= 1 || (header_.IntroItem && count == 2 && previous != 0)) effectSelection_.clear();
    stepBackwards_ = false;
}

void ItemScheduler::DrawFromDeck(int previous) {
    const int count = header_.ItemCount;
    if (shuffleDeck_.empty()) {
        for (int i = 0; i < count; ++i) shuffleDeck_.push_back(i);
        for (int64_t swaps = 1;; ++swaps) {
            std::swap(shuffleDeck_[random_.Next(count)], shuffleDeck_[random_.Next(count)]);
            // The first item of a new pass must not repeat the one just shown.
            if (swaps > 3 * int64_t{count} && shuffleDeck_.back() != previous) break;
            if (count < 2) break;
        }
    }
    nextIndex_ = shuffleDeck_.back();
    if (settings_.DisplayOrder == kRandom) {
        shuffleDeck_.pop_back();
    } else {
        std::rotate(shuffleDeck_.begin(), shuffleDeck_.begin() + 1, shuffleDeck_.end());
    }
}

int ItemScheduler::RandomEffect(const std::string& selection) const {
    if (selection.empty()) return 0;
    return static_cast<unsigned char>(selection[random_.Next(static_cast<int>(selection.size()))]);
}

ItemChange ItemScheduler::ChangeTo(int index) const {
    const bool known = index >= 0 && static_cast<size_t>(index) < items_.size();
    if (known && items_[index].EffectSpeed != -1)
        return {index, RandomEffect(items_[index].Effects), items_[index].EffectSpeed};
    return {index, RandomEffect(effectSelection_), settings_.EffectSpeed};
}

int ItemScheduler::DisplayTime(int index) const {
    bool known = index >= 0 && static_cast<size_t>(index) < items_.size();
    if (known && ItemDuration(index) > 0) return Milliseconds(ItemDuration(index));
    return Milliseconds(settings_.Seconds);
}

int ItemScheduler::ItemDuration(int index) const {
    auto replaced = durationOverrides_.find(index);
    if (replaced != durationOverrides_.end()) return replaced->second;
    return items_[static_cast<size_t>(index)].Duration;
}

void ItemScheduler::SetItemDuration(int index, int seconds) { durationOverrides_[index] = seconds; }

bool ItemScheduler::IsSingleFlashShow() const {
    return header_.ItemCount == 1 && !items_.empty() && IsFlashExtension(items_[0].Extension);
}

void ItemScheduler::BeginShow(bool desktopStart) {
    nextIndex_ = -1;
    if (header_.IntroItem && header_.ItemCount > 0) {
        nextIndex_ = 0;
    } else {
        PickNextItem();
    }
    show_.ShowItem(ChangeTo(nextIndex_), desktopStart);
    // On a desktop start the first tick shows this same item over the desktop.
    if (!desktopStart) PickNextItem();
    StartTimer(desktopStart);
}

void ItemScheduler::StartTimer(bool desktopStart) {
    if (header_.ItemCount <= 0 || show_.VideoPlaying() || show_.ItemLoading()) {
        timer_.SetEnabled(false);
        return;
    }
    timer_.SetEnabled(true);
    if (desktopStart) {
        timer_.SetInterval(1);
        return;
    }
    timer_.SetInterval(DisplayTime(show_.LoadedItem()));
    if (header_.ItemCount == 1) timer_.SetEnabled(IsSingleFlashShow());
    if (show_.PresentationPaused()) timer_.SetEnabled(false);
}

void ItemScheduler::OnSlideTimer() {
    if (show_.ClosePending()) {
        show_.EndShow();
        return;
    }
    timer_.SetEnabled(false);
    advancing_ = false;
    show_.StopGif();
    if (show_.FlashPlaying()) show_.CloseAndStopFlash();
    show_.ShowItem(ChangeTo(nextIndex_), false);
    PickNextItem();
    // An item being extracted has its time once it is there.
    if (!show_.ItemLoading()) StartItemTime();
}

void ItemScheduler::StartItemTime() {
    timer_.SetInterval(DisplayTime(show_.LoadedItem()));
    bool staysOff = header_.ItemCount <= 1 || show_.VideoPlaying() || show_.TransitionRunning() ||
                    show_.PresentationPaused();
    // A single movie is reloaded whenever its time is up.
    if (!staysOff || IsSingleFlashShow()) timer_.SetEnabled(true);
}

void ItemScheduler::OnTransitionEnded() {
    // The display time counts from the end of the transition; an item that came on
    // meanwhile and still loads has its own time once it is there.
    if (!show_.PresentationPaused() && !show_.ItemLoading()) timer_.SetEnabled(true);
    if (show_.ClosePending()) {
        show_.EndShow();
        show_.ShowExitBanner();
    } else {
        show_.AnimateGif();
    }
}

void ItemScheduler::StepBack() {
    nextIndex_ = previousIndex_;
    stepBackwards_ = true;
    PickNextItem();
}

void ItemScheduler::AdvanceNow() {
    advancing_ = true;
    timer_.SetInterval(1);
    timer_.SetEnabled(true);
}

void ItemScheduler::ItemDrawn() {
    if (!advancing_) timer_.SetInterval(DisplayTime(show_.LoadedItem()));
}

}  // namespace ss
