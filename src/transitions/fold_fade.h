// The soft edge of the fade wipes: a fold window that carries its own band picture,
// the new picture under the window with an alpha gradient across it, blended over
// the old picture.
#pragma once

#include <QImage>
#include <vector>

#include "transitions/effect_run.h"
#include "transitions/moving_rects.h"

namespace ss {

// The side of the band where the new picture is opaque; alpha falls to 0 at the other.
enum class OpaqueEdge { Left, Right, Top, Bottom };

class FoldFade : public Fold {
public:
    // The band spans x0..x0+sizeX and y0..y0+sizeY (sizes positive).
    FoldFade(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
             const QImage& newPicture, OpaqueEdge opaqueEdge);

    // Steps the window as a Fold does; when the window shows, refills Band from the new
    // picture's RevealRect with the gradient's alpha. Returns whether steps are left.
    bool Step();

    QImage Band;  // sizeX x sizeY; the top-left RevealRect-sized part is current

private:
    const QImage& newPicture_;
    OpaqueEdge opaqueEdge_;
    std::vector<uint32_t> alphaBits_;  // the gradient, per band column or row, in the alpha byte
};

// One frame of the fade wipes: the folds as StepFolds paints them, then each band
// blended over the old picture on Scratch and painted from there. Returns whether
// any fold has steps left.
bool StepFadeUnfold(EffectRun& run, std::vector<Fold>& folds, std::vector<FoldFade>& bands);

}  // namespace ss
