// The region layer of the shape effects: each frame shows the new picture inside a
// region over the old picture, and the surface keeps what earlier frames revealed. Regions use integer pixel coordinates with right and bottom excluded.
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

// The surface as the frame being composed: it shows the old picture, and each Paint
// brings the new one in wherever Reveal asked since the last. NewFrame and OldFrame
// are 32-bit bitmaps; only the part of the frame both cover is touched.
class RevealCanvas {
public:
    // Lets go of OldFrame, which nothing of a reveal reads: the surface, which shares
    // its pixels, is then their only holder and changes them without a copy.
    explicit RevealCanvas(EffectRun& run);

    // The new picture is to show wherever region lies on the frame.
    void Reveal(const QRegion& region);

    // Paints the new picture where Reveal asked since the last Paint: the surface
    // shows the rest already (an empty region when nothing changed).
    void Paint();

private:
    EffectRun& run_;
    QRect frame_;
    QRegion changed_;
};

// Runs frameCount frames of a reveal effect: frame i shows the new picture inside
// regionOfFrame(i) as well as everything earlier frames showed.
void RunRevealEffect(EffectRun& run, int frameCount,
                     const std::function<QRegion(int frame)>& regionOfFrame);

}  // namespace ss
