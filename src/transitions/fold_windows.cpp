#include "transitions/fold_windows.h"

#include "transitions/paced_frames.h"

namespace ss {

TFold AlongFold(const EffectRun& run, const FrameAxis& axis, int along, int across, int alongSize,
                int acrossSize, double step, int count) {
    if (axis.vertical)
        return TFold(across, along, acrossSize, alongSize, count, 0.0, step, run.NewFrame);
    return TFold(along, across, alongSize, acrossSize, count, step, 0.0, run.NewFrame);
}

void RunFoldWindows(EffectRun& run, std::vector<TFold> windows) {
    RunPacedFrames(run, [&](int) { return StepFolds(run, windows); });
}

}  // namespace ss
