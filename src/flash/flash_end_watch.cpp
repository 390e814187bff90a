/*
 * Judges playing from one time stamp, the last sign of life, which events move forward only while
 * the watch runs. IsPlaying changes nothing and compares that stamp with the caller's time.
 */
#include "flash/flash_end_watch.h"

#include <algorithm>
#include <cmath>

namespace ss {

void FlashEndWatch::Start(double frameRate, int64_t nowMs) {
    // Three frame intervals: 12 frames a second give 250 ms, 1 gives 3000 ms, and 0.1 would give
    // 30000 ms but is held to 10000.
    quietMs_ = frameRate > 0 ? std::clamp<int64_t>(std::llround(3000.0 / frameRate), QuietFloorMs,
                                                   QuietCeilingMs)
                             : QuietCeilingMs;
    drawn_ = false;
    lastFrame_.reset();
    Resume(nowMs);
}

void FlashEndWatch::Pause() { running_ = false; }

void FlashEndWatch::Resume(int64_t nowMs) {
    running_ = true;
    startMs_ = nowMs;
    lastChangeMs_.reset();
    if (drawn_) lastChangeMs_ = nowMs;
}

void FlashEndWatch::Reset() {
    running_ = false;
    drawn_ = false;
    lastChangeMs_.reset();
    lastFrame_.reset();
}

void FlashEndWatch::FrameReported(int frame, int64_t nowMs) {
    if (!running_) return;
    lastChangeMs_ = nowMs;
    lastFrame_ = frame;
}

void FlashEndWatch::FirstFrameDrawn(int64_t nowMs) {
    drawn_ = true;
    if (running_) lastChangeMs_ = nowMs;
}

void FlashEndWatch::Changed(int64_t nowMs) {
    // Before its start the movie is still loading: the player drawing its background.
    if (running_ && lastChangeMs_) lastChangeMs_ = nowMs;
}

bool FlashEndWatch::IsPlaying(int64_t nowMs) const {
    if (!running_) return false;
    // Without a sign of life yet, the longer start-up limit counts, from the last Start or Resume.
    if (!lastChangeMs_) return nowMs - startMs_ < StartUpLimitMs;
    return nowMs - *lastChangeMs_ < quietMs_;
}

}  // namespace ss
