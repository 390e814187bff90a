/*
 * Works out an item's stay from its Duration; Begin keeps only the plan's WatchEnd, which Tick
 * later combines with the state of the movie.
 */
#include "flash/flash_item_timer.h"

namespace ss {

FlashItemPlan PlanFlashItem(int duration, int globalSeconds, bool endObservable) {
    constexpr int NeverEnds = -2;
    // This test must come first, because -2 would also match the general negative case below.
    if (duration == NeverEnds) return {false, FlashNeverEndsSeconds, FlashNeverEndsSeconds};
    if (duration < 0) {
        if (!endObservable) return {true, globalSeconds, std::nullopt};
        return {true, FlashNeverEndsSeconds, FlashNeverEndsSeconds};
    }
    return {true, duration > 0 ? duration : globalSeconds, std::nullopt};
}

FlashItemPlan FlashItemTimer::Begin(int duration, int globalSeconds, bool endObservable) {
    const FlashItemPlan plan = PlanFlashItem(duration, globalSeconds, endObservable);
    watching_ = plan.WatchEnd;
    return plan;
}

}  // namespace ss
