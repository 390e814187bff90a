// Whether a movie still plays, judged from the frame reports its actions send
// (see frame_reports.h), its first frame on screen and the changes of what it
// shows or plays. Times are milliseconds of any steady clock the caller chooses,
// so the rules can be checked without a player.
//
// A movie starts at its first frame report or its first frame on screen. It plays
// while its reports keep coming, what it draws keeps changing (a movie of one
// frame animated by its movie clips; an ActionScript 3 movie, which cannot report)
// or it makes sound: it counts as stopped once none of these happened for three
// frame intervals, and never sooner than QuietFloorMs nor later than QuietCeilingMs
// (very slow or zero frame rates). Before it starts it plays for StartUpLimitMs,
// so a movie the player cannot parse still ends.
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
    void Start(double frameRate, int64_t nowMs);
    // The player was paused or resumed from outside. A movie on screen counts its
    // quiet time afresh from the resume; one not yet on screen is still starting.
    void Pause();
    void Resume(int64_t nowMs);
    // The movie was closed.
    void Reset();

    void FrameReported(int frame, int64_t nowMs);
    void FirstFrameDrawn(int64_t nowMs);
    // What the movie draws differs from what it drew at the last look, or it made sound.
    void Changed(int64_t nowMs);

    bool IsPlaying(int64_t nowMs) const;
    std::optional<int> LastFrame() const { return lastFrame_; }
    int64_t QuietMs() const { return quietMs_; }

private:
    bool running_ = false;
    bool drawn_ = false;
    int64_t quietMs_ = QuietFloorMs;
    int64_t startMs_ = 0;
    std::optional<int64_t> lastChangeMs_;  // set once the movie started
    std::optional<int> lastFrame_;
};

}  // namespace ss
