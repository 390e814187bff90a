// The 32-bit bitmap layer shared by the renderer and the transition engine.
// A bitmap is a QImage in Format_ARGB32: one 32-bit word per pixel, 0xAARRGGBB as a
// number (blue, green, red, alpha from the low byte up). Alpha is straight, not
// premultiplied. Format_RGB32 (the same words, alpha always 255) is accepted wherever
// a bitmap is read, and as an opaque bitmap by SetOpaque; other formats are converted.
// Only what QImage/QPainter have no direct call for lives here.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>

namespace ss::raster {

using Pixel = uint32_t;

// A rectangle given as (Left, Top, Right, Bottom) with Right and Bottom exclusive,
// the way the geometry is written; QRect's own right()/bottom() are inclusive.
inline QRect Ltrb(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// A new bitmap of the given size, every pixel 0 (transparent black); a null
// image when either side is not positive.
QImage NewBitmap(int width, int height);

// A Format_ARGB32 copy of source in memory of NewBitmap's kind (QImage::copy
// would take plain heap memory).
QImage CopyBitmap(const QImage& source);

// Row y of a Format_ARGB32 bitmap as pixel words; y must lie on the bitmap.
inline Pixel* Row(QImage& bitmap, int y) { return reinterpret_cast<Pixel*>(bitmap.scanLine(y)); }
inline const Pixel* Row(const QImage& bitmap, int y) {
    return reinterpret_cast<const Pixel*>(bitmap.constScanLine(y));
}

// A colour as the package and the settings store it (24 bits, red in the low byte)
// as an opaque pixel.
Pixel ColorToPixel(int32_t color);

void Clear(QImage& bitmap, Pixel pixel);

// Sets the alpha of every pixel to 255 (nothing to do for an RGB32 bitmap, and
// nothing written, so nothing detached, where every pixel is opaque already).
void SetOpaque(QImage& bitmap);

// Copies srcRect of src onto dstRect of dst, replacing the pixels. When the two
// rectangles differ in size the source is stretched by nearest neighbour:
// destination pixel x takes source pixel srcLeft + (x - dstLeft) * srcWidth div dstWidth
// (rows alike). Destination pixels off dst or mapped off src are left alone, so
// nothing outside either bitmap is read or written. dst may be src itself.
void CopyScaled(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect);

// As CopyScaled, but source over destination: each source pixel is weighted by its
// own alpha times masterAlpha/255 and the destination keeps the rest. Over a
// translucent destination the colours mix by both alphas (straight alpha).
void Blend(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect,
           int masterAlpha = 255);

// The whole of dst becomes `over` blended onto `under` with masterAlpha: what
// CopyScaled of under and then Blend of over give, in one pass over the pixels and,
// for large pictures, on two threads. Only the part of dst that all the pictures
// cover is written; under is a picture or a plain pixel.
void BlendOnto(QImage& dst, const QImage& under, const QImage& over, int masterAlpha);
void BlendOnto(QImage& dst, Pixel under, const QImage& over, int masterAlpha);

// count pixels of over blended onto under into out, which may be under itself: what
// Blend does to one row, with masterAlpha from 0 to 255.
void BlendRow(const Pixel* over, const Pixel* under, Pixel* out, int count, uint32_t masterAlpha);

// Calls rows(top, bottom) for bands that together cover rows 0..height of a picture
// of the given width. A large picture is split in two and its upper half worked on
// by a second thread, so rows must touch only their own rows' pixels (through row
// addresses taken beforehand: QImage's accessors are not for two threads).
void ForRowBands(int height, int width, const std::function<void(int top, int bottom)>& rows);

// A linearly filtered copy of src at the given size.
QImage StretchLinear(const QImage& src, const QSize& size);

}  // namespace ss::raster
