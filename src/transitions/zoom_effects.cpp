// Effects 103 to 114: the new picture, or parts of it, squeezed into rectangles that
// grow from a point, an edge or a corner until they fill their place.
#include "transitions/zoom_effects.h"

#include <array>
#include <vector>

#include "platform/raster.h"
#include "transitions/paced_frames.h"
#include "transitions/zoom_rects.h"

namespace ss {
namespace {

// Places on an axis of extent E, taken with integer division as the geometry does.
enum class Mark { Zero, Quarter, Half, ThreeQuarters, Whole };

int At(Mark mark, int extent) {
    switch (mark) {
        case Mark::Zero:
            return 0;
        case Mark::Quarter:
            return extent / 4;
        case Mark::Half:
            return extent / 2;
        case Mark::ThreeQuarters:
            return extent / 2 + extent / 4;
        case Mark::Whole:
            return extent;
    }
    return 0;
}

// One zoom: start corner and size, edge moves per step as fractions of (W / N, H / N),
// and the part of the picture shown.
struct ZoomPlan {
    Mark X0, Y0, Width0, Height0;
    double DLeft, DTop, DRight, DBottom;
    Mark SourceLeft, SourceTop, SourceRight, SourceBottom;
};

struct ZoomVariant {
    int Count;
    std::array<ZoomPlan, 4> Zooms;
};

constexpr Mark O = Mark::Zero, Q = Mark::Quarter, M = Mark::Half, T = Mark::ThreeQuarters,
               E = Mark::Whole;

const std::array<ZoomVariant, 12> kZoomVariants = {{
    {1, {{{M, M, O, O, -0.5, -0.5, 0.5, 0.5, O, O, E, E}}}},  // 103 Zoom In
    {1, {{{O, O, O, O, 0, 0, 1, 1, O, O, E, E}}}},            // 104 Zoom From Up Left
    {1, {{{E, O, O, O, -1, 0, 0, 1, O, O, E, E}}}},           // 105 Zoom From Up Right
    {1, {{{O, E, O, O, 0, -1, 1, 0, O, O, E, E}}}},           // 106 Zoom From Bottom Left
    {1, {{{E, E, O, O, -1, -1, 0, 0, O, O, E, E}}}},          // 107 Zoom From Bottom Right
    {1, {{{O, O, O, E, 0, 0, 1, 0, O, O, E, E}}}},            // 108 Zoom From Left
    {1, {{{O, O, E, O, 0, 0, 0, 1, O, O, E, E}}}},            // 109 Zoom From Up
    {1, {{{E, O, O, E, -1, 0, 0, 0, O, O, E, E}}}},           // 110 Zoom From Right
    {1, {{{O, E, E, O, 0, -1, 0, 0, O, O, E, E}}}},           // 111 Zoom From Bottom
    {2,                                                       // 112 Zoom Door Close Horizontal
     {{{O, O, O, E, 0, 0, 0.5, 0, O, O, M, E}, {E, O, O, E, -0.5, 0, 0, 0, M, O, E, E}}}},
    {2,  // 113 Zoom Door Close Vertical
     {{{O, O, E, O, 0, 0, 0, 0.5, O, O, E, M}, {O, E, E, O, 0, -0.5, 0, 0, O, M, E, E}}}},
    {4,  // 114 Quattro Zoom In: each quadrant grows from the centre of its own quadrant
     {{{Q, Q, O, O, -0.25, -0.25, 0.25, 0.25, O, O, M, M},
       {T, Q, O, O, -0.25, -0.25, 0.25, 0.25, M, O, E, M},
       {Q, T, O, O, -0.25, -0.25, 0.25, 0.25, O, M, M, E},
       {T, T, O, O, -0.25, -0.25, 0.25, 0.25, M, M, E, E}}}},
}};

}  // namespace

void RunZoomEffect(EffectRun& run) {
    const ZoomVariant& variant = kZoomVariants.at(run.Variant - 1);
    const int W = run.FrameWidth, H = run.FrameHeight, N = run.Steps;
    std::vector<Zoom> zooms(variant.Count);
    for (int k = 0; k < variant.Count; ++k) {
        const ZoomPlan& s = variant.Zooms[k];
        zooms[k].Init(At(s.X0, W), At(s.Y0, H), At(s.Width0, W), At(s.Height0, H), N,
                      s.DLeft * W / N, s.DTop * H / N, s.DRight * W / N, s.DBottom * H / N,
                      raster::Ltrb(At(s.SourceLeft, W), At(s.SourceTop, H), At(s.SourceRight, W),
                                   At(s.SourceBottom, H)));
    }
    run.LetGoOfOldFrame();
    RunPacedFrames(run, [&](int) { return StepZooms(run, zooms); });
}

}  // namespace ss
