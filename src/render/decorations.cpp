/*
 * Prepares masks, logos and background pictures, and paints the backgrounds. Masks and logos are
 * first flattened over a ground colour, so that the decoded picture's own transparency is settled
 * before a new one is derived from the result. Backgrounds are tiled, fitted or centred, and one
 * too large for the canvas can be scaled down beforehand with the same FitRect that the fitted
 * drawing uses.
 */
#include "render/decorations.h"

#include <utility>

#include "platform/raster.h"
#include "render/compositing.h"
#include "render/geometry.h"
#include "render/system_colors.h"

namespace ss {
namespace {

// The picture over a bitmap of its own size cleared to ground, by its own transparency.
QImage OverGround(const QImage& picture, raster::Pixel ground) {
    QImage bitmap = raster::NewBitmap(picture.width(), picture.height());
    raster::Clear(bitmap, ground);
    raster::Blend(bitmap, bitmap.rect(), picture, picture.rect());
    return bitmap;
}

void DrawUnscaled(QImage& canvas, const QImage& picture, int x, int y) {
    raster::Blend(canvas, QRect(QPoint(x, y), picture.size()), picture, picture.rect());
}

void DrawFitted(QImage& canvas, const QImage& picture) {
    const QRect r = FitRect(canvas.width(), canvas.height(), picture.width(), picture.height());
    if (r.isEmpty()) return;
    // What the picture's transparency leaves is drawn black, like the rest, opaquely.
    QImage own = picture.hasAlphaChannel() ? OverGround(picture, 0) : picture;
    // CompositePicture changes its source when told to make it opaque, so it gets the local image
    // and not the caller's const one.
    CompositePicture(own, canvas, r, true, nullptr);
}

}  // namespace

// See-through places of the mask turn black, and as CompositePicture takes a mask's blue channel
// as opacity, they hide the picture. A kBmpMask mask is returned as decoded.
QImage PrepareMask(const QImage& decoded, uint8_t maskFormat) {
    if (decoded.isNull() || maskFormat == kBmpMask) return decoded;
    QImage mask = OverGround(decoded, 0);
    raster::SetOpaque(mask);
    return std::move(mask).convertToFormat(QImage::Format_RGB32);  // the same words, known opaque
}

QImage BuildLogo(const QImage& decoded, Color transparentColor) {
    if (decoded.isNull()) return QImage();
    const raster::Pixel transparent = raster::ColorToPixel(ResolveColor(transparentColor));
    // See-through pixels take on the transparent colour here, so the loop below clears them too.
    QImage logo = OverGround(decoded, transparent);
    raster::SetOpaque(logo);
    // With no colour to clear, the logo stays opaque throughout.
    if (transparentColor == kNoColor) return logo;
    for (int y = 0; y < logo.height(); ++y) {
        raster::Pixel* row = raster::Row(logo, y);
        for (int x = 0; x < logo.width(); ++x)
            if (row[x] == transparent) row[x] = 0;
    }
    return logo;
}

void DrawBackgroundPicture(QImage& canvas, int mode, const QImage& picture) {
    if (canvas.isNull() || picture.isNull()) return;
    const int w = canvas.width(), h = canvas.height();
    const int pw = picture.width(), ph = picture.height();
    if (mode == kTileBackground) {
        for (int y = 0; y < h; y += ph)
            for (int x = 0; x < w; x += pw) DrawUnscaled(canvas, picture, x, y);
    } else if (mode == kFitBackground) {
        DrawFitted(canvas, picture);
    } else {
        // An 800 x 600 picture on a 1920 x 1080 canvas lands at (560, 240). A negative offset
        // means that the picture overhangs the canvas, and it is fitted instead.
        const int x = (w - pw) / 2, y = (h - ph) / 2;
        if (x >= 0 && y >= 0)
            DrawUnscaled(canvas, picture, x, y);
        else
            DrawFitted(canvas, picture);
    }
}

QImage BackgroundPictureFor(const QSize& canvas, int mode, QImage picture) {
    if (picture.isNull() || canvas.isEmpty() ||
        (picture.width() <= canvas.width() && picture.height() <= canvas.height()))
        return picture;
    if (mode == kTileBackground) return picture.copy(QRect(QPoint(), canvas));
    const QRect r = FitRect(canvas.width(), canvas.height(), picture.width(), picture.height());
    // FitRect has already settled both sides, so Qt must take them as they are and not work out a
    // ratio again.
    return picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace ss
