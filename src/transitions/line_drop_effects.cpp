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
    bool vertical;  // the wipe moves down or up rather than sideways
    bool fromFar;   // the wipe starts at the far edge and moves back
};

constexpr LineDrop kLineDrops[] = {{false, false}, {false, true}, {true, false}, {true, true}};

// The one-pixel line at `line` (kept on the frame) and the part of the frame beyond
// it in the wipe's direction, as (source, destination).
std::pair<QRect, QRect> StretchedLine(const LineDrop& drop, int line, int width, int height) {
    const int length = drop.vertical ? height : width;
    const int at = std::clamp(line, 0, length - 1);
    const int lo = drop.fromFar ? 0 : at, hi = drop.fromFar ? at : length;
    if (drop.vertical) return {raster::Ltrb(0, at, width, at + 1), raster::Ltrb(0, lo, width, hi)};
    return {raster::Ltrb(at, 0, at + 1, height), raster::Ltrb(lo, 0, hi, height)};
}

}  // namespace

void RunLineDropEffect(EffectRun& run) {
    const LineDrop& drop = kLineDrops[std::clamp(run.Variant, 1, 4) - 1];
    const FrameAxis axis = FrameAxis::Of(run, drop.vertical);
    const int size = CeilInt(axis.step);
    Fold window =
        drop.fromFar
            ? AlongFold(run, axis, axis.length, 0, -size, axis.breadth, -axis.step, run.Steps)
            : AlongFold(run, axis, 0, 0, size, axis.breadth, axis.step, run.Steps);
    run.LetGoOfOldFrame();
    RunPacedFrames(run, [&](int) {
        // The last step is not painted; the worker's final frame completes the picture.
        if (!window.Step()) return false;
        run.SrcRect = window.RevealRect;
        run.DstRect = window.PaintRect;
        run.PaintNewFrame();
        const int line = Nearest(drop.vertical ? window.Y : window.X);
        std::tie(run.SrcRect, run.DstRect) =
            StretchedLine(drop, line, run.FrameWidth, run.FrameHeight);
        run.PaintNewFrame();
        return true;
    });
}

}  // namespace ss
