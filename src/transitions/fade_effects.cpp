// Effects 115 to 120: whole-frame blends (crossfade, fade through black) and wipes
// with a soft edge in which the new picture fades into the old one.
#include <algorithm>

#include "platform/raster.h"
#include "transitions/effect_families.h"
#include "transitions/paced_frames.h"

namespace ss {

void RunFadeEffect(EffectRun& run) {
    const bool throughBlack = run.Variant == 2;
    const QRect frame(0, 0, run.FrameWidth, run.FrameHeight);
    // The master alpha v runs d, 2d, ... below 255: about N / 3 frames.
    const int d = std::max(1, 765 / run.Steps);
    raster::SetOpaque(run.NewFrame);
    if (throughBlack) raster::SetOpaque(run.OldFrame);
    RunPacedFrames(run, 254 / d, [&](int frameIndex) {
        const int v = d * (frameIndex + 1);
        if (!throughBlack) {
            raster::CopyOpaque(run.Scratch, frame, run.OldFrame, frame);
            raster::Blend(run.Scratch, frame, run.NewFrame, frame, v);
        } else {
            // The old picture darkens to black over the first half, the new one
            // brightens from black over the second.
            raster::Clear(run.Scratch, 0);
            if (v > 126)
                raster::Blend(run.Scratch, frame, run.NewFrame, frame, std::min(255, 2 * v - 254));
            else
                raster::Blend(run.Scratch, frame, run.OldFrame, frame, 255 - 2 * v);
        }
        run.SrcRect = run.DstRect = frame;
        run.PaintScratch();
    });
}

}  // namespace ss
