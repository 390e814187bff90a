// A frame clock whose time moves only when slept and takes no real time: an effect
// runs at full speed, and with a frame delay of 1 ms every frame sleeps exactly
// once, so the time is the index of the frame being painted.
#pragma once

#include "transitions/effect_run.h"

namespace ss::test {

class ManualFrameClock final : public FrameClock {
public:
    uint32_t TickMs() override { return now_; }
    void SleepMs(int ms) override { now_ += ms; }
    uint32_t Now() const { return now_; }

private:
    uint32_t now_ = 0;
};

}  // namespace ss::test
