// The frame seen along one direction of motion, so that an effect describes its
// horizontal and vertical forms once.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

struct FrameAxis {
    bool IsVertical;
    int Length, Breadth;  // along the motion and across it
    double Step;          // Length / N: the distance of one step over the whole length

    static FrameAxis Horizontal(const EffectRun& run) {
        return {false, run.FrameWidth, run.FrameHeight, double(run.FrameWidth) / run.Steps};
    }
    static FrameAxis Vertical(const EffectRun& run) {
        return {true, run.FrameHeight, run.FrameWidth, double(run.FrameHeight) / run.Steps};
    }
    static FrameAxis Of(const EffectRun& run, bool vertical) {
        return vertical ? Vertical(run) : Horizontal(run);
    }
};

}  // namespace ss
