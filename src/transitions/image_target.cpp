/*
 * Draws into a picture in memory, either by copying rectangles or by letting a callback compose
 * the frame in place. The two paths share holdsComposition_: a composition sets it, so that the
 * next one may leave unchanged lines alone, and a Paint clears it, since the pixels may no longer
 * match.
 */
#include "transitions/image_target.h"

#include <cstring>

#include "platform/raster.h"

namespace ss {

ImageTarget::ImageTarget(QImage surface)
    : surface_(surface.convertToFormat(QImage::Format_ARGB32)) {}

void ImageTarget::Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) {
    holdsComposition_ = false;
    if (srcRect.size() != dstRect.size() || source.format() != QImage::Format_ARGB32)
        return raster::CopyScaled(surface_, dstRect, source, srcRect);
    // Same size: a block copy, row by row, of the part both pictures hold.
    const QPoint shift = dstRect.topLeft() - srcRect.topLeft();
    // Cut in target coordinates. With a shift of 6, target column 10 reads source column 4, so the
    // source's bounds move by the shift first.
    const QRect area =
        dstRect.intersected(surface_.rect()).intersected(source.rect().translated(shift));
    if (area.isEmpty()) return;
    const size_t rowBytes = size_t(area.width()) * sizeof(raster::Pixel);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from =
            reinterpret_cast<const raster::Pixel*>(source.constScanLine(y - shift.y()));
        auto* to = reinterpret_cast<raster::Pixel*>(surface_.scanLine(y));
        std::memmove(to + area.left(), from + area.left() - shift.x(), rowBytes);
    }
}

void ImageTarget::PaintComposed(const QSize& size, const FrameComposition& compose) {
    if (surface_.size() != size) return PaintTarget::PaintComposed(size, compose);
    compose(surface_, holdsComposition_);
    holdsComposition_ = true;
}

QImage ImageTarget::Snapshot(const QSize& size) const {
    return surface_.copy(0, 0, size.width(), size.height());
}

}  // namespace ss
