#include "transitions/image_target.h"

#include "platform/raster.h"

namespace ss {

void ImageTarget::Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) {
    raster::CopyOpaque(surface_, dstRect, source, srcRect);
}

QImage ImageTarget::Snapshot(const QSize& size) const {
    return surface_.copy(0, 0, size.width(), size.height()).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace ss
