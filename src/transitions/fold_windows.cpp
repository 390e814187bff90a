/*
 * Turns windows given along and across an axis into frame coordinates, and runs a set of them.
 */
#include "transitions/fold_windows.h"

#include "transitions/paced_frames.h"

namespace ss {

Fold AlongFold(const EffectRun& run, const FrameAxis& axis, int along, int across, int alongSize,
               int acrossSize, double step, int count) {
    // On a vertical axis, along is y and alongSize the height.
    if (axis.IsVertical)
        return Fold(across, along, acrossSize, alongSize, count, 0.0, step, run.NewFrame);
    return Fold(along, across, alongSize, acrossSize, count, step, 0.0, run.NewFrame);
}

void RunFoldWindows(EffectRun& run, std::vector<Fold> windows) {
    // OldFrame is null from here on.
    run.LetGoOfOldFrame();
    RunPacedFrames(run, [&](int) { return StepFolds(run, windows); });
}

}  // namespace ss
