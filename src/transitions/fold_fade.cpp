#include "transitions/fold_fade.h"

#include "platform/raster.h"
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
      Band(raster::NewBitmap(sizeX, sizeY)),
      newPicture_(newPicture),
      opaqueEdge_(opaqueEdge),
      alphaBits_(
          GradientAlphaBits(AcrossColumns(opaqueEdge) ? sizeX : sizeY,
                            opaqueEdge == OpaqueEdge::Left || opaqueEdge == OpaqueEdge::Top)) {}

bool FoldFade::Step() {
    const bool stepsLeft = Fold::Step();
    const QRect shown = RevealRect.intersected(Band.rect().translated(RevealRect.topLeft()));
    if (shown.isEmpty()) return stepsLeft;
    const bool acrossColumns = AcrossColumns(opaqueEdge_);
    for (int j = 0; j < shown.height(); ++j) {
        const raster::Pixel* from = raster::Row(newPicture_, shown.top() + j) + shown.left();
        raster::Pixel* to = raster::Row(Band, j);
        for (int c = 0; c < shown.width(); ++c)
            to[c] = (from[c] & 0x00FFFFFFu) | alphaBits_[acrossColumns ? c : j];
    }
    return stepsLeft;
}

bool StepFadeUnfold(EffectRun& run, std::vector<Fold>& folds, std::vector<FoldFade>& bands) {
    const bool stepsLeft = StepFolds(run, folds);
    for (FoldFade& band : bands) {
        band.Step();
        run.SrcRect = band.RevealRect;
        run.DstRect = band.PaintRect;
        if (!run.DstRect.isEmpty()) {
            raster::CopyScaled(run.Scratch, run.DstRect, run.OldFrame, run.SrcRect);
            raster::Blend(run.Scratch, run.DstRect, band.Band,
                          QRect(QPoint(0, 0), run.DstRect.size()));
        }
        run.PaintScratch();
    }
    return stepsLeft;
}

}  // namespace ss
