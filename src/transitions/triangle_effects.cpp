// Effects 77 to 95: the new picture revealed through unions of triangles - diagonal
// unfolds, propellers and clock hands, quarter clocks, a star, a washer, a grid of
// growing triangles and diamonds.
#include "transitions/triangle_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "transitions/effect_math.h"
#include "transitions/region_reveal.h"

namespace ss {
namespace {

using Triangle = std::array<QPoint, 3>;

QRegion Union(std::initializer_list<Triangle> triangles) {
    QRegion region;
    for (const Triangle& t : triangles) region += TriangleRegion(t[0], t[1], t[2]);
    return region;
}

struct TriangleFrame {
    int W, H, N, Cx, Cy;
    int I;

    // Ceil(extent * factor * i / N): how far an edge has come by frame i.
    int Reach(int extent, double factor = 1.0) const { return CeilInt(factor * extent * I / N); }
    int a() const { return Reach(W); }
    int b() const { return Reach(H); }
    // The distance a quarter-clock hand has swept along the two far edges.
    double Swept(int frame) const { return double(frame) * (W + H) / N; }
    // The sweep of the clock hands: frame i's distance along the current edge, one
    // quarter of the steps per edge.
    int ClockReach(int extent, double quarter) const {
        return CeilInt((I - quarter * N) * 4 * extent / N);
    }
    int Quarter() const { return I <= N / 4.0 ? 0 : I <= N / 2.0 ? 1 : I <= 3.0 * N / 4 ? 2 : 3; }
};

QRegion GrowingTriangleGrid(const TriangleFrame& f);
QRegion ChaosStar(const TriangleFrame& f);

using TriangleShape = QRegion (*)(const TriangleFrame& f);

const std::array<TriangleShape, 19> kTriangleVariants = {
    // 77 Diagonal Unfold From Up Left
    [](const TriangleFrame& f) {
        return Union({{QPoint(0, 0), QPoint(0, f.Reach(f.H, 2)), QPoint(f.Reach(f.W, 2), 0)}});
    },
    // 78 Diagonal Unfold From Up Right
    [](const TriangleFrame& f) {
        return Union(
            {{QPoint(f.W, 0), QPoint(f.W, f.Reach(f.H, 2)), QPoint(f.W - f.Reach(f.W, 2), 0)}});
    },
    // 79 Diagonal Unfold From Bottom Right
    [](const TriangleFrame& f) {
        return Union({{QPoint(f.W, f.H), QPoint(f.W, f.H - f.Reach(f.H, 2)),
                       QPoint(f.W - f.Reach(f.W, 2), f.H)}});
    },
    // 80 Diagonal Unfold From Bottom Left
    [](const TriangleFrame& f) {
        return Union(
            {{QPoint(0, f.H), QPoint(0, f.H - f.Reach(f.H, 2)), QPoint(f.Reach(f.W, 2), f.H)}});
    },
    // 81 Propeller Clockwise
    [](const TriangleFrame& f) {
        const QPoint c(f.Cx, f.Cy);
        return Union({{QPoint(0, 0), c, QPoint(f.a(), 0)},
                      {QPoint(0, f.H), c, QPoint(0, f.H - f.b())},
                      {QPoint(f.W, f.H), c, QPoint(f.W - f.a(), f.H)},
                      {QPoint(f.W, 0), c, QPoint(f.W, f.b())}});
    },
    // 82 Propeller Counter-Clockwise
    [](const TriangleFrame& f) {
        const QPoint c(f.Cx, f.Cy);
        return Union({{QPoint(f.W, 0), c, QPoint(f.W - f.a(), 0)},
                      {QPoint(0, 0), c, QPoint(0, f.b())},
                      {QPoint(0, f.H), c, QPoint(f.a(), f.H)},
                      {QPoint(f.W, f.H), c, QPoint(f.W, f.H - f.b())}});
    },
    // 83 Clock: one quarter of the steps per edge, clockwise from the top left
    [](const TriangleFrame& f) {
        const QPoint c(f.Cx, f.Cy);
        switch (f.Quarter()) {
            case 0:
                return Union({{QPoint(0, 0), c, QPoint(f.ClockReach(f.W, 0), 0)}});
            case 1:
                return Union({{QPoint(f.W, 0), c, QPoint(f.W, f.ClockReach(f.H, 0.25))}});
            case 2:
                return Union({{QPoint(f.W, f.H), c, QPoint(f.W - f.ClockReach(f.W, 0.5), f.H)}});
            default:
                return Union({{QPoint(0, f.H), c, QPoint(0, f.H - f.ClockReach(f.H, 0.75))}});
        }
    },
    // 84 Clock Counter-Clockwise
    [](const TriangleFrame& f) {
        const QPoint c(f.Cx, f.Cy);
        switch (f.Quarter()) {
            case 0:
                return Union({{QPoint(0, 0), c, QPoint(0, f.ClockReach(f.H, 0))}});
            case 1:
                return Union({{QPoint(0, f.H), c, QPoint(f.ClockReach(f.W, 0.25), f.H)}});
            case 2:
                return Union({{QPoint(f.W, f.H), c, QPoint(f.W, f.H - f.ClockReach(f.H, 0.5))}});
            default:
                return Union({{QPoint(f.W, 0), c, QPoint(f.W - f.ClockReach(f.W, 0.75), 0)}});
        }
    },
    // 85 Chaos Star
    ChaosStar,
    // 86 Window Washer
    [](const TriangleFrame& f) {
        return Union({{QPoint(0, 0), QPoint(0, f.H), QPoint(f.a(), f.H - f.b())},
                      {QPoint(f.W, f.H), QPoint(f.W, 0), QPoint(f.W - f.a(), f.b())}});
    },
    // 87 Triangles
    GrowingTriangleGrid,
    // 88 Quarter Clock To Bottom Right: pivot (0, H), along the top edge, then down the right
    [](const TriangleFrame& f) {
        if (CeilInt(f.Swept(f.I)) <= f.W)
            return Union({{QPoint(0, 0), QPoint(0, f.H), QPoint(CeilInt(f.Swept(f.I)), 0)}});
        if (CeilInt(f.Swept(f.I - 1)) <= f.W)
            return Union({{QPoint(0, 0), QPoint(0, f.H), QPoint(f.W, 0)}});
        return Union({{QPoint(f.W, 0), QPoint(0, f.H), QPoint(f.W, CeilInt(f.Swept(f.I) - f.W))}});
    },
    // 89 Quarter Clock To Up Left: pivot (0, H), up the right edge, then along the top
    [](const TriangleFrame& f) {
        if (CeilInt(f.Swept(f.I)) <= f.H)
            return Union(
                {{QPoint(f.W, f.H), QPoint(0, f.H), QPoint(f.W, f.H - CeilInt(f.Swept(f.I)))}});
        if (CeilInt(f.Swept(f.I - 1)) <= f.H)
            return Union({{QPoint(0, f.H), QPoint(f.W, f.H), QPoint(f.W, 0)}});
        return Union(
            {{QPoint(f.W, 0), QPoint(0, f.H), QPoint(f.W - CeilInt(f.Swept(f.I) - f.H), 0)}});
    },
    // 90 Quarter Clock To Up Left (second list entry of that name): pivot (W, 0), along the
    // bottom edge, then up the left
    [](const TriangleFrame& f) {
        if (CeilInt(f.Swept(f.I)) <= f.W)
            return Union(
                {{QPoint(f.W, f.H), QPoint(f.W, 0), QPoint(f.W - CeilInt(f.Swept(f.I)), f.H)}});
        if (CeilInt(f.Swept(f.I - 1)) <= f.W)
            return Union({{QPoint(f.W, f.H), QPoint(f.W, 0), QPoint(0, f.H)}});
        return Union(
            {{QPoint(0, f.H), QPoint(f.W, 0), QPoint(0, f.H - CeilInt(f.Swept(f.I) - f.W))}});
    },
    // 91 Quarter Clock To Bottom Left: pivot (W, 0), down the left edge, then along the bottom
    [](const TriangleFrame& f) {
        if (CeilInt(f.Swept(f.I)) <= f.H)
            return Union({{QPoint(0, 0), QPoint(f.W, 0), QPoint(0, CeilInt(f.Swept(f.I)))}});
        if (CeilInt(f.Swept(f.I - 1)) <= f.H)
            return Union({{QPoint(f.W, 0), QPoint(0, 0), QPoint(0, f.H)}});
        return Union({{QPoint(0, f.H), QPoint(f.W, 0), QPoint(CeilInt(f.Swept(f.I) - f.H), f.H)}});
    },
    // 92 Diamond In
    [](const TriangleFrame& f) {
        return Union({{QPoint(0, 0), QPoint(0, f.b()), QPoint(f.a(), 0)},
                      {QPoint(f.W, 0), QPoint(f.W, f.b()), QPoint(f.W - f.a(), 0)},
                      {QPoint(f.W, f.H), QPoint(f.W, f.H - f.b()), QPoint(f.W - f.a(), f.H)},
                      {QPoint(0, f.H), QPoint(0, f.H - f.b()), QPoint(f.a(), f.H)}});
    },
    // 93 Diamond Out
    [](const TriangleFrame& f) {
        const QPoint c(f.Cx, f.Cy);
        const QPoint up(f.Cx, f.Cy - f.b()), down(f.Cx, f.Cy + f.b());
        const QPoint left(f.Cx - f.a(), f.Cy), right(f.Cx + f.a(), f.Cy);
        return Union({{c, up, left}, {c, up, right}, {c, down, right}, {c, down, left}});
    },
    // 94 Diagonal Unfold From Corners 1
    [](const TriangleFrame& f) {
        return Union({{QPoint(0, 0), QPoint(0, f.b()), QPoint(f.a(), 0)},
                      {QPoint(f.W, f.H), QPoint(f.W, f.H - f.b()), QPoint(f.W - f.a(), f.H)}});
    },
    // 95 Diagonal Unfold From Corners 2
    [](const TriangleFrame& f) {
        return Union({{QPoint(f.W, 0), QPoint(f.W, f.b()), QPoint(f.W - f.a(), 0)},
                      {QPoint(0, f.H), QPoint(0, f.H - f.b()), QPoint(f.a(), f.H)}});
    },
};

// One radian per frame; offsets across scale with H and down with W, and both are
// measured from (cx, cx), which scatters the growing wedges off the centre.
QRegion ChaosStar(const TriangleFrame& f) {
    const double scale = double(f.I) / f.N;
    auto tip = [&](double angle) {
        return QPoint(f.Cx + Nearest(std::cos(angle) * f.H * scale),
                      f.Cx + Nearest(std::sin(angle) * f.W * scale));
    };
    return Union({{QPoint(f.Cx, f.Cy), tip(f.I), tip(f.I + std::numbers::pi / 2)}});
}

// Frames up to c = Ceil(N / 2) grow the legs of a 7 x 7 grid of right triangles to a
// third of the frame, which covers every cell of the 6 x 6 grid; one more frame ends it.
int GridGrowthFrames(int N) { return CeilInt(N * 0.5); }

QRegion GrowingTriangleGrid(const TriangleFrame& f) {
    const int c = GridGrowthFrames(f.N);
    const int i = f.I > c ? f.N + 1 : f.I;
    const int p = CeilInt(double(f.H) * i / c / 3), q = CeilInt(double(f.W) * i / c / 3);
    // Every triangle of the grid is the one at the origin, moved. One row of them is
    // joined first and the rows then: each union costs as much as its regions' bands,
    // and adding the 49 triangles one by one to the growing whole made a frame of
    // a 4K screen cost several times its 9 ms.
    const QRegion corner = TriangleRegion(QPoint(0, 0), QPoint(0, p), QPoint(q, 0));
    QRegion row;
    for (int k = 0; k <= 6; ++k) row += corner.translated(f.W * k / 6, 0);
    QRegion region;
    for (int j = 0; j <= 6; ++j) region += row.translated(0, f.H * j / 6);
    return region;
}

constexpr int kTrianglesVariant = 11;

}  // namespace

void RunTriangleEffect(EffectRun& run) {
    const TriangleShape shape = kTriangleVariants.at(run.Variant - 1);
    const int N = run.Steps;
    const int frameCount =
        run.Variant == kTrianglesVariant ? std::min(GridGrowthFrames(N) + 2, N + 1) : N + 1;
    TriangleFrame frame{run.FrameWidth,     run.FrameHeight,     N,
                        run.FrameWidth / 2, run.FrameHeight / 2, 0};
    RunRevealEffect(run, frameCount, [&](int i) {
        frame.I = i;
        return shape(frame);
    });
}

}  // namespace ss
