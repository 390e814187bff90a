// The reveal windows of the unfold effects (variants 1-20 of RunUnfoldEffect)
// and of the line, sweep and download effects (variants 21-42).
#pragma once

#include <vector>

#include "transitions/effect_run.h"
#include "transitions/moving_rects.h"

namespace ss {

// The frame seen along one direction of motion: `length` along it, `breadth` across.
struct FoldAxis {
    bool vertical;
    int length, breadth;

    static FoldAxis Horizontal(const EffectRun& run) {
        return {false, run.FrameWidth, run.FrameHeight};
    }
    static FoldAxis Vertical(const EffectRun& run) {
        return {true, run.FrameHeight, run.FrameWidth};
    }
};

// A window that moves along the axis: its corner and size given along and across.
TFold AlongFold(const EffectRun& run, const FoldAxis& axis, int along, int across, int alongSize,
                int acrossSize, double step, int count);

std::vector<TFold> UnfoldWindows(const EffectRun& run);
std::vector<TFold> LineWindows(const EffectRun& run);

}  // namespace ss
