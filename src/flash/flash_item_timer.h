// How long a Flash item stays, from its Duration, and what the 100 ms end
// watch does with it:
//
//   Duration        end watch   slide timer        the item ends
//   -2              off         86400 s            after a day, or by the user
//   other negative  on          86400 s            when the movie stops
//   0               on          global seconds     at the timer, or when the movie stops
//   positive        on          Duration s         at the timer, or when the movie stops
//
// A negative Duration is written back as 86400 into the item's record in memory,
// so a later showing of a -2 item finds 86400 there.
#pragma once

#include <optional>

namespace ss {

inline constexpr int FlashEndWatchIntervalMs = 100;
inline constexpr int FlashNeverEndsSeconds = 86400;

struct FlashItemPlan {
    bool WatchEnd = false;              // the 100 ms end watch runs
    int SlideSeconds = 0;               // interval of the slide timer
    std::optional<int> StoredDuration;  // new in-memory Duration of the item
    bool operator==(const FlashItemPlan&) const = default;
};

FlashItemPlan PlanFlashItem(int duration, int globalSeconds);

// The end watch of the item on screen: Begin at load, Tick every
// FlashEndWatchIntervalMs, Close when the next item comes.
class FlashItemTimer {
public:
    FlashItemPlan Begin(int duration, int globalSeconds);
    // True when the item should end now: a watched movie that no longer plays.
    // The caller then fires the slide timer at once (1 ms).
    bool Tick(bool movieIsPlaying) const { return watching_ && !movieIsPlaying; }
    void Close() { watching_ = false; }
    bool Watching() const { return watching_; }

private:
    bool watching_ = false;
};

}  // namespace ss
