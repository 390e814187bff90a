// Effects 1 to 22: copies of the new picture (the old one for the door opening)
// slide across the frame in whole frames, halves, quarters, strips and blinds.
#include "transitions/slide_effects.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "transitions/effect_math.h"
#include "transitions/frame_axis.h"
#include "transitions/frame_lines.h"
#include "transitions/moving_rects.h"
#include "transitions/paced_frames.h"

namespace ss {
namespace {

// Builds the pieces of one slide effect from the frame size and the step count.
class SlideBuilder {
public:
    explicit SlideBuilder(const EffectRun& run)
        : run_(run),
          w_(run.FrameWidth),
          h_(run.FrameHeight),
          n_(run.Steps),
          w2_(w_ / 2),
          h2_(h_ / 2),
          stepW_(double(w_) / n_),
          stepH_(double(h_) / n_) {}

    std::vector<Slide> Slides;
    std::vector<Fold> Folds;

    void Build(int variant) {
        if (variant >= 1 && variant <= 8) return WholeFrame(variant);
        const FrameAxis across = FrameAxis::Horizontal(run_), down = FrameAxis::Vertical(run_);
        switch (variant) {
            case 9:
                return DoorClose();
            case 10:
                return DoorOpen();
            case 11:
                return Quadrants({{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}});
            case 12:
                return Quadrants({{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}});
            case 13:
                return Jaws(down);
            case 14:
                return Columns(down);
            case 15:
                return Jaws(across);
            case 16:
                return Columns(across);
            case 17:
                return TwoParts(down);
            case 18:
                return TwoParts(across);
            case 19:
                return ColumnsFromBothEnds(across, 0);
            case 20:
                return ColumnsFromBothEnds(down, 1);
            case 21:
                return Blinds(-1);
            case 22:
                return Blinds(1);
        }
    }

private:
    // A piece that moves along the axis only, clipped to [acrossLo, acrossHi) x [alongLo, alongHi).
    void AddAlong(const FrameAxis& axis, int acrossLo, int acrossHi, int alongLo, int alongHi,
                  int start, double step, int count) {
        if (axis.IsVertical)
            Slides.emplace_back(0, start, count, 0.0, step, acrossLo, alongLo, acrossHi, alongHi,
                                run_.NewFrame);
        else
            Slides.emplace_back(start, 0, count, step, 0.0, alongLo, acrossLo, alongHi, acrossHi,
                                run_.NewFrame);
    }

    // Each piece comes from the direction (dirX, dirY), each -1, 0 or 1.
    void WholeFrame(int variant) {
        static constexpr std::array<std::pair<int, int>, 8> kFrom = {
            {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, 0}, {1, 0}, {0, 1}, {0, -1}}};
        const auto [dirX, dirY] = kFrom[variant - 1];
        Slides.emplace_back(dirX * w_, dirY * h_, n_, -dirX * stepW_, -dirY * stepH_, 0, 0, w_, h_,
                            run_.NewFrame);
    }

    void DoorClose() {
        Slides.emplace_back(-w2_, 0, n_, stepW_ / 2, 0.0, 0, 0, w2_, h_, run_.NewFrame);
        Slides.emplace_back(w2_, 0, n_, -stepW_ / 2, 0.0, w2_, 0, w_, h_, run_.NewFrame);
    }

    // The old halves start one step ahead so that the first frame shows them unmoved.
    void DoorOpen() {
        const double half = stepW_ / 2;
        Slides.emplace_back(Nearest(half), 0, n_, -half, 0.0, 0, 0, w2_, h_, run_.OldFrame);
        Slides.emplace_back(Nearest(-half), 0, n_, half, 0.0, w2_, 0, w_, h_, run_.OldFrame);
        Folds.emplace_back(w2_ - 1, 0, CeilInt(half), h_, n_, half, 0.0, run_.NewFrame);
        Folds.emplace_back(w2_ + 1, 0, -CeilInt(half), h_, n_ + 1, -half, 0.0, run_.NewFrame);
    }

    // Quarters in the order top-left, top-right, bottom-left, bottom-right; each
    // starts displaced by half a frame in its direction and moves home.
    void Quadrants(const std::array<std::pair<int, int>, 4>& from) {
        for (int q = 0; q < 4; ++q) {
            const int left = (q % 2) ? w2_ : 0, top = (q / 2) ? h2_ : 0;
            const auto [dirX, dirY] = from[q];
            const int right = (q % 2) ? w_ : w2_, bottom = (q / 2) ? h_ : h2_;
            Slides.emplace_back(dirX * w2_, dirY * h2_, n_, -dirX * stepW_ / 2, -dirY * stepH_ / 2,
                                left, top, right, bottom, run_.NewFrame);
        }
    }

