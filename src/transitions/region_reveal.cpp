/*
 * Builds shape regions and reveals the new picture through them. RunRevealEffect asks for each
 * frame's region and hands a RevealCanvas only what the previous region did not cover. The canvas
 * gathers this in changed_, and Paint sends it to the run and starts afresh.
 */
#include "transitions/region_reveal.h"

#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <utility>

#include "platform/raster.h"
#include "transitions/paced_frames.h"

namespace ss {
namespace {

QRect Normalised(int x1, int y1, int x2, int y2) {
    return raster::Ltrb(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace

QRegion RoundRectRegion(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    const QRect rect = Normalised(x1, y1, x2, y2);
    if (rect.isEmpty()) return {};
    // Without a corner size in both directions there is nothing to round, so the plain rectangle
    // will do.
    if (cornerWidth <= 0 || cornerHeight <= 0) return QRegion(rect);
    QPainterPath path;
    // The path limits each radius to half the rectangle's side.
    path.addRoundedRect(QRectF(rect), cornerWidth / 2.0, cornerHeight / 2.0);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

QRegion EllipseRegion(const QRect& bounds) {
    const QRect rect = bounds.normalized();
    return rect.isEmpty() ? QRegion() : QRegion(rect, QRegion::Ellipse);
}

QRegion TriangleRegion(QPoint p, QPoint q, QPoint r) {
    return QRegion(QPolygon({p, q, r, p}), Qt::WindingFill);
}

// The initialiser needs OldFrame's size, so frame_ is worked out before the body lets that picture
// go.
RevealCanvas::RevealCanvas(EffectRun& run)
    : run_(run),
      frame_(QRect(0, 0, run.FrameWidth, run.FrameHeight)
                 .intersected(run.NewFrame.rect())
                 .intersected(run.OldFrame.rect())) {
    run_.LetGoOfOldFrame();
}

void RevealCanvas::Reveal(const QRegion& region) { changed_ |= region.intersected(frame_); }

void RevealCanvas::Paint() {
    run_.PaintNewRegion(changed_);
    changed_ = QRegion();
}

void RunRevealEffect(EffectRun& run, int frameCount,
                     const std::function<QRegion(int frame)>& regionOfFrame) {
    if (frameCount <= 0) return;
    RevealCanvas canvas(run);
    QRegion previous;  // already new on the surface, so the next frame need not copy it again
    RunPacedFrames(run, frameCount, [&](int frame) {
        QRegion region = regionOfFrame(frame);
        // Only the last region is remembered: a pixel that leaves the shape and returns later is
        // painted again, with the same new picture.
        canvas.Reveal(region.subtracted(previous));
        previous = std::move(region);
        canvas.Paint();
    });
}

}  // namespace ss
