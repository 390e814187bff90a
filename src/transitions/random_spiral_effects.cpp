// Effects 96 to 102: strips, grid cells or ellipses revealed in a shuffled order, and
// a block running along a rectangular spiral.
#include "transitions/random_spiral_effects.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/raster.h"
#include "transitions/effect_math.h"
#include "transitions/paced_frames.h"
#include "transitions/region_reveal.h"

namespace ss {
namespace {

enum class Piece { Row, Column, Cell, CellEllipse };

struct RandomVariant {
    Piece Shape;
    // d: the number of strips, or of grid cells per side minus one.
    int (*Divisions)(int N, int W, int H);
    bool Batched;  // several entries per frame rather than one
};

const std::array<RandomVariant, 5> kRandomVariants = {{
    {Piece::Row, [](int N, int, int H) { return std::min(N, H); }, false},             // 96
    {Piece::Column, [](int N, int W, int) { return std::min(N, W); }, false},          // 97
    {Piece::Cell, [](int N, int, int H) { return std::min(N, H / 4); }, true},         // 98
    {Piece::CellEllipse, [](int N, int, int H) { return std::min(N, H / 8); }, true},  // 99
    {Piece::CellEllipse, [](int, int, int) { return 10; }, false},                     // 100
}};

// Entry e of the work list: strip e, or the cell (column, row) = (e mod (d+1), e div (d+1)).
QRegion PieceRegion(Piece piece, int e, int d, int W, int H) {
    switch (piece) {
        case Piece::Row:
            return QRegion(raster::Ltrb(0, H * e / d, W, H * (e + 1) / d));
        case Piece::Column:
            return QRegion(raster::Ltrb(W * e / d, 0, W * (e + 1) / d, H));
        case Piece::Cell:
        case Piece::CellEllipse:
            break;
    }
    const int c = e % (d + 1), r = e / (d + 1);
    if (piece == Piece::Cell)
        return QRegion(raster::Ltrb(W * c / d, H * r / d, W * (c + 1) / d, H * (r + 1) / d));
    // Two cells wide and high, centred on the grid point (c, r).
    return EllipseRegion(
        raster::Ltrb(W * (c - 1) / d, H * (r - 1) / d, W * (c + 1) / d, H * (r + 1) / d));
}

}  // namespace

void RunRandomEffect(EffectRun& run) {
    const RandomVariant& variant = kRandomVariants.at(run.Variant - 1);
    const int W = run.FrameWidth, H = run.FrameHeight, N = run.Steps;
    // Frames too small for even one strip or cell still get one.
    const int d = std::max(1, variant.Divisions(N, W, H));
    const bool strips = variant.Shape == Piece::Row || variant.Shape == Piece::Column;
    const int perFrame = variant.Batched ? std::max(1, (d / 4) * 4) : 1;

    std::vector<int> entries(strips ? d : (d + 1) * (d + 1));
    std::iota(entries.begin(), entries.end(), 0);
    const int length = static_cast<int>(entries.size());
    for (int j = 0; j < length; ++j) std::swap(entries[j], entries[run.Random().Next(length)]);

    // The list runs out first except for the tiniest step counts.
    const int64_t frameBound = int64_t(N) * N * N;
    const int frameCount =
        static_cast<int>(std::min<int64_t>((length + perFrame - 1) / perFrame, frameBound));
    RunRevealEffect(run, frameCount, [&](int) {
        QRegion region;
        for (int k = 0; k < perFrame && !entries.empty(); ++k) {
            region += PieceRegion(variant.Shape, entries.back(), d, W, H);
            entries.pop_back();
        }
        return region;
    });
}

void RunSpiralEffect(EffectRun& run) {
    const int W = run.FrameWidth, H = run.FrameHeight, N = run.Steps;
    const bool insideOut = run.Variant == 1;
    const int bw = CeilInt(W / 8.0), bh = CeilInt(H / 8.0);
    // The turning limits move out by one block per side and turn, or in.
    const int grow = insideOut ? 1 : -1;
    int x = insideOut ? W / 2 - bw : 0;
    int y = insideOut ? H / 2 - bh : 0;
    int left = insideOut ? x : -1, top = insideOut ? y : -1;
    int right = insideOut ? W / 2 : W - bw + 1, bottom = insideOut ? H / 2 : H - bh + 1;
    // One speed for both directions, taken from the height.
    int dx = CeilInt(H / (N / 4.0)), dy = 0;
    const QRect frameRect(0, 0, W, H);
    run.LetGoOfOldFrame();

    RunPacedFrames(run, [&](int i) {
        run.SrcRect = run.DstRect = raster::Ltrb(x, y, x + bw, y + bh).intersected(frameRect);
        run.PaintNewFrame();
        x += dx;
        y += dy;
        if (dx > 0 && x >= right) {
            top -= grow * bh;
            dy = dx, dx = 0, x = right;
        } else if (dy > 0 && y >= bottom) {
            right += grow * bw;
            dx = -dy, dy = 0, y = bottom;
        } else if (dx < 0 && x <= left) {
            bottom += grow * bh;
            dy = dx, dx = 0, x = left;
        } else if (dy < 0 && y <= top) {
            left -= grow * bw;
            dx = -dy, dy = 0, y = top;
        }
        const bool finished = insideOut ? x <= 0 && y <= 0 : right < left || bottom < top;
        return !finished && i + 1 <= 4 * N;
    });
}

}  // namespace ss
