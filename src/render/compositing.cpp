#include "render/compositing.h"

#include <utility>

#include "platform/raster.h"
#include "render/geometry.h"

namespace ss {
namespace {

using raster::Pixel;
using raster::Row;

// Exact 0.3 b + 0.6 g + 0.1 r, rounded to nearest with ties to even.
uint32_t GreyLevel(Pixel pixel) {
    const uint32_t tenfold =
        3 * (pixel & 0xFFu) + 6 * ((pixel >> 8) & 0xFFu) + ((pixel >> 16) & 0xFFu);
    uint32_t grey = tenfold / 10;
    const uint32_t rest = tenfold % 10;
    if (rest > 5 || (rest == 5 && grey % 2 != 0)) ++grey;
    return grey;
}

void Greyscale(QImage& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        Pixel* row = Row(bitmap, y);
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint32_t g = GreyLevel(row[x]);
            row[x] = (row[x] & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
    }
}

// The picture as it lies in rect, scaled when the sizes differ. An opaque ARGB32
// picture is scaled through an RGB32 view of its pixels: the same words, but Qt's
// filter then needs no premultiplication, which dominates the cost on large pictures.
QImage ScaledToRect(const QImage& source, const QSize& size, bool opaque) {
    if (source.size() == size) return source;
    if (opaque && source.format() == QImage::Format_ARGB32) {
        const QImage view(source.constBits(), source.width(), source.height(),
                          source.bytesPerLine(), QImage::Format_RGB32);
        return raster::StretchLinear(view, size);
    }
    return raster::StretchLinear(source, size);
}

QImage Cropped(QImage image, const QRect& part) {
    return part == image.rect() ? image : image.copy(part);
}

// The mask stretched over the picture's rectangle, cut to its visible part. Where
// the mask is translucent the black ground below it shows through.
QImage MaskLayer(const QImage& mask, const QSize& size, const QRect& part) {
    QImage scaled = raster::StretchLinear(mask, size);
    if (!mask.hasAlphaChannel()) return Cropped(std::move(scaled), part);
    QImage layer = raster::NewBitmap(part.width(), part.height());
    raster::Clear(layer, 0xFF000000u);
    raster::Blend(layer, layer.rect(), scaled, part);
    return layer;
}

}  // namespace

void ApplyImageFlags(QImage& bitmap, int flags) {
    if (bitmap.isNull()) return;
    const bool mirror = flags & kMirrorFlag, flip = flags & kFlipFlag;
    if (mirror || flip) bitmap.mirror(mirror, flip);
    if (flags & kGreyFlag) Greyscale(bitmap);
}

void ApplyMask(QImage& bitmap, const QImage& maskLayer) {
    if (maskLayer.isNull() || bitmap.isNull()) return;
    QImage stretched = maskLayer;
    if (maskLayer.size() != bitmap.size()) {
        stretched = raster::NewBitmap(bitmap.width(), bitmap.height());
        raster::CopyScaled(stretched, stretched.rect(), maskLayer, maskLayer.rect());
    } else if (maskLayer.format() != QImage::Format_ARGB32 &&
               maskLayer.format() != QImage::Format_RGB32) {
        stretched = maskLayer.convertToFormat(QImage::Format_ARGB32);
    }
    if (bitmap.format() != QImage::Format_ARGB32)
        bitmap = std::move(bitmap).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        Pixel* row = Row(bitmap, y);
        const Pixel* maskRow = Row(std::as_const(stretched), y);
        for (int x = 0; x < bitmap.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | ((maskRow[x] & 0xFFu) << 24);
    }
}

// Only the part of rect on the frame is worked on: outside it the picture's layer
// would be transparent (and the mask layer black), so nothing there changes.
void CompositePicture(QImage& source, QImage& frame, const QRect& rect, bool opaque,
                      const QImage* mask) {
    const QRect visible = rect.intersected(frame.rect());
    if (visible.isEmpty() || source.isNull()) return;
    if (opaque) raster::SetOpaque(source);
    if (mask && mask->isNull()) return;

    QImage scaled = ScaledToRect(source, rect.size(), opaque);
    const QRect part = visible.translated(-rect.topLeft());
    if (!mask) {
        raster::Blend(frame, visible, scaled, part);
        return;
    }
    QImage layer = Cropped(std::move(scaled), part);
    ApplyMask(layer, MaskLayer(*mask, rect.size(), part));
    raster::Blend(frame, visible, layer, layer.rect());
}

void DrawAnchored(QImage& target, const QImage& overlay, int anchor, int marginX, int marginY) {
    DrawAnchored(target, target.size(), QPoint(), overlay, anchor, marginX, marginY);
}

void DrawAnchored(QImage& part, const QSize& targetSize, QPoint partAt, const QImage& overlay,
                  int anchor, int marginX, int marginY) {
    if (overlay.isNull()) return;
    const QRect at = AnchorRect(targetSize.width(), targetSize.height(), overlay.width(),
                                overlay.height(), anchor, marginX, marginY);
    raster::Blend(part, at.translated(-partAt), overlay, overlay.rect());
}

}  // namespace ss
