// The real millisecond clock and sleep behind frame pacing.
#pragma once

#include <chrono>
#include <thread>

#include "transitions/effect_run.h"

namespace ss {

class SystemFrameClock final : public FrameClock {
public:
    uint32_t TickMs() override {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void SleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

}  // namespace ss
