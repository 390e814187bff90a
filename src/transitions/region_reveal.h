// The region layer of the shape effects: each frame shows the new picture inside a
// region on Scratch, over the old picture, and Scratch keeps what earlier frames
// revealed. Regions use integer pixel coordinates with right and bottom excluded.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <functional>

#include "transitions/effect_run.h"

namespace ss {

// The rectangle between the corners (x1, y1) and (x2, y2), given in either order, with
// each corner cut to a quarter ellipse cornerWidth wide and cornerHeight high. Corner
// sizes are limited to the rectangle's size, so corners at least as large as the
// rectangle give the inscribed ellipse.
QRegion RoundRectRegion(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);

// The ellipse inscribed in bounds.
QRegion EllipseRegion(const QRect& bounds);

QRegion TriangleRegion(QPoint p, QPoint q, QPoint r);

// Scratch as the frame being composed. NewFrame, OldFrame and Scratch are 32-bit
// bitmaps; only the part of the frame all three cover is touched.
class RevealCanvas {
public:
    // Starts Scratch as the old picture, which it takes over from OldFrame when
    // their sizes agree.
    explicit RevealCanvas(EffectRun& run);

    // Shows the new picture on Scratch wherever region lies on the frame.
    void Reveal(const QRegion& region);

    // Paints the part of Scratch that Reveal changed since the last Paint: the surface
    // shows the rest already (an empty rectangle when nothing changed).
    void Paint();

private:
    EffectRun& run_;
    QRect frame_;
    QRect changed_;
};

// Runs frameCount frames of a reveal effect: frame i shows the new picture inside
// regionOfFrame(i) as well as everything earlier frames showed, painted from Scratch.
void RunRevealEffect(EffectRun& run, int frameCount,
                     const std::function<QRegion(int frame)>& regionOfFrame);

}  // namespace ss
