// Effects 43 to 64: interlaced lines from one or two sides, crossing line sets,
// snake-like sweeps and a four-pass download.
#include "transitions/line_effects.h"

#include <algorithm>
#include <array>

#include "transitions/effect_math.h"
#include "transitions/fold_windows.h"

namespace ss {
namespace {

// A window of a line pair: half a line period wide, over the whole breadth.
struct LineWindow {
    bool Vertical;    // moves down (horizontal lines) rather than right
    int StartFrames;  // start = StartFrames * length + StartOffset
    int StartOffset;
    int Dir;          // +1 toward the far edge, -1 back toward the near one
    int SizeExtra;    // back passes are one pixel wider
    int CountFactor;  // back passes take 2M steps
};

struct LinePairEffect {
    bool PassFromHeight;  // M = min(N, H div 2) rather than min(N, W div 2)
    std::array<LineWindow, 4> Windows;
    int WindowCount;
};

// Variants 1-4 and 15-18.
constexpr LineWindow kRightPass{false, 0, 0, 1, 0, 1}, kDownPass{true, 0, 0, 1, 0, 1};
constexpr LineWindow kLeftBack{false, 2, 0, -1, 1, 2}, kUpBack{true, 2, 0, -1, 1, 2};
constexpr LineWindow kLeftPassInside{false, 1, -1, -1, 0, 1}, kUpPassInside{true, 1, -1, -1, 0, 1};
constexpr LineWindow kRightBackOutside{false, -1, -1, 1, 1, 2};
constexpr LineWindow kDownBackOutside{true, -1, -1, 1, 1, 2};

const LinePairEffect* FindLinePair(int variant) {
    static const LinePairEffect k43{false, {{kRightPass, {false, 1, 0, -1, 0, 1}}}, 2};
    static const LinePairEffect k44{true, {{kDownPass, {true, 1, 0, -1, 0, 1}}}, 2};
    static const LinePairEffect k45{false, {{kRightPass, kLeftBack}}, 2};
    static const LinePairEffect k46{true, {{kDownPass, kUpBack}}, 2};
    static const LinePairEffect k57{
        true, {{kRightPass, kUpPassInside, kDownBackOutside, kLeftBack}}, 4};
    static const LinePairEffect k58{true, {{kRightPass, kDownPass, kUpBack, kLeftBack}}, 4};
    static const LinePairEffect k59{
        true, {{kLeftPassInside, kUpPassInside, kDownBackOutside, kRightBackOutside}}, 4};
    static const LinePairEffect k60{
        true, {{kLeftPassInside, kDownPass, kUpBack, kRightBackOutside}}, 4};
    switch (variant) {
        case 1:
            return &k43;
        case 2:
            return &k44;
        case 3:
            return &k45;
        case 4:
            return &k46;
        case 15:
            return &k57;
        case 16:
            return &k58;
        case 17:
            return &k59;
        case 18:
            return &k60;
    }
    return nullptr;
}

// How one of the 32 lines travels: from the near or the far edge, at once or
// after a full first pass (starting one frame length further out).
enum class Pass { Near, Far, NearLate, FarLate };

struct ThirtyTwoLines {
    Pass Odd, Even;
};

// Variants 5-9 (horizontal lines) and 10-14 (vertical lines) share one table.
constexpr std::array<ThirtyTwoLines, 5> kThirtyTwoLines = {{{Pass::Near, Pass::NearLate},
                                                            {Pass::Far, Pass::FarLate},
                                                            {Pass::Near, Pass::FarLate},
                                                            {Pass::Far, Pass::NearLate},
                                                            {Pass::Near, Pass::Far}}};

class LineBuilder : public FoldWindows {
public:
    explicit LineBuilder(const EffectRun& run) : FoldWindows(run) { Build(run.Variant); }

private:
    void Build(int variant) {
        if (const LinePairEffect* pair = FindLinePair(variant)) return LinePair(*pair);
        if (variant >= 5 && variant <= 9)
            return ThirtyTwo(FrameAxis::Horizontal(run_), kThirtyTwoLines[variant - 5]);
        if (variant >= 10 && variant <= 14)
            return ThirtyTwo(FrameAxis::Vertical(run_), kThirtyTwoLines[variant - 10]);
        switch (variant) {
            case 19:
                return Sweep(FrameAxis::Vertical(run_));
            case 20:
                return Sweep(FrameAxis::Horizontal(run_));
            case 21:
                return Download(FrameAxis::Horizontal(run_));
            case 22:
                return Download(FrameAxis::Vertical(run_));
        }
    }

    // Pass lengths are at least 1 so that tiny frames still divide into steps.
    static int PassLength(int value) { return std::max(value, 1); }

    void LinePair(const LinePairEffect& effect) {
        const int m = PassLength(std::min(n_, (effect.PassFromHeight ? h_ : w_) / 2));
        for (int i = 0; i < effect.WindowCount; ++i) {
            const LineWindow& line = effect.Windows[i];
            const FrameAxis axis = FrameAxis::Of(run_, line.Vertical);
            const double period = double(axis.Length) / m;
            Add(axis, line.StartFrames * axis.Length + line.StartOffset, 0,
                line.Dir * CeilInt(period / 2 + line.SizeExtra), axis.Breadth, line.Dir * period,
                line.CountFactor * m);
        }
    }

    // 32 lines across the axis, odd and even lines travelling as the table says.
    void ThirtyTwo(const FrameAxis& axis, const ThirtyTwoLines& lines) {
        const int l = axis.Length, lineBreadth = CeilInt(axis.Breadth * 0.03125);
        const int size = CeilInt(axis.Step);
        const double step = axis.Step;
        for (int r = 1; r <= 32; ++r) {
            const int across = (r - 1) * lineBreadth;
            switch (r % 2 ? lines.Odd : lines.Even) {
                case Pass::Near:
                    Add(axis, 0, across, size, lineBreadth, step, n_);
                    break;
                case Pass::Far:
                    Add(axis, l, across, -size, lineBreadth, -step, n_ + 1);
                    break;
                case Pass::NearLate:
                    Add(axis, -l, across, size, lineBreadth, step, 2 * n_);
                    break;
                case Pass::FarLate:
                    Add(axis, 2 * l, across, -size, lineBreadth, -step, 2 * n_ + 1);
                    break;
            }
        }
    }

    // Ten strips wiped one after another, alternately from the near and the far edge;
    // strip j starts (j - 1) passes away from its edge.
    void Sweep(const FrameAxis& axis) {
        const int m = std::max(4, n_ / 3), l = axis.Length;
        const int size = CeilInt(double(l) / m), breadth = CeilInt(axis.Breadth / 10.0);
        const double step = double(l) / m;
        for (int j = 1; j <= 10; ++j) {
            const int across = Nearest(axis.Breadth * (j - 1) / 10.0);
            if (j % 2)
                Add(axis, -(j - 1) * l, across, size, breadth, step, m * j);
            else
                Add(axis, j * l, across, -size, breadth, -step, j * m + 1);
        }
    }

    // Pass k fills the k-th quarter of every period, starting one frame length further out.
    void Download(const FrameAxis& axis) {
        const int m = PassLength(std::min(n_ / 4, h_ / 4)), l = axis.Length;
        const double period = double(l) / m;
        const int quarter = CeilInt(period / 4);
        for (int k = 1; k <= 4; ++k)
            Add(axis, (k - 1) * quarter - (k - 1) * l, 0, quarter, axis.Breadth, period, k * m);
    }
};

}  // namespace

void RunLineEffect(EffectRun& run) { RunFoldWindows(run, LineBuilder(run).Windows); }

}  // namespace ss
