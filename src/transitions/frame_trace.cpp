/*
 * Gathers paint timestamps in memory under one mutex and writes them out when the transition ends.
 * FrameStart opens the trace, Requested adds a record, later stages fill the newest record, and
 * EndTransition closes the trace until the next FrameStart.
 */
#include "transitions/frame_trace.h"

#include "platform/warn.h"

#include <cstdio>
#include <cstdlib>

namespace ss {

std::unique_ptr<FrameTrace> FrameTrace::FromEnvironment() {
    const char* path = std::getenv("SSPLAYER_FRAME_TRACE");
    if (path == nullptr || *path == '\0') return nullptr;
    return std::make_unique<FrameTrace>(path);
}

void FrameTrace::Mark(Stage stage) {
    // Taken before the lock, so that waiting for the other thread does not delay the timestamp.
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (frame_ < 0) {
        // Paints outside a transition (a GIF frame, the first item) are not traced.
        if (stage != FrameStart) return;
        origin_ = now;
        cpuOrigin_ = std::clock();
    }
    const int64_t at = std::chrono::duration_cast<std::chrono::microseconds>(now - origin_).count();
    if (stage == FrameStart) {
        ++frame_;
        frameStart_ = at;
    } else if (stage == Requested) {
        Paint paint{frame_, {}, 0};
        paint.At.fill(-1);
        paint.At[FrameStart] = frameStart_;
        paint.At[Requested] = at;
        // A stage keeps its first time; repeated marks are ignored.
        paints_.push_back(paint);
    } else if (!paints_.empty() && paints_.back().At[stage] < 0) {
        paints_.back().At[stage] = at;
        // Multiplying first keeps fractions of a second: 5 ticks at 1000 per second give 5000, not
        // 0.
        if (stage == Shown)
            paints_.back().Cpu = int64_t(std::clock() - cpuOrigin_) * 1000000 / CLOCKS_PER_SEC;
    }
}

void FrameTrace::EndTransition(int effect) {
    std::lock_guard lock(mutex_);
    if (std::FILE* file = std::fopen(path_.c_str(), "a")) {
        for (const Paint& paint : paints_) {
            std::fprintf(file, "%d %d", effect, paint.Frame);
            for (const int64_t at : paint.At) std::fprintf(file, " %lld", static_cast<long long>(at));
            std::fprintf(file, " %lld\n", static_cast<long long>(paint.Cpu));
        }
        std::fclose(file);
    } else {
        Warn("cannot write the frame trace %s", path_.c_str());
    }
    // Records are dropped even if the file did not open.
    paints_.clear();
    frame_ = -1;
}

}  // namespace ss
