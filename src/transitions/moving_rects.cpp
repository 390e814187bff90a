/*
 * Advances moving rectangles one frame at a time and paints through them. Each Step call uses up
 * one count and leaves a pair of rectangles in the object; StepSlides and StepFolds copy these
 * into run.SrcRect and run.DstRect, which have to be set before the paint call that follows.
 * Callers repeat the frame until no object reports steps left.
 */
#include "transitions/moving_rects.h"

#include <algorithm>

#include "platform/raster.h"
#include "transitions/effect_math.h"

namespace ss {
namespace {

const QRect kNoRect = raster::Ltrb(0, 0, 0, 0);

// Where a clip span [lo, hi) of the picture lands when shifted by offset, cut to the span.
struct ShiftedSpan {
    // Source and destination have equal length, so the picture is moved and cut but not scaled.
    int DstLo, DstHi, SrcLo, SrcHi;
    bool Visible;
};

ShiftedSpan Shift(double offset, int lo, int hi) {
    // With the span 0..100, offset 30 gives destination 30..100 from source 0..70, and offset -30
    // gives destination 0..70 from source 30..100.
    if (offset >= 0) {
        const int d = Nearest(lo + offset);
        return {d, hi, lo, hi + lo - d, hi >= d};
    }
    const int e = Nearest(offset + hi);
    return {lo, e, hi + lo - e, hi, e >= lo};
}

bool Within(double value, int limit) { return value >= 0 && value <= limit; }

}  // namespace

Slide::Slide(int x0, int y0, int count, double dx, double dy, int clipLeft, int clipTop,
             int clipRight, int clipBottom, const QImage& picture)
    : Count(count),
      X(x0),
      Y(y0),
      DX(dx),
      DY(dy),
      ClipLeft(clipLeft),
      ClipRight(clipRight),
      ClipTop(clipTop),
      ClipBottom(clipBottom),
      Picture(&picture),
      DstRect(kNoRect),
      SrcRect(kNoRect) {}

bool Slide::Step() {
    if (Count <= 0) return false;
    --Count;
    // Moving comes first, so the start offset itself is not shown; the last of Count steps lands
    // on start + Count * step.
    X += DX;
    Y += DY;
    const ShiftedSpan h = Shift(X, ClipLeft, ClipRight);
    const ShiftedSpan v = Shift(Y, ClipTop, ClipBottom);
    if (h.Visible && v.Visible) {
        DstRect = raster::Ltrb(h.DstLo, v.DstLo, h.DstHi, v.DstHi);
        SrcRect = raster::Ltrb(h.SrcLo, v.SrcLo, h.SrcHi, v.SrcHi);
    } else {
        DstRect = SrcRect = kNoRect;
    }
    return Count > 0;
}

Fold::Fold(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
           const QImage& picture)
    : FrameW(picture.width()),
      FrameH(picture.height()),
      Count(count),
      X(x0),
      Y(y0),
      SizeX(sizeX),
      SizeY(sizeY),
      DX(dx),
      DY(dy),
      RevealRect(kNoRect),
      PaintRect(kNoRect) {}

bool Fold::Step() {
    if (Count <= 0) return false;
    --Count;
    // On each axis at least one of the window's two edges must lie within the frame, borders
    // included.
    const bool visible = (Within(X, FrameW) || Within(X + SizeX, FrameW)) &&
                         (Within(Y, FrameH) || Within(Y + SizeY, FrameH));
    if (visible) {
        // Min and max put the edges in order for negative sizes, then the frame limits cut them: X
        // = 50 with SizeX = -10 gives 40..50, and X = -4 with SizeX = 10 gives 0..6.
        RevealRect = raster::Ltrb(std::max(Nearest(std::min(X, X + SizeX)), 0),
                                  std::max(Nearest(std::min(Y, Y + SizeY)), 0),
                                  std::min(Nearest(std::max(X, X + SizeX)), FrameW),
                                  std::min(Nearest(std::max(Y, Y + SizeY)), FrameH));
    } else {
        RevealRect = kNoRect;
    }
    PaintRect = RevealRect;
    X += DX;
    Y += DY;
    return Count > 0;
}

bool StepSlides(EffectRun& run, std::vector<Slide>& slides, std::vector<Fold>& folds) {
    bool stepsLeft = false;
    for (Slide& slide : slides) {
        // The compound assignment doesn't short-circuit, so every slide advances even once steps
        // are known to be left. A slide that has run out keeps its rectangles and is painted again
        // at its final place.
        stepsLeft |= slide.Step();
        if (slide.SrcRect.isEmpty()) continue;
        run.SrcRect = slide.SrcRect;
        run.DstRect = slide.DstRect;
        // The picture is recognised by address, so a slide built on a copy of OldFrame would be
        // painted from the new picture.
        if (slide.Picture == &run.OldFrame)
            run.PaintOldFrame();
        else
            run.PaintNewFrame();
    }
    for (Fold& fold : folds) {
        stepsLeft |= fold.Step();
        if (fold.RevealRect.isEmpty()) continue;
        run.SrcRect = fold.RevealRect;
        run.DstRect = fold.PaintRect;
        run.PaintNewFrame();
    }
    return stepsLeft;
}

bool StepFolds(EffectRun& run, std::vector<Fold>& folds) {
    bool stepsLeft = false;
    for (Fold& fold : folds) {
        stepsLeft |= fold.Step();
        run.SrcRect = fold.RevealRect;
        run.DstRect = fold.PaintRect;
        run.PaintNewFrame();
    }
    return stepsLeft;
}

}  // namespace ss
