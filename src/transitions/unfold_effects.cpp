// Effects 23 to 42: the new picture is revealed in place through windows sweeping
// from the sides, the corners, the middle, and in staggered strips.
#include "transitions/unfold_effects.h"

#include <array>

#include "transitions/effect_math.h"
#include "transitions/fold_windows.h"

namespace ss {
namespace {

class UnfoldBuilder : public FoldWindows {
public:
    explicit UnfoldBuilder(const EffectRun& run) : FoldWindows(run), w2_(w_ / 2), h2_(h_ / 2) {
        Build(run.Variant);
    }

private:
    void Build(int variant) {
        const FrameAxis across = FrameAxis::Horizontal(run_), down = FrameAxis::Vertical(run_);
        switch (variant) {
            case 1:
                return Wipe(across, false);
            case 2:
                return Wipe(across, true);
            case 3:
                return Wipe(down, false);
            case 4:
                return Wipe(down, true);
            case 5:
                return CornerL(0, 0);
            case 6:
                return CornerL(1, 0);
            case 7:
                return CornerL(1, 1);
            case 8:
                return CornerL(0, 1);
            case 9:
                return BothSides();
            case 10:
                return MiddleToSides();
            case 11:
                return AllCorners();
            case 12:
                return Iris();
            case 13:
                return Jaws(down);
            case 14:
                return StaggeredStrips(down);
            case 15:
                return Jaws(across);
            case 16:
                return StaggeredStrips(across);
            case 17:
                return TwoParts(down);
            case 18:
                return TwoParts(across);
            case 19:
                return StripsFromBothEnds(across, 1);
            case 20:
                return StripsFromBothEnds(down, 0);
        }
    }

    // A full-breadth window from the near edge, or from the far edge with one more step.
    void Wipe(const FrameAxis& axis, bool fromFar) {
        const int size = CeilInt(axis.Step);
        if (fromFar)
            Add(axis, axis.Length, 0, -size, axis.Breadth, -axis.Step, n_ + 1);
        else
            Add(axis, 0, 0, size, axis.Breadth, axis.Step, n_);
    }

    // A full-height column one frame height outside and a full-width row one frame
    // width outside move together along the diagonal from corner (cornerX, cornerY).
    void CornerL(int cornerX, int cornerY) {
        const int sx = cornerX ? -1 : 1, sy = cornerY ? -1 : 1;
        const double dx = sx * (double(w_) / n_), dy = sy * (double(h_) / n_);
        const int count = (sx > 0 && sy > 0) ? n_ : n_ + 1;
        const int colW = CeilInt(double(w_) / n_), rowH = CeilInt(double(h_) / n_);
        Windows.emplace_back(cornerX * w_, cornerY * h_ - sy * h_, sx * colW, sy * h_, count, dx,
                             dy, run_.NewFrame);
        Windows.emplace_back(cornerX * w_ - sx * w_, cornerY * h_, sx * (w_ + colW), sy * rowH,
                             count, dx, dy, run_.NewFrame);
    }

    void BothSides() {
        const double step = w_ / (2.0 * n_);
        Windows.emplace_back(0, 0, CeilInt(step), h_, n_, step, 0.0, run_.NewFrame);
        Windows.emplace_back(w_, 0, -CeilInt(step), h_, n_ + 1, -step, 0.0, run_.NewFrame);
    }

    void MiddleToSides() {
        const double step = (double(w_) / n_) / 2;
        Windows.emplace_back(w2_, 0, CeilInt(step), h_, n_, step, 0.0, run_.NewFrame);
        Windows.emplace_back(w2_, 0, -CeilInt(step), h_, n_ + 1, -step, 0.0, run_.NewFrame);
    }

