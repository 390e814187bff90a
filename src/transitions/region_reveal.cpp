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

// Row spans, not a painter: a clipped QPainter on a straight-alpha bitmap converts every
// pixel it touches, which is far too slow for full frames.
void CopyRegion(QImage& dst, const QImage& src, const QRegion& region) {
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const raster::Pixel* from = raster::Row(src, y) + rect.left();
            std::copy(from, from + rect.width(), raster::Row(dst, y) + rect.left());
        }
    }
}

}  // namespace

QRegion RoundRectRegion(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    const QRect rect = Normalised(x1, y1, x2, y2);
    if (rect.isEmpty()) return {};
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

RevealCanvas::RevealCanvas(EffectRun& run)
    : run_(run),
      frame_(QRect(0, 0, run.FrameWidth, run.FrameHeight)
                 .intersected(run.NewFrame.rect())
                 .intersected(run.OldFrame.rect())
                 .intersected(run.Scratch.rect())) {
    // Nothing else of the run reads the old picture: Scratch takes it over whole, so
    // the surface, which shares its pixels, is left their only other holder.
    if (run_.OldFrame.size() == run_.Scratch.size() &&
        run_.OldFrame.format() == run_.Scratch.format())
        run_.Scratch = std::move(run_.OldFrame);
    else
        CopyRegion(run_.Scratch, run_.OldFrame, QRegion(frame_));
}

void RevealCanvas::Reveal(const QRegion& region) {
    const QRegion shown = region.intersected(frame_);
    CopyRegion(run_.Scratch, run_.NewFrame, shown);
    changed_ |= shown.boundingRect();
}

void RevealCanvas::Paint() {
    // Scratch and the surface agree outside what changed since the last paint.
    run_.SrcRect = run_.DstRect = changed_;
    run_.PaintScratch();
    changed_ = QRect();
}

void RunRevealEffect(EffectRun& run, int frameCount,
                     const std::function<QRegion(int frame)>& regionOfFrame) {
    if (frameCount <= 0) return;
    RevealCanvas canvas(run);
    QRegion previous;  // already new on Scratch, so the next frame need not copy it again
    RunPacedFrames(run, frameCount, [&](int frame) {
        QRegion region = regionOfFrame(frame);
        canvas.Reveal(region.subtracted(previous));
        previous = std::move(region);
        canvas.Paint();
    });
}

}  // namespace ss
