// Windows moving along one axis of the frame, through which the new picture shows
// in place: the pieces of the unfold, line and line-drop effects.
#pragma once

#include <vector>

#include "transitions/effect_run.h"
#include "transitions/frame_axis.h"
#include "transitions/moving_rects.h"

namespace ss {

// A window that moves along the axis: its corner and size given along and across.
Fold AlongFold(const EffectRun& run, const FrameAxis& axis, int along, int across, int alongSize,
               int acrossSize, double step, int count);

// The windows of one effect as its builder adds them.
class FoldWindows {
public:
    explicit FoldWindows(const EffectRun& run)
        : run_(run), w_(run.FrameWidth), h_(run.FrameHeight), n_(run.Steps) {}

    std::vector<Fold> Windows;

protected:
    void Add(const FrameAxis& axis, int along, int across, int alongSize, int acrossSize,
             double step, int count) {
        Windows.push_back(AlongFold(run_, axis, along, across, alongSize, acrossSize, step, count));
    }

    const EffectRun& run_;
    int w_, h_, n_;
};

// Paints the windows frame by frame until none has steps left or a stop is requested.
void RunFoldWindows(EffectRun& run, std::vector<Fold> windows);

}  // namespace ss
