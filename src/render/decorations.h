// The pictures around every item: the item's mask, the logo and the background picture.
#pragma once

#include <QImage>
#include <cstdint>

#include "package/package_format.h"

namespace ss {

// Picture-background modes of PackageHeader::BackgroundPictureMode; any other value centres.
enum BackgroundPictureMode : int { kTileBackground = 0, kFitBackground = 1 };

// Mask formats of MaskRecord::MaskFormat; any other value is GIF.
enum MaskFormat : uint8_t { kBmpMask = 0, kPngMask = 1 };

// The mask bitmap made from a decoded mask picture. PNG and GIF masks are made fully
// opaque, what their own transparency covered turning black; a BMP keeps the alpha
// it is decoded with (a 32-bit one its fourth bytes).
QImage PrepareMask(const QImage& decoded, uint8_t maskFormat);

// The logo bitmap made from a decoded logo picture: opaque, except that with a
// transparentColor other than kNoColor every pixel of that colour (and whatever the
// picture leaves undrawn) becomes 0.
QImage BuildLogo(const QImage& decoded, Color transparentColor);

// Draws picture onto canvas: tiled from (0, 0), fitted (scaled, aspect kept, centred),
// or centred unscaled and fitted instead when it does not fit.
void DrawBackgroundPicture(QImage& canvas, int mode, const QImage& picture);

// No more of a background picture than a canvas of that size shows: a tile larger
// than the canvas cut to it, a picture that would be fitted scaled to its fitted size.
// Smaller pictures are returned as they are.
QImage BackgroundPictureFor(const QSize& canvas, int mode, QImage picture);

}  // namespace ss