    // Quarter-frame windows from outside each corner toward the centre.
    void AllCorners() {
        struct Corner {
            int X, Y, ExtraSteps;
        };
        static constexpr std::array<Corner, 4> kCorners = {
            {{0, 0, 1}, {1, 1, 1}, {1, 0, 2}, {0, 1, 2}}};
        const double dx = (w_ / 2.0) / n_, dy = (h_ / 2.0) / n_;
        for (const Corner& c : kCorners) {
            const int sx = c.X ? -1 : 1, sy = c.Y ? -1 : 1;
            Windows.emplace_back(c.X ? w_ + w2_ : -w2_, c.Y ? h_ + h2_ : -h2_, sx * w2_, sy * h2_,
                                 n_ + c.ExtraSteps, sx * dx, sy * dy, run_.NewFrame);
        }
    }

    // Strips from the four edges toward the centre.
    void Iris() {
        const double dx = (w_ / 2.0) / n_, dy = (h_ / 2.0) / n_;
        const int colW = CeilInt((double(w_) / n_) / 2), rowH = CeilInt((double(h_) / n_) / 2);
        const int halfW = CeilInt(w_ / 2.0), halfH = CeilInt(h_ / 2.0);
        Windows.emplace_back(0, 0, colW, halfH, n_ + 1, dx, 0.0, run_.NewFrame);
        Windows.emplace_back(w2_, 0, halfW, rowH, n_ + 1, 0.0, dy, run_.NewFrame);
        Windows.emplace_back(w_, h2_, colW, halfH, n_ + 1, -dx, 0.0, run_.NewFrame);
        Windows.emplace_back(0, h_, halfW, rowH, n_ + 1, 0.0, -dy, run_.NewFrame);
    }

    // Ten strips, alternately from the near and the far edge.
    void Jaws(const FrameAxis& axis) {
        const int size = CeilInt(axis.Step), breadth = CeilInt(axis.Breadth / 10.0);
        for (int u = 1; u <= 10; ++u) {
            const int across = Nearest(axis.Breadth * (u - 1) / 10.0);
            if (u % 2)
                Add(axis, 0, across, size, breadth, axis.Step, n_);
            else
                Add(axis, axis.Length, across, -size, breadth, -axis.Step, n_ + 1);
        }
    }

    // Strip k starts half a frame further out and gets N div 2 more steps.
    void StaggeredStrips(const FrameAxis& axis) {
        const int l = axis.Length, size = CeilInt(axis.Step);
        for (int k = 0; k <= 9; ++k)
            Add(axis, Nearest(l * 0.5 * k - l * k), Nearest(axis.Breadth * k / 10.0), size,
                CeilInt(axis.Breadth / 10.0), axis.Step, k * (n_ / 2) + n_);
    }

    void TwoParts(const FrameAxis& axis) {
        const int size = CeilInt(axis.Step);
        Add(axis, 0, 0, size, axis.Breadth / 2, axis.Step, n_);
        Add(axis, axis.Length, axis.Breadth / 2, -size, axis.Breadth, -axis.Step, n_ + 1);
    }

    // Each strip is revealed from both ends, the meeting point a tenth further in per
    // strip. The far-end windows are `farExtra` pixels longer than a step.
    void StripsFromBothEnds(const FrameAxis& axis, int farExtra) {
        const int l = axis.Length, b = axis.Breadth, breadth = CeilInt(b / 10.0);
        const double step = axis.Step;
        auto count = [&](int i) { return Nearest(i * (n_ * 0.15) + n_); };
        for (int k = 0; k <= 9; ++k)
            Add(axis, Nearest(0.75 * l * k - l * k), b * k / 10, CeilInt(step + 1), breadth, step,
                count(k));
        for (int a = 1; a <= 10; ++a)
            Add(axis, Nearest(l * a - 0.75 * l * (a - 1)), b * (11 - a) / 10,
                -CeilInt(step + farExtra), breadth, -step, count(a - 1));
    }

    int w2_, h2_;
};

}  // namespace

void RunUnfoldEffect(EffectRun& run) { RunFoldWindows(run, UnfoldBuilder(run).Windows); }

}  // namespace ss
