// Effects 115 to 120: whole-frame blends (crossfade, fade through black) and wipes
// with a soft edge in which the new picture fades into the old one.
#include "transitions/fade_effects.h"

#include <algorithm>
#include <array>

#include "platform/raster.h"
#include "transitions/effect_math.h"
#include "transitions/fold_fade.h"
#include "transitions/moving_rects.h"
#include "transitions/paced_frames.h"

namespace ss {
namespace {

struct FadeWipe {
    bool Horizontal;  // the wipe runs across the columns
    bool Backwards;   // from the right or the bottom
    OpaqueEdge OpaqueSide;
};

const std::array<FadeWipe, 4> kFadeWipes = {{
    {true, false, OpaqueEdge::Left},    // 117 Fade Unfold From Left
    {true, true, OpaqueEdge::Right},    // 118 Fade Unfold From Right
    {false, false, OpaqueEdge::Top},    // 119 Fade Unfold From Up
    {false, true, OpaqueEdge::Bottom},  // 120 Fade Unfold From Bottom
}};

constexpr raster::Pixel kBlack = 0xFF000000u;

}  // namespace

void RunFadeEffect(EffectRun& run) {
    const bool throughBlack = run.Variant == 2;
    const QRect frame(0, 0, run.FrameWidth, run.FrameHeight);
    // The master alpha v runs d, 2d, ... below 255: about N / 3 frames.
    const int d = std::max(1, 765 / run.Steps);
    raster::SetOpaque(run.NewFrame);
    if (throughBlack) raster::SetOpaque(run.OldFrame);
    RunPacedFrames(run, 254 / d, [&](int frameIndex) {
        const int v = d * (frameIndex + 1);
        run.SrcRect = run.DstRect = frame;
        // Every pixel of every frame is blended anew, straight onto the surface.
        run.PaintComposed([&](QImage& shown, bool) {
            if (!throughBlack) return raster::BlendOnto(shown, run.OldFrame, run.NewFrame, v);
            // The old picture darkens to black over the first half, the new one
            // brightens from black over the second. The black is opaque: a blend
            // over transparent pixels would keep the picture's colour at full strength.
            if (v > 126)
                raster::BlendOnto(shown, kBlack, run.NewFrame, std::min(255, 2 * v - 254));
            else
                raster::BlendOnto(shown, kBlack, run.OldFrame, 255 - 2 * v);
        });
    });
}

void RunFadeUnfoldEffect(EffectRun& run) {
    const FadeWipe& wipe = kFadeWipes.at(run.Variant - 1);
    const int N = run.Steps;
    const int length = wipe.Horizontal ? run.FrameWidth : run.FrameHeight;
    const int breadth = wipe.Horizontal ? run.FrameHeight : run.FrameWidth;
    const double step = (wipe.Backwards ? -1.0 : 1.0) * length / N;
    const int window = CeilInt(double(length) / N);
    // The band, a tenth of the frame, runs one step ahead of the wipe at its speed.
    const int band = CeilInt(length * 0.1);
    const int foldStart = wipe.Backwards ? length : 0;
    const int foldSize = wipe.Backwards ? -window : window;
    const int bandStart = wipe.Backwards ? length - window - band : window;
    // The wipe from the far side takes one more step to reach the edge.
    const int foldCount = wipe.Backwards ? N + 1 : N;

    Fold fold = wipe.Horizontal
                    ? Fold(foldStart, 0, foldSize, breadth, foldCount, step, 0.0, run.NewFrame)
                    : Fold(0, foldStart, breadth, foldSize, foldCount, 0.0, step, run.NewFrame);
    FoldFade fade =
        wipe.Horizontal
            ? FoldFade(bandStart, 0, band, breadth, N, step, 0.0, run.NewFrame, wipe.OpaqueSide)
            : FoldFade(0, bandStart, breadth, band, N, 0.0, step, run.NewFrame, wipe.OpaqueSide);
    FrameLines lines(length, wipe.Horizontal);
    RunPacedFrames(run, [&](int) { return StepFadeUnfold(run, fold, fade, lines); });
}

}  // namespace ss
