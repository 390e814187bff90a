// Effects 69 to 76: a centred box growing or shrinking, and rounded regions that
// grow from the centre, close in from the edges or sweep in from one side.
#include "transitions/box_ellipse_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/raster.h"
#include "transitions/effect_math.h"
#include "transitions/paced_frames.h"
#include "transitions/region_reveal.h"

namespace ss {
namespace {

// The centred box of the frame's proportions reaching halfWidth to each side.
QRect CentredBox(const EffectRun& run, int halfWidth) {
    const int halfHeight = Nearest(halfWidth * (double(run.FrameHeight) / run.FrameWidth));
    const int cx = run.FrameWidth / 2, cy = run.FrameHeight / 2;
    return raster::Ltrb(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
}

QRect FrameRect(const EffectRun& run) { return QRect(0, 0, run.FrameWidth, run.FrameHeight); }

struct EllipseFrame {
    int W, H, N, Cx, Cy, Cw, Ch;
    int I;

    // The corner size S of the second phase of the sweeps, squared off by frame 1.4 N.
    int Shrink(int S) const {
        return std::max(0, S - CeilInt((I - 0.9 * N) * (double(S) / N) * 2));
    }
};

struct EllipseVariant {
    bool ClosesBeforeN;  // done after frame N / 1.5 rather than 1.5 N
    QRegion (*Region)(const EllipseFrame& f);
};

const std::array<EllipseVariant, 6> kEllipseVariants = {{
    {true,  // 71 Ellipse Out
     [](const EllipseFrame& f) {
         return RoundRectRegion(f.Cx - f.I * f.Cw, f.Cy - f.I * f.Ch, f.Cx + f.I * f.Cw,
                                f.Cy + f.I * f.Ch, f.W, f.H);
     }},
    {true,  // 72 Ellipse In
     [](const EllipseFrame& f) {
         const int l = Nearest(f.N / 1.5 - f.I);
         return QRegion(0, 0, f.W, f.H)
             .xored(RoundRectRegion(f.Cx - l * f.Cw, f.Cy - l * f.Ch, f.Cx + l * f.Cw,
                                    f.Cy + l * f.Ch, f.W, f.H));
     }},
    {false,  // 73 Ellipse From Left
     [](const EllipseFrame& f) {
         if (f.I * f.Cw <= f.W)
             return RoundRectRegion(-f.I * f.Cw, 0, f.I * f.Cw, f.H + 1, f.W, f.H);
         return RoundRectRegion(-f.W, 0, f.W, f.H + 1, f.Shrink(f.W), f.Shrink(f.H));
     }},
    {false,  // 74 Ellipse From Right
     [](const EllipseFrame& f) {
         if (f.I * f.Cw <= f.W)
             return RoundRectRegion(f.W - f.I * f.Cw, 0, f.W + f.I * f.Cw, f.H + 1, f.W, f.H);
         return RoundRectRegion(0, 0, 2 * f.W, f.H + 1, f.Shrink(f.W), f.Shrink(f.H));
     }},
    {false,  // 75 Ellipse From Up
     [](const EllipseFrame& f) {
         const int h1 = f.H + 1, c1 = CeilInt(double(h1) / f.N);
         if (f.I * c1 <= h1) return RoundRectRegion(0, -f.I * c1, f.W + 1, f.I * c1, f.W, h1);
         return RoundRectRegion(0, -h1, f.W + 1, h1, f.Shrink(f.W), f.Shrink(h1));
     }},
    {false,  // 76 Ellipse From Bottom: the phase follows the width, the geometry the height
     [](const EllipseFrame& f) {
         if (f.I * f.Cw <= f.W)
             return RoundRectRegion(0, f.H - std::min(f.H, f.I * f.Ch), f.W + 1, f.H + f.I * f.Ch,
                                    f.W, f.H);
         return RoundRectRegion(0, 0, f.W + 1, 2 * f.H, f.Shrink(f.W), f.Shrink(f.H));
     }},
}};

}  // namespace

void RunBoxOutEffect(EffectRun& run) {
    const int halfWidth = run.FrameWidth / 2;
    const int d = std::max(1, run.FrameWidth / run.Steps);
    run.LetGoOfOldFrame();
    // f = d, 2d, ... while f < halfWidth + d; the last box may overshoot the sides.
    RunPacedFrames(run, (halfWidth + d - 1) / d, [&](int frame) {
        run.SrcRect = run.DstRect = CentredBox(run, d * (frame + 1)).intersected(FrameRect(run));
        run.PaintNewFrame();
    });
}

void RunBoxInEffect(EffectRun& run) {
    const int halfWidth = run.FrameWidth / 2;
    const int d = std::max(1, run.FrameWidth / run.Steps);
    const QRegion frameRegion(FrameRect(run));
    RunRevealEffect(run, (halfWidth + d - 1) / d, [&](int frame) {
        return frameRegion.subtracted(QRegion(CentredBox(run, halfWidth - frame * d)));
    });
}

void RunEllipseEffect(EffectRun& run) {
    const EllipseVariant& variant = kEllipseVariants.at(run.Variant - 1);
    const int W = run.FrameWidth, H = run.FrameHeight, N = run.Steps;
    // Done after the first frame i above the bound.
    const double bound = variant.ClosesBeforeN ? N / 1.5 : 1.5 * N;
    const int frameCount = static_cast<int>(std::floor(bound)) + 2;
    EllipseFrame shape{W, H, N, W / 2, H / 2, CeilInt(double(W) / N), CeilInt(double(H) / N), 0};
    RunRevealEffect(run, frameCount, [&](int frame) {
        shape.I = frame;
        return variant.Region(shape);
    });
}

}  // namespace ss
