// The frame loop every effect runs: compute and paint a frame, then hold it until
// FrameDelay has passed since the frame began, until the effect is done or stopped.
#pragma once

#include <functional>

#include "transitions/effect_run.h"

namespace ss {

// Calls paintFrame(0), paintFrame(1), ... while no stop is requested; paintFrame
// returns whether more frames follow. No wait follows the last frame.
void RunPacedFrames(EffectRun& run, const std::function<bool(int frame)>& paintFrame);

// The same for an effect whose number of frames is known; nothing for frameCount <= 0.
void RunPacedFrames(EffectRun& run, int frameCount,
                    const std::function<void(int frame)>& paintFrame);

}  // namespace ss
