// Where the time of each transition frame goes, for the pacing benchmark: with
// SSPLAYER_FRAME_TRACE naming a file, every transition appends one line per paint
// request to it:
//   effect frame start requested painting drawn shown cpu
// times in microseconds from the transition's first frame: the frame's start, the
// worker's paint request, the UI thread taking it up, the pixels in the window's
// backing store, and the backing store handed to the display server; then the
// processor time the process has spent since the first frame, all threads together
// (on a loaded machine the waits grow, the processor time does not).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ss {

class FrameTrace {
public:
    enum Stage { FrameStart, Requested, Painting, Drawn, Shown, kStageCount };

    explicit FrameTrace(std::string path) : path_(std::move(path)) {}

    // The trace SSPLAYER_FRAME_TRACE asks for; none when it is unset or empty.
    static std::unique_ptr<FrameTrace> FromEnvironment();

    // Called from the worker and the UI thread. A stage after FrameStart belongs to
    // the frame's latest paint request; Requested opens a new one.
    void Mark(Stage stage);
    // Appends the transition's records to the file and starts afresh.
    void EndTransition(int effect);

private:
    using Clock = std::chrono::steady_clock;
    struct Paint {
        int Frame;
        std::array<int64_t, kStageCount> At;  // microseconds; -1 when not reached
        int64_t Cpu;                          // microseconds when shown
    };

    const std::string path_;
    std::mutex mutex_;
    Clock::time_point origin_;
    std::clock_t cpuOrigin_ = 0;
    int frame_ = -1;
    int64_t frameStart_ = 0;
    std::vector<Paint> paints_;
};

}  // namespace ss
