// The fade wipes' frames: a window through which the new picture shows and, a step
// ahead of it, a band where the new picture fades into the old across a gradient.
// Every frame is composed whole from what each line across the wipe shows.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "transitions/effect_run.h"
#include "transitions/frame_lines.h"
#include "transitions/moving_rects.h"

namespace ss {

// The side of the band where the new picture is opaque; alpha falls to 0 at the other.
enum class OpaqueEdge { Left, Right, Top, Bottom };

class FoldFade : public Fold {
public:
    // The band spans x0..x0+sizeX and y0..y0+sizeY (sizes positive).
    FoldFade(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
             const QImage& newPicture, OpaqueEdge opaqueEdge);

    // Steps the window as a Fold does; the lines its RevealRect spans then show the
    // gradient, which starts at the rectangle's left or top. Returns whether steps are left.
    bool Step(FrameLines& lines);

private:
    std::vector<uint32_t> alphaBits_;  // the gradient, per band column or row, in the alpha byte
};

// One frame of the fade wipes: the wipe's window shows the new picture, the band
// fades it in ahead, and the frame is painted whole. Returns whether the wipe has
// steps left.
bool StepFadeUnfold(EffectRun& run, Fold& wipe, FoldFade& band, FrameLines& lines);

}  // namespace ss
