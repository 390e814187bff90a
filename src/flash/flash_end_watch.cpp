#include "flash/flash_end_watch.h"

#include <algorithm>
#include <cmath>

namespace ss {

void FlashEndWatch::Start(double frameRate, bool reportsFrames, int64_t nowMs) {
    reportsFrames_ = reportsFrames;
    quietMs_ = frameRate > 0 ? std::clamp<int64_t>(std::llround(3000.0 / frameRate), QuietFloorMs,
                                                   QuietCeilingMs)
                             : QuietCeilingMs;
    lastFrame_.reset();
    Resume(nowMs);
}

void FlashEndWatch::Pause() { running_ = false; }

void FlashEndWatch::Resume(int64_t nowMs) {
    running_ = true;
    startMs_ = nowMs;
    lastReportMs_.reset();
    lastChangeMs_.reset();
}

void FlashEndWatch::Reset() {
    running_ = false;
    lastReportMs_.reset();
    lastChangeMs_.reset();
    lastFrame_.reset();
}

void FlashEndWatch::FrameReported(int frame, int64_t nowMs) {
    if (!running_) return;
    lastReportMs_ = nowMs;
    lastChangeMs_ = nowMs;
    lastFrame_ = frame;
}

void FlashEndWatch::StageChanged(int64_t nowMs) {
    // Before its first frame report the movie is still starting.
    if (running_ && lastReportMs_) lastChangeMs_ = nowMs;
}

bool FlashEndWatch::IsPlaying(int64_t nowMs) const {
    if (!running_) return false;
    if (!reportsFrames_) return true;
    if (!lastReportMs_) return nowMs - startMs_ < StartUpLimitMs;
    return nowMs - *lastChangeMs_ < quietMs_;
}

}  // namespace ss
