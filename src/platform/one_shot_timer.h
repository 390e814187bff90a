// A timer that fires once per Start, after the interval: the GIF animation's frame
// timer and the control bar's hide timer. Tests drive it by hand; QtOneShotTimer
// runs it on the Qt event loop.
#pragma once

namespace ss {

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Starts the timer, or restarts a running one, with this interval.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

}  // namespace ss
