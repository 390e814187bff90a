/*
 * Builds each frame of the soft-edged wipes. The wipe's window and the band ahead of it each take
 * a step and record in a shared FrameLines what their lines show, and the whole frame is then
 * composed from that and both pictures. The gradient is worked out once, at construction.
 */
#include "transitions/fold_fade.h"

#include <algorithm>

#include "transitions/effect_math.h"

namespace ss {
namespace {

// Alpha across a band of the given length, opaque at index 0 when falling.
// A band one pixel long has no gradient to show and stays opaque.
std::vector<uint32_t> GradientAlphaBits(int length, bool falling) {
    std::vector<uint32_t> bits(std::max(length, 0), 0xFF000000u);
    if (length < 2) return bits;
    for (int k = 0; k < length; ++k) {
        const int distance = falling ? length - 1 - k : k;
        // A rising band of length 5 gets alphas 0, 64, 128, 192 and 255, shifted into the top
        // byte.
        bits[k] = static_cast<uint32_t>(CeilInt(distance * 255.0 / (length - 1))) << 24;
    }
    return bits;
}

bool AcrossColumns(OpaqueEdge edge) {
    return edge == OpaqueEdge::Left || edge == OpaqueEdge::Right;
}

}  // namespace

FoldFade::FoldFade(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
                   const QImage& newPicture, OpaqueEdge opaqueEdge)
    : Fold(x0, y0, sizeX, sizeY, count, dx, dy, newPicture),
      alphaBits_(
          GradientAlphaBits(AcrossColumns(opaqueEdge) ? sizeX : sizeY,
                            opaqueEdge == OpaqueEdge::Left || opaqueEdge == OpaqueEdge::Top)) {}

bool FoldFade::Step(FrameLines& lines) {
    const bool stepsLeft = Fold::Step();
    lines.ShowFaded(RevealRect, alphaBits_);
    return stepsLeft;
}

bool StepFadeUnfold(EffectRun& run, Fold& wipe, FoldFade& band, FrameLines& lines) {
    const bool stepsLeft = wipe.Step();
    lines.ShowNew(wipe.PaintRect, wipe.RevealRect);
    // The band's own result is dropped: the wipe alone decides when the effect ends.
    band.Step(lines);
    run.PaintComposed([&](QImage& frame, bool holdsLast) {
        lines.Compose(frame, holdsLast, run.OldFrame, run.NewFrame);
    });
    return stepsLeft;
}

}  // namespace ss
