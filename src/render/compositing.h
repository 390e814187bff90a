// Pixel work on the item's picture: its flags, its mask and its drawing into the frame.
#pragma once

#include <QImage>
#include <QRect>

namespace ss {

// Bits of ItemRecord.ImageFlags, applied in this order.
enum ImageFlag : int {
    kMirrorFlag = 1,  // each row reversed
    kFlipFlag = 2,    // row order reversed
    kGreyFlag = 4,    // 0.3 blue + 0.6 green + 0.1 red, alpha kept
};

void ApplyImageFlags(QImage& bitmap, int flags);

// Replaces the alpha of every pixel of bitmap by the blue channel of maskLayer, which
// is first stretched (nearest neighbour) to the bitmap's size. A null maskLayer
// leaves bitmap alone.
void ApplyMask(QImage& bitmap, const QImage& maskLayer);

// Draws source scaled (linear filter) into rect of frame, blended by its alpha.
// opaque makes every source pixel opaque first (source is changed). With a mask,
// the mask is stretched over rect and its blue channel becomes the picture's opacity;
// an empty (null) mask hides the picture. Nothing outside rect changes.
void CompositePicture(QImage& source, QImage& frame, const QRect& rect, bool opaque,
                      const QImage* mask);

// Blends overlay unscaled onto target at AnchorRect of their sizes.
void DrawAnchored(QImage& target, const QImage& overlay, int anchor, int marginX, int marginY);
// The same onto `part`, which holds the rectangle of a target of `targetSize` whose
// top left corner is `partAt`.
void DrawAnchored(QImage& part, const QSize& targetSize, QPoint partAt, const QImage& overlay,
                  int anchor, int marginX, int marginY);

}  // namespace ss