    void Jaws(const FrameAxis& axis) {
        const int b = axis.Breadth;
        for (int i = 1; i <= 5; ++i)
            AddAlong(axis, b * (2 * i - 2) / 10, b * (2 * i - 1) / 10, 0, axis.Length, -axis.Length,
                     axis.Step, n_);
        for (int i = 1; i <= 5; ++i)
            AddAlong(axis, b * (2 * i - 1) / 10, b * 2 * i / 10, 0, axis.Length, axis.Length,
                     -axis.Step, n_);
    }

    // Strip k starts a quarter frame further out and gets N div 4 more steps.
    int StaggeredCount(int k) const { return (k - 1) * (n_ / 4) + n_; }
    static int StaggeredStart(int length, int k) {
        return Nearest(0.75 * length * (k - 1) - k * length);
    }

    void Columns(const FrameAxis& axis) {
        const int b = axis.Breadth, l = axis.Length;
        for (int k = 1; k <= 10; ++k)
            AddAlong(axis, b * (k - 1) / 10, b * k / 10, 0, l, StaggeredStart(l, k), axis.Step,
                     StaggeredCount(k));
    }

    // Each tenth is split where the pieces from the two ends meet, a tenth further
    // in per strip; the far-end pieces reach back by `overlap` pixels, but never
    // past the frame's edge.
    void ColumnsFromBothEnds(const FrameAxis& axis, int overlap) {
        const int b = axis.Breadth, l = axis.Length;
        for (int k = 1; k <= 10; ++k)
            AddAlong(axis, b * (k - 1) / 10, b * k / 10, 0, Nearest(l - l * ((k - 1) * 0.1)),
                     StaggeredStart(l, k), axis.Step, StaggeredCount(k));
        for (int a = 1; a <= 10; ++a)
            AddAlong(axis, b * (10 - a) / 10, b * (11 - a) / 10,
                     std::max(Nearest(l * (a * 0.1)) - overlap, 0), l,
                     Nearest(l * a - 0.75 * l * (a - 1)), -axis.Step, StaggeredCount(a));
    }

    void TwoParts(const FrameAxis& axis) {
        const int half = axis.Breadth / 2;
        AddAlong(axis, 0, half, 0, axis.Length, -axis.Length, axis.Step, n_);
        AddAlong(axis, half, axis.Breadth, 0, axis.Length, axis.Length, -axis.Step, n_);
    }

    // dir -1: every blind's content enters from its left edge; 1: from its right.
    void Blinds(int dir) {
        for (int k = 1; k <= 10; ++k)
            Slides.emplace_back(dir * CeilInt(w_ / 10.0), 0, n_, -dir * (w_ / 10.0) / n_, 0.0,
                                w_ * (k - 1) / 10, 0, w_ * k / 10, h_, run_.NewFrame);
    }

    const EffectRun& run_;
    int w_, h_, n_, w2_, h2_;
    double stepW_, stepH_;
};

// One frame of slides that move the old picture, composed whole column by column
// from both pictures: painting them onto the surface would first copy the surface
// away from the old picture. The pieces span the frame's height and come in the
// order StepSlides paints them.
bool StepComposedSlides(EffectRun& run, std::vector<Slide>& slides, std::vector<Fold>& folds,
                        FrameLines& columns) {
    bool stepsLeft = false;
    for (Slide& slide : slides) {
        stepsLeft |= slide.Step();
        if (slide.Picture == &run.OldFrame)
            columns.ShowOld(slide.DstRect, slide.SrcRect);
        else
            columns.ShowNew(slide.DstRect, slide.SrcRect);
    }
    for (Fold& fold : folds) {
        stepsLeft |= fold.Step();
        columns.ShowNew(fold.PaintRect, fold.RevealRect);
    }
    run.PaintComposed([&](QImage& frame, bool holdsLast) {
        columns.Compose(frame, holdsLast, run.OldFrame, run.NewFrame);
    });
    return stepsLeft;
}

}  // namespace

void RunSlideEffect(EffectRun& run) {
    SlideBuilder pieces(run);
    pieces.Build(run.Variant);
    // Only the door opening moves the old picture.
    if (std::any_of(pieces.Slides.begin(), pieces.Slides.end(),
                    [&](const Slide& slide) { return slide.Picture == &run.OldFrame; })) {
        FrameLines columns(run.FrameWidth, true);
        RunPacedFrames(run, [&](int) {
            return StepComposedSlides(run, pieces.Slides, pieces.Folds, columns);
        });
        return;
    }
    run.LetGoOfOldFrame();
    RunPacedFrames(run, [&](int) { return StepSlides(run, pieces.Slides, pieces.Folds); });
}

}  // namespace ss
