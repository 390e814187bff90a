// Effects 65 to 68: one wipe whose leading line of the new picture is stretched
// over the rest of the frame on the far side.
#include "transitions/line_drop_effects.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/raster.h"
#include "transitions/effect_math.h"
#include "transitions/fold_windows.h"
#include "transitions/paced_frames.h"

namespace ss {
namespace {

struct LineDrop {
    bool Vertical;  // the wipe moves down or up rather than sideways
    bool FromFar;   // the wipe starts at the far edge and moves back
};

constexpr LineDrop kLineDrops[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// The one-pixel line at `line` (kept on the frame) and the part of the frame beyond
// it in the wipe's direction, as (source, destination).
std::pair<QRect, QRect> StretchedLine(const LineDrop& drop, int line, int width, int height) {
    const int length = drop.Vertical ? height : width;
    const int at = std::clamp(line, 0, length - 1);
    const int lo = drop.FromFar ? 0 : at, hi = drop.FromFar ? at : length;
    if (drop.Vertical) return {raster::Ltrb(0, at, width, at + 1), raster::Ltrb(0, lo, width, hi)};
    return {raster::Ltrb(at, 0, at + 1, height), raster::Ltrb(lo, 0, hi, height)};
}

}  // namespace

void RunLineDropEffect(EffectRun& run) {
    const LineDrop& drop = kLineDrops[std::clamp(run.Variant, 1, 4) - 1];
    const FrameAxis axis = FrameAxis::Of(run, drop.Vertical);
    const int size = CeilInt(axis.Step);
    Fold window =
        drop.FromFar
            ? AlongFold(run, axis, axis.Length, 0, -size, axis.Breadth, -axis.Step, run.Steps)
            : AlongFold(run, axis, 0, 0, size, axis.Breadth, axis.Step, run.Steps);
    run.LetGoOfOldFrame();
    RunPacedFrames(run, [&](int) {
        // The last step is not painted; the worker's final frame completes the picture.
        if (!window.Step()) return false;
        run.SrcRect = window.RevealRect;
        run.DstRect = window.PaintRect;
        run.PaintNewFrame();
        const int line = Nearest(drop.Vertical ? window.Y : window.X);
        std::tie(run.SrcRect, run.DstRect) =
            StretchedLine(drop, line, run.FrameWidth, run.FrameHeight);
        run.PaintNewFrame();
        return true;
    });
}

}  // namespace ss
