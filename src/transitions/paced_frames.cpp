/*
 * Calls a paint callback frame by frame on the calling thread, checking for a stop before each;
 * the counted form wraps the open-ended one.
 */
#include "transitions/paced_frames.h"

namespace ss {

void RunPacedFrames(EffectRun& run, const std::function<bool(int frame)>& paintFrame) {
    for (int frame = 0; !run.StopRequested(); ++frame) {
        const uint32_t frameStart = run.TickMs();
        if (!paintFrame(frame)) return;
        run.WaitFrame(frameStart);
    }
}

void RunPacedFrames(EffectRun& run, int frameCount,
                    const std::function<void(int frame)>& paintFrame) {
    if (frameCount <= 0) return;
    RunPacedFrames(run, [&](int frame) {
        paintFrame(frame);
        // With frameCount 3, frame 2 gives 3 < 3, which ends the loop.
        return frame + 1 < frameCount;
    });
}

}  // namespace ss
