// When the web engine's page process starts afresh. Its memory grows with every
// movie shown (held by the engine and the player's core, which let nothing go
// while the page lives), so it is measured whenever a movie closes; once it holds
// GrowthLimitBytes more than it did after the first movie, the page is discarded
// and made anew, and an all-night show stays within a bound.
#pragma once

#include <cstdint>
#include <optional>

namespace ss {

class RendererRecycling {
public:
    static constexpr int64_t DefaultGrowthLimitBytes = int64_t(64) << 20;

    explicit RendererRecycling(int64_t growthLimitBytes = DefaultGrowthLimitBytes)
        : limit_(growthLimitBytes) {}

    // The page process holds `bytes` now that a movie closed: true when it
    // should start afresh. The first measurement of a process is its baseline.
    bool MovieClosed(int64_t bytes);

private:
    int64_t limit_;
    std::optional<int64_t> baseline_;
};

}  // namespace ss
