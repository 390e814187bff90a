/*
 * Turns an item's Duration into a plan for its slide timer and end watch, and remembers from that
 * plan whether the watch is on.
 */
#include "flash/flash_item_timer.h"

namespace ss {

FlashItemPlan PlanFlashItem(int duration, int globalSeconds) {
    constexpr int NeverEnds = -2;
    if (duration == NeverEnds) return {false, FlashNeverEndsSeconds, FlashNeverEndsSeconds};
    if (duration < 0) return {true, FlashNeverEndsSeconds, FlashNeverEndsSeconds};
    // With 30 global seconds, Duration 0 gives 30.
    return {true, duration > 0 ? duration : globalSeconds, std::nullopt};
}

FlashItemPlan FlashItemTimer::Begin(int duration, int globalSeconds) {
    const FlashItemPlan plan = PlanFlashItem(duration, globalSeconds);
    watching_ = plan.WatchEnd;
    return plan;
}

}  // namespace ss
