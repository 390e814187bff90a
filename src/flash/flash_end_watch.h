// Whether a movie still plays, judged from the frame reports its actions send
// (see frame_reports.h). Times are milliseconds of any steady clock the caller
// chooses, so the rules can be checked without a player.
//
// A movie that reports frames plays while its reports keep coming or what it
// draws keeps changing (a movie of one frame animated by its movie clips): it
// counts as stopped once neither happened for three frame intervals, and never
// sooner than QuietFloorMs nor later than QuietCeilingMs (very slow or zero
// frame rates). Before its first report it plays for StartUpLimitMs, so a movie the
// player cannot parse still ends. A movie that cannot report (ActionScript 3)
// never counts as stopped while it is playing: it ends by its display time.
#pragma once

#include <cstdint>
#include <optional>

namespace ss {

class FlashEndWatch {
public:
    static constexpr int64_t QuietFloorMs = 250;
    static constexpr int64_t QuietCeilingMs = 10000;
    static constexpr int64_t StartUpLimitMs = 10000;

    // A new movie starts to play.
    void Start(double frameRate, bool reportsFrames, int64_t nowMs);
    // The player was paused or resumed from outside; resuming waits for reports afresh.
    void Pause();
    void Resume(int64_t nowMs);
    // The movie was closed.
    void Reset();

    void FrameReported(int frame, int64_t nowMs);
    // What the movie draws differs from what it drew at the last look.
    void StageChanged(int64_t nowMs);

    bool IsPlaying(int64_t nowMs) const;
    std::optional<int> LastFrame() const { return lastFrame_; }
    int64_t QuietMs() const { return quietMs_; }

private:
    bool running_ = false;
    bool reportsFrames_ = false;
    int64_t quietMs_ = QuietFloorMs;
    int64_t startMs_ = 0;
    std::optional<int64_t> lastReportMs_;
    std::optional<int64_t> lastChangeMs_;  // the later of a report and a stage change
    std::optional<int> lastFrame_;
};

}  // namespace ss
