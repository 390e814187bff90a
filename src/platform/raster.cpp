#include "platform/raster.h"

#include "platform/bitmap_memory.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ss::raster {
namespace {

// Bitmaps from decoders may come in any format; the pixel loops below read and
// write 0xAARRGGBB words. RGB32 stores 0xFFRRGGBB, so it reads as it is.
QImage AsArgbWords(const QImage& image) {
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

void MakeArgb(QImage& bitmap) {
    if (bitmap.format() != QImage::Format_ARGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
}

uint32_t Channel(Pixel pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// Mixes one 8-bit channel: weight/255 of the source and the rest of the destination.
uint32_t Mix(uint32_t src, uint32_t dst, uint32_t weight) {
    return (src * weight + dst * (255u - weight) + 127u) / 255u;
}

// Source over destination with straight alpha: the weight of the source is its alpha
// times the master alpha; a translucent destination keeps its share by its own alpha.
Pixel BlendPixel(Pixel src, Pixel dst, uint32_t masterAlpha) {
    const uint32_t weight = Channel(src, 24) * masterAlpha / 255u;
    if (weight == 0) return dst;
    if (weight == 255) return src;
    const uint32_t dstAlpha = Channel(dst, 24);
    if (dstAlpha == 255) {
        return 0xFF000000u | (Mix(Channel(src, 16), Channel(dst, 16), weight) << 16) |
               (Mix(Channel(src, 8), Channel(dst, 8), weight) << 8) |
               Mix(Channel(src, 0), Channel(dst, 0), weight);
    }
    const uint32_t srcShare = weight * 255u, dstShare = dstAlpha * (255u - weight);
    const uint32_t total = srcShare + dstShare;
    auto channel = [&](int shift) {
        return (Channel(src, shift) * srcShare + Channel(dst, shift) * dstShare + total / 2) /
               total;
    };
    return (((total + 127u) / 255u) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

// Fades and stretches write whole frames every few milliseconds, so the pixel
// loops below use AVX2 where present (chosen by an ifunc resolver, which runs
// before ThreadSanitizer's runtime is up: those builds keep the plain loops).
#if defined(__SANITIZE_THREAD__)
#define SS_AVX2_CLONE
#else
#define SS_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#endif

// The rows of a same-size transfer: dst's visible part of dstRect, and where each
// row starts on src. Empty when nothing of src lands on dst.
struct RowSpan {
    QRect Visible;    // on dst
    QPoint SrcStart;  // src pixel under Visible.topLeft()
};

RowSpan SameSizeSpan(const QImage& dst, const QRect& dstRect, const QImage& src,
                     const QRect& srcRect) {
    const QPoint shift = srcRect.topLeft() - dstRect.topLeft();
    const QRect visible =
        dstRect.intersected(dst.rect()).intersected(src.rect().translated(-shift));
    return {visible, visible.topLeft() + shift};
}

// The destination pixels of a stretch (nearest neighbour through the rectangles'
// scale): dst's visible part of dstRect, and the source column of each of its
// columns and source row of each of its rows, -1 where that falls off src.
struct Stretch {
    QRect Visible;
    std::vector<int> Columns;
    std::vector<int> Rows;
};

std::vector<int> StretchAxis(int from, int to, int dstStart, int dstLength, int srcStart,
                             int srcLength, int srcExtent) {
    std::vector<int> sources(static_cast<size_t>(to - from + 1));
    for (int at = from; at <= to; ++at) {
        const int64_t source = srcStart + int64_t(at - dstStart) * srcLength / dstLength;
        sources[at - from] = (source >= 0 && source < srcExtent) ? static_cast<int>(source) : -1;
    }
    return sources;
}

// Calls rowFn(srcRow, dstRow, sourceRow) for each visible row of the stretch that
// maps onto src; dstRow starts at the visible part's left edge.
template <typename RowFn>
void ForStretchedRows(const Stretch& stretch, const QImage& src, QImage& dst, RowFn rowFn) {
    for (int y = stretch.Visible.top(); y <= stretch.Visible.bottom(); ++y) {
        const int sourceRow = stretch.Rows[y - stretch.Visible.top()];
        if (sourceRow >= 0)
            rowFn(Row(src, sourceRow), Row(dst, y) + stretch.Visible.left(), sourceRow);
    }
}

// Walks every destination pixel of dstRect that lies on dst and whose source
// pixel lies on src. combineRow(srcRow, dstRow, count) handles runs of equal
// scale, which are most transfers; stretchRows(src, dst, stretch) the rest.
template <typename CombineRow, typename StretchRows>
void Transfer(QImage& dst, const QRect& dstRect, const QImage& srcImage, const QRect& srcRect,
              CombineRow combineRow, StretchRows stretchRows) {
    if (dstRect.isEmpty() || srcRect.isEmpty() || dst.isNull() || srcImage.isNull()) return;
    const QRect visible = dstRect.intersected(dst.rect());
    if (visible.isEmpty()) return;
    MakeArgb(dst);
    // A copy within one bitmap must read the pixels as they were before the copy.
    const QImage src = (&srcImage == &dst) ? srcImage.copy() : AsArgbWords(srcImage);

    if (dstRect.size() == srcRect.size()) {
        const RowSpan span = SameSizeSpan(dst, dstRect, src, srcRect);
        for (int row = 0; row < span.Visible.height(); ++row)
            combineRow(Row(src, span.SrcStart.y() + row) + span.SrcStart.x(),
                       Row(dst, span.Visible.top() + row) + span.Visible.left(),
                       span.Visible.width());
        return;
    }
    stretchRows(
        src, dst,
        Stretch{visible,
                StretchAxis(visible.left(), visible.right(), dstRect.left(), dstRect.width(),
                            srcRect.left(), srcRect.width(), src.width()),
                StretchAxis(visible.top(), visible.bottom(), dstRect.top(), dstRect.height(),
                            srcRect.top(), srcRect.height(), src.height())});
}

// Sets count pixels to one value, eight at a time.
SS_AVX2_CLONE void FillRow(Pixel* row, int count, Pixel pixel) {
    using Words = uint32_t __attribute__((vector_size(32)));
    constexpr int kLanes = int(sizeof(Words) / sizeof(Pixel));
    const Words words = Words{} + pixel;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) std::memcpy(row + i, &words, sizeof words);
    for (; i < count; ++i) row[i] = pixel;
}

// A stretched copy spends its time on the stores, not on looking pixels up: a row
// that repeats the source row of the one before is copied from it, and a source
// one column wide fills each row.
void CopyStretched(const QImage& src, QImage& dst, const Stretch& stretch) {
    const std::vector<int>& columns = stretch.Columns;
    const int count = stretch.Visible.width();
    // Source columns only grow along a row, so its ends tell whether all lie on src.
    const bool rowOnSrc = columns.front() >= 0 && columns.back() >= 0;
    const bool oneColumn = rowOnSrc && columns.front() == columns.back();
    const Pixel* lastRow = nullptr;
    int lastSourceRow = -1;
    ForStretchedRows(stretch, src, dst, [&](const Pixel* from, Pixel* to, int sourceRow) {
        if (rowOnSrc && sourceRow == lastSourceRow) {
            std::copy_n(lastRow, count, to);
        } else if (oneColumn) {
            FillRow(to, count, from[columns.front()]);
        } else if (rowOnSrc) {
            for (int i = 0; i < count; ++i) to[i] = from[columns[i]];
        } else {
            for (int i = 0; i < count; ++i)
                if (columns[i] >= 0) to[i] = from[columns[i]];
        }
        lastRow = to;
        lastSourceRow = sourceRow;
    });
}

// Whether every pixel of the run is opaque: its words ANDed together, eight at a time.
SS_AVX2_CLONE bool AllOpaque(const Pixel* row, int count) {
    using Words = uint32_t __attribute__((vector_size(32)));
    constexpr int kLanes = int(sizeof(Words) / sizeof(Pixel));
    Words all = ~Words{};
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Words words;
        std::memcpy(&words, row + i, sizeof words);
        all &= words;
    }
    Pixel rest = 0xFFFFFFFFu;
    for (; i < count; ++i) rest &= row[i];
    for (int lane = 0; lane < kLanes; ++lane) rest &= all[lane];
    return (rest >> 24) == 0xFFu;
}

// The weighted mean of two opaque runs, byte by byte (alpha comes out 255), 32
// channels at a time in 16-bit lanes: 255 * 255 + 128 + 255 stays below 65536.
SS_AVX2_CLONE void MixOpaqueRow(const Pixel* over, const Pixel* under, Pixel* out, int count,
                                uint16_t weight) {
    using Bytes = uint8_t __attribute__((vector_size(32)));
    using Lanes = uint16_t __attribute__((vector_size(64)));
    const auto* s = reinterpret_cast<const uint8_t*>(over);
    const auto* u = reinterpret_cast<const uint8_t*>(under);
    auto* d = reinterpret_cast<uint8_t*>(out);
    const auto keep = static_cast<uint16_t>(255u - weight);
    const int bytes = count * 4;
    int i = 0;
    for (; i + int(sizeof(Bytes)) <= bytes; i += int(sizeof(Bytes))) {
        Bytes sv, uv;
        std::memcpy(&sv, s + i, sizeof sv);
        std::memcpy(&uv, u + i, sizeof uv);
        Lanes t = __builtin_convertvector(sv, Lanes) * weight +
                  __builtin_convertvector(uv, Lanes) * keep + 128;
        t = (t + (t >> 8)) >> 8;  // t / 255, rounded
        const Bytes result = __builtin_convertvector(t, Bytes);
        std::memcpy(d + i, &result, sizeof result);
    }
    for (; i < bytes; ++i) {
        const auto t = static_cast<uint16_t>(s[i] * weight + u[i] * keep + 128u);
        d[i] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
    }
}

// Rows of dst become `over` blended onto the rows underRow gives, over the part of
// dst that over and `limit` cover, in bands on both cores.
template <typename UnderRow>
void BlendOntoRows(QImage& dst, const QImage& overImage, QSize limit, int masterAlpha,
                   UnderRow underRow) {
    if (dst.isNull()) return;
    MakeArgb(dst);
    const QImage over = AsArgbWords(overImage);
    limit = limit.boundedTo(dst.size()).boundedTo(over.size());
    const int width = limit.width();
    const auto master = static_cast<uint32_t>(std::clamp(masterAlpha, 0, 255));
    // Row addresses are taken here: QImage's own accessors are not for two threads.
    uchar* const bits = dst.bits();
    const qsizetype stride = dst.bytesPerLine();
    ForRowBands(limit.height(), width, [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y) {
            auto* out = reinterpret_cast<Pixel*>(bits + y * stride);
            const Pixel* under = underRow(y);
            if (master == 0) {
                if (under != out) std::copy_n(under, width, out);
            } else {
                BlendRow(Row(over, y), under, out, width, master);
            }
        }
    });
}

// over, each pixel weighted by its own alpha, onto an opaque run: what BlendPixel
// gives there at master alpha 255, eight pixels at a time, each channel weighted by
// its pixel's alpha; alpha comes out 255.
SS_AVX2_CLONE void MixOntoOpaqueRow(const Pixel* over, const Pixel* under, Pixel* out, int count) {
    using Words = uint32_t __attribute__((vector_size(32)));
    using Bytes = uint8_t __attribute__((vector_size(32)));
    using Lanes = uint16_t __attribute__((vector_size(64)));
    constexpr int kPixels = int(sizeof(Words) / sizeof(Pixel));
    int i = 0;
    for (; i + kPixels <= count; i += kPixels) {
        Words words;
        Bytes sv, uv, alphas;
        std::memcpy(&words, over + i, sizeof words);
        std::memcpy(&sv, over + i, sizeof sv);
        std::memcpy(&uv, under + i, sizeof uv);
        words = (words >> 24) * 0x01010101u;  // each alpha in its pixel's four bytes
        std::memcpy(&alphas, &words, sizeof alphas);
        const Lanes weight = __builtin_convertvector(alphas, Lanes);
        Lanes t = __builtin_convertvector(sv, Lanes) * weight +
                  __builtin_convertvector(uv, Lanes) * (255 - weight) + 128;
        t = (t + (t >> 8)) >> 8;  // t / 255, rounded
        const Bytes mixed = __builtin_convertvector(t, Bytes);
        std::memcpy(&words, &mixed, sizeof words);
        words |= 0xFF000000u;
        std::memcpy(out + i, &words, sizeof words);
    }
    for (; i < count; ++i) out[i] = BlendPixel(over[i], under[i], 255);
}

}  // namespace

// The row goes in runs that stay in the first-level cache from the opacity check to
// the mix. A run goes pixel by pixel only where under is translucent, or over is and a
// master alpha weighs it too.
void BlendRow(const Pixel* over, const Pixel* under, Pixel* out, int count, uint32_t masterAlpha) {
    constexpr int kRunPixels = 1024;
    for (int start = 0; start < count; start += kRunPixels) {
        const int n = std::min(kRunPixels, count - start);
        const Pixel* o = over + start;
        const Pixel* u = under + start;
        Pixel* d = out + start;
        if (AllOpaque(u, n)) {
            if (AllOpaque(o, n)) {
                MixOpaqueRow(o, u, d, n, static_cast<uint16_t>(masterAlpha));
                continue;
            }
            if (masterAlpha == 255) {
                MixOntoOpaqueRow(o, u, d, n);
                continue;
            }
        }
        for (int i = 0; i < n; ++i) d[i] = BlendPixel(o[i], u[i], masterAlpha);
    }
}

// The caller's thread would otherwise leave the other core idle while a frame is due.
void ForRowBands(int height, int width, const std::function<void(int top, int bottom)>& rows) {
    constexpr int64_t kSplitPixels = 512 * 1024;
    if (int64_t(width) * height < kSplitPixels) return rows(0, height);
    const int middle = height / 2;
    std::thread upper;
    try {
        upper = std::thread(rows, 0, middle);
    } catch (const std::system_error&) {
        return rows(0, height);  // no thread to be had: all on this one
    }
    rows(middle, height);
    upper.join();
}

QImage NewBitmap(int width, int height) { return AllocateZeroedBitmap(width, height); }

QImage CopyBitmap(const QImage& source) {
    QImage copy = NewBitmap(source.width(), source.height());
    CopyScaled(copy, copy.rect(), source, source.rect());
    return copy;
}

Pixel ColorToPixel(int32_t color) {
    const auto value = static_cast<uint32_t>(color);
    const uint32_t red = value & 0xFFu, green = (value >> 8) & 0xFFu, blue = (value >> 16) & 0xFFu;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

void Clear(QImage& bitmap, Pixel pixel) {
    if (bitmap.isNull()) return;
    MakeArgb(bitmap);
    bitmap.fill(pixel);
}

void SetOpaque(QImage& bitmap) {
    if (bitmap.isNull() || bitmap.format() == QImage::Format_RGB32) return;
    MakeArgb(bitmap);
    // Rows that are opaque already are only read: a picture shared with others
    // stays shared when nothing in it changes.
    for (int y = 0; y < bitmap.height(); ++y) {
        if (AllOpaque(Row(std::as_const(bitmap), y), bitmap.width())) continue;
        Pixel* row = Row(bitmap, y);
        for (int x = 0; x < bitmap.width(); ++x) row[x] |= 0xFF000000u;
    }
}

void CopyScaled(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect) {
    Transfer(
        dst, dstRect, src, srcRect,
        [](const Pixel* s, Pixel* d, int count) { std::copy_n(s, count, d); }, CopyStretched);
}

void Blend(QImage& dst, const QRect& dstRect, const QImage& src, const QRect& srcRect,
           int masterAlpha) {
    const auto master = static_cast<uint32_t>(std::clamp(masterAlpha, 0, 255));
    if (master == 0) return;
    Transfer(
        dst, dstRect, src, srcRect,
        [master](const Pixel* s, Pixel* d, int count) { BlendRow(s, d, d, count, master); },
        [master](const QImage& src, QImage& to, const Stretch& stretch) {
            ForStretchedRows(stretch, src, to, [&](const Pixel* from, Pixel* row, int) {
                for (size_t i = 0; i < stretch.Columns.size(); ++i)
                    if (stretch.Columns[i] >= 0)
                        row[i] = BlendPixel(from[stretch.Columns[i]], row[i], master);
            });
        });
}

void BlendOnto(QImage& dst, const QImage& underImage, const QImage& over, int masterAlpha) {
    const QImage under = AsArgbWords(underImage);
    BlendOntoRows(dst, over, under.size(), masterAlpha, [&](int y) { return Row(under, y); });
}

void BlendOnto(QImage& dst, Pixel under, const QImage& over, int masterAlpha) {
    // One row of the colour for every row: it stays in the cache, where filling each
    // row of dst first would cost a pass of its own.
    const std::vector<Pixel> row(static_cast<size_t>(std::max(dst.width(), 0)), under);
    BlendOntoRows(dst, over, dst.size(), masterAlpha, [&](int) { return row.data(); });
}

QImage StretchLinear(const QImage& src, const QSize& size) {
    if (src.isNull() || size.isEmpty()) return NewBitmap(size.width(), size.height());
    return src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace ss::raster
