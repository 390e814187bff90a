#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ss::raster {
namespace {

constexpr Pixel kRed = 0xFFFF0000u;
constexpr Pixel kBlue = 0xFF0000FFu;
constexpr Pixel kGrey = 0xFF808080u;

// A width x 1 bitmap whose pixel x is 0xFF000000 + x + 1, so every source pixel is distinct.
QImage NumberedRow(int width, int height = 1) {
    QImage image = NewBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Row(image, y)[x] = 0xFF000000u + y * 100 + x + 1;
    return image;
}

std::vector<Pixel> RowPixels(const QImage& image, int y = 0) {
    return std::vector<Pixel>(Row(image, y), Row(image, y) + image.width());
}

TEST(Raster, NewBitmapIsTransparentArgb) {
    const QImage bitmap = NewBitmap(3, 2);
    ASSERT_EQ(bitmap.format(), QImage::Format_ARGB32);
    EXPECT_EQ(bitmap.size(), QSize(3, 2));
    EXPECT_EQ(RowPixels(bitmap, 1), std::vector<Pixel>(3, 0u));
    EXPECT_TRUE(NewBitmap(0, 5).isNull());
}

// Screen-sized bitmaps live in memory of their own; they must behave as any QImage:
// zeroed, writable, and detached from their copies on write.
TEST(Raster, LargeBitmapsAreZeroedAndCopyOnWrite) {
    QImage big = NewBitmap(1024, 1030);
    ASSERT_EQ(big.format(), QImage::Format_ARGB32);
    QImage zero(big.size(), QImage::Format_ARGB32);
    zero.fill(0u);
    EXPECT_EQ(big, zero);
    const QImage shared = big;
    Row(big, 500)[7] = kRed;
    EXPECT_EQ(Row(shared, 500)[7], 0u);
    const QImage copy = CopyBitmap(big);
    big = QImage();
    EXPECT_EQ(Row(copy, 500)[7], kRed);
}

TEST(Raster, ColorBecomesOpaquePixelWithRedInTheLowByte) {
    struct Case {
        int32_t color;
        Pixel pixel;
    };
    const Case cases[] = {
        {0x0000FF, 0xFFFF0000u}, {0x00FF00, 0xFF00FF00u}, {0xFF0000, 0xFF0000FFu},
        {0x123456, 0xFF563412u}, {0x000000, 0xFF000000u},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorToPixel(c.color), c.pixel) << std::hex << c.color;
}

TEST(Raster, ClearAndSetOpaque) {
    QImage bitmap = NewBitmap(2, 2);
    Clear(bitmap, 0x00123456u);
    EXPECT_EQ(bitmap.pixel(1, 1), 0x00123456u);
    SetOpaque(bitmap);
    EXPECT_EQ(RowPixels(bitmap, 0), std::vector<Pixel>(2, 0xFF123456u));
}

TEST(Raster, CopyScaledClipsBothBitmapsAndLeavesTheRestAlone) {
    const QImage src = NumberedRow(3);
    QImage dst = NewBitmap(4, 1);
    Clear(dst, kGrey);
    // Destination starts left of the bitmap and the source runs past its right edge.
    CopyScaled(dst, Ltrb(-1, 0, 4, 1), src, Ltrb(0, 0, 5, 1));
    EXPECT_EQ(RowPixels(dst), (std::vector<Pixel>{0xFF000002u, 0xFF000003u, kGrey, kGrey}));

    QImage untouched = NewBitmap(2, 2);
    CopyScaled(untouched, Ltrb(5, 5, 7, 7), src, Ltrb(0, 0, 2, 1));
    CopyScaled(untouched, Ltrb(0, 0, 2, 2), src, Ltrb(0, 0, 0, 1));
    EXPECT_EQ(RowPixels(untouched), std::vector<Pixel>(2, 0u));
}

TEST(Raster, CopyScaledStretchesByNearestNeighbour) {
    struct Case {
        int srcWidth;
        int dstWidth;
        std::vector<Pixel> expected;
    };
    const Case cases[] = {
        {2, 5, {0xFF000001u, 0xFF000001u, 0xFF000001u, 0xFF000002u, 0xFF000002u}},
        {4, 2, {0xFF000001u, 0xFF000003u}},
        {3, 3, {0xFF000001u, 0xFF000002u, 0xFF000003u}},
    };
    for (const Case& c : cases) {
        QImage dst = NewBitmap(c.dstWidth, 1);
        CopyScaled(dst, dst.rect(), NumberedRow(c.srcWidth), Ltrb(0, 0, c.srcWidth, 1));
        EXPECT_EQ(RowPixels(dst), c.expected) << c.srcWidth << " -> " << c.dstWidth;
    }
    QImage tall = NewBitmap(1, 4);
    CopyScaled(tall, tall.rect(), NumberedRow(1, 2), Ltrb(0, 0, 1, 2));
    EXPECT_EQ(tall.pixel(0, 1), 0xFF000001u);
    EXPECT_EQ(tall.pixel(0, 2), 0xFF000065u);
}

// Stretches of two dimensions against the mapping written out pixel by pixel: single
// source columns and rows, magnification and shrinking, and source rectangles partly
// off the source, over a destination whose every pixel differs, so a pixel written
// that should have been left alone shows.
TEST(Raster, CopyScaledOfEveryShapeMatchesTheNearestNeighbourMapping) {
    struct Case {
        QRect dstRect;
        QRect srcRect;
    };
    const Case cases[] = {
        {Ltrb(3, 2, 40, 30), Ltrb(4, 0, 5, 7)},      // one column across
        {Ltrb(0, 5, 40, 30), Ltrb(0, 3, 9, 4)},      // one row down, widened
        {Ltrb(0, 0, 9, 30), Ltrb(0, 3, 9, 4)},       // one row down, same width
        {Ltrb(-5, -3, 37, 33), Ltrb(-2, -1, 9, 7)},  // magnified, off src left and top
        {Ltrb(0, 0, 40, 30), Ltrb(5, 0, 12, 9)},     // off src right and bottom
        {Ltrb(1, 1, 4, 3), Ltrb(0, 0, 9, 7)},        // shrunk
        {Ltrb(0, 0, 3, 30), Ltrb(2, 0, 11, 2)},      // narrowed and stretched down
        {Ltrb(2, 2, 20, 20), Ltrb(-3, 1, -2, 5)},    // one column, off src: nothing
    };
    const QImage src = NumberedRow(9, 7);
    for (const Case& c : cases) {
        QImage dst = NumberedRow(40, 30);
        for (int y = 0; y < dst.height(); ++y)
            for (int x = 0; x < dst.width(); ++x) Row(dst, y)[x] ^= 0x00800000u;
        QImage expected = dst.copy();
        const QRect& d = c.dstRect;
        const QRect& s = c.srcRect;
        for (int y = std::max(d.top(), 0); y <= std::min(d.bottom(), dst.height() - 1); ++y)
            for (int x = std::max(d.left(), 0); x <= std::min(d.right(), dst.width() - 1); ++x) {
                const int sx = s.left() + (x - d.left()) * s.width() / d.width();
                const int sy = s.top() + (y - d.top()) * s.height() / d.height();
                if (src.rect().contains(sx, sy)) Row(expected, y)[x] = Row(src, sy)[sx];
            }
        CopyScaled(dst, d, src, s);
        EXPECT_EQ(dst, expected) << "dst " << d.x() << "," << d.y() << " " << d.width() << "x"
                                 << d.height() << " src " << s.x() << "," << s.y() << " "
                                 << s.width() << "x" << s.height();
    }
}

TEST(Raster, CopyWithinOneBitmapReadsTheOriginalPixels) {
    QImage bitmap = NumberedRow(4);
    CopyScaled(bitmap, Ltrb(1, 0, 4, 1), bitmap, Ltrb(0, 0, 3, 1));
    EXPECT_EQ(RowPixels(bitmap),
              (std::vector<Pixel>{0xFF000001u, 0xFF000001u, 0xFF000002u, 0xFF000003u}));
}

TEST(Raster, CopyReadsSourcesOfOtherFormats) {
    QImage rgb(1, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(10, 20, 30));
    QImage dst = NewBitmap(1, 1);
    CopyScaled(dst, dst.rect(), rgb, rgb.rect());
    EXPECT_EQ(dst.pixel(0, 0), 0xFF0A141Eu);
}

TEST(Raster, BlendWeighsSourceAlphaTimesMasterAlpha) {
    struct Case {
        Pixel src;
        int master;
        Pixel expected;
    };
    const Case cases[] = {
        {kRed, 255, kRed},
        {kRed, 0, kBlue},
        {0x00FF0000u, 255, kBlue},
        {kRed, 51, 0xFF3300CCu},          // 20 % red over blue
        {0x80FF0000u, 255, 0xFF80007Fu},  // half by pixel alpha
        {0x80FF0000u, 128, 0xFF4000BFu},  // 128 * 128 / 255 = 64
        {kRed, 999, kRed},                // master alpha is clamped
    };
    for (const Case& c : cases) {
        QImage dst = NewBitmap(1, 1);
        Clear(dst, kBlue);
        QImage src = NewBitmap(1, 1);
        Clear(src, c.src);
        Blend(dst, dst.rect(), src, src.rect(), c.master);
        EXPECT_EQ(dst.pixel(0, 0), c.expected)
            << std::hex << c.src << " master " << std::dec << c.master;
    }
}

// Opaque rows take a vectorised path in runs of several pixels with a scalar tail:
// a row long enough for both must match the per-channel rounded mean everywhere.
TEST(Raster, BlendOfWideOpaqueRowsMatchesTheRoundedMeanOfEveryChannel) {
    constexpr int kWidth = 53;
    QImage src = NewBitmap(kWidth, 2), dst = NewBitmap(kWidth, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Row(src, y)[x] =
                0xFF000000u | ((x * 97 + y * 31) % 256) << 16 | (x * 5 % 256) << 8 | (255 - x);
            Row(dst, y)[x] =
                0xFF000000u | (x * 13 % 256) << 16 | ((x * 211 + 7) % 256) << 8 | (x * 3);
        }
    for (const int master : {1, 2, 127, 128, 200, 254}) {
        QImage mixed = dst.copy();
        Blend(mixed, mixed.rect(), src, src.rect(), master);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Pixel s = Row(src, y)[x], d = Row(dst, y)[x];
                Pixel expected = 0xFF000000u;
                for (int shift : {0, 8, 16}) {
                    const uint32_t a = (s >> shift) & 0xFF, b = (d >> shift) & 0xFF;
                    expected |= ((a * master + b * (255 - master) + 127) / 255) << shift;
                }
                ASSERT_EQ(Row(mixed, y)[x], expected) << "x " << x << " master " << master;
            }
    }
}

TEST(Raster, BlendOverTranslucentDestinationMixesByBothAlphas) {
    struct Case {
        Pixel dst;
        int master;
        Pixel expected;
    };
    const Case cases[] = {
        {0x00000000u, 51, 0x33FF0000u},  // nothing below: the colour stays pure
        {0x800000FFu, 255, kRed},
        {0x800000FFu, 128, 0xC0AA0055u},  // 128/255 of red over half-covered blue
    };
    for (const Case& c : cases) {
        QImage dst = NewBitmap(1, 1);
        Clear(dst, c.dst);
        QImage src = NewBitmap(1, 1);
        Clear(src, kRed);
        Blend(dst, dst.rect(), src, src.rect(), c.master);
        EXPECT_EQ(dst.pixel(0, 0), c.expected) << std::hex << c.dst;
    }
}

// Fades write whole frames in one pass, large ones on two threads: every row must come
// out as a copy of the lower picture and a blend over it would leave it, and nothing
// of what the destination held before may show.
TEST(Raster, BlendOntoGivesWhatACopyAndABlendGive) {
    auto picture = [](int width, int height, int seed, bool translucentRows) {
        QImage image = NewBitmap(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel alpha = translucentRows && y % 5 == 2 ? (x * 7 + seed) % 256 : 255;
                Row(image, y)[x] = alpha << 24 | ((x * 31 + y * seed) % 256) << 16 |
                                   ((y * 17 + seed) % 256) << 8 | ((x ^ y) % 256);
            }
        return image;
    };
    struct Case {
        QSize size;  // the larger one is split between two threads
        bool translucent;
    };
    for (const Case c : {Case{{37, 9}, false}, Case{{37, 9}, true}, Case{{1024, 520}, true}}) {
        const int w = c.size.width(), h = c.size.height();
        const QImage under = picture(w, h, 3, c.translucent);
        const QImage over = picture(w, h, 11, c.translucent);
        for (const int master : {0, 1, 128, 255}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " master " << master);
            QImage expected = NewBitmap(w, h);
            CopyScaled(expected, expected.rect(), under, under.rect());
            Blend(expected, expected.rect(), over, over.rect(), master);
            QImage blended = picture(w, h, 5, false);
            BlendOnto(blended, under, over, master);
            EXPECT_TRUE(blended == expected);

            Clear(expected, 0xFF000000u);
            Blend(expected, expected.rect(), over, over.rect(), master);
            BlendOnto(blended, 0xFF000000u, over, master);
            EXPECT_TRUE(blended == expected);
        }
    }
}

// Rows are blended in runs: a run of opaque pixels on both sides goes through the
// vectorised mix, any other run pixel by pixel. One translucent pixel, in either
// picture, at a run's edge or in a row's tail, must change only what its own pixel
// gets: every pixel must come out as a one-pixel blend of its own two pixels does.
TEST(Raster, BlendOntoOfRowsWithOneTranslucentPixelMatchesEachPixelOnItsOwn) {
    struct Case {
        int width;
        int translucentX;  // -1: none
        bool inOver;       // else in under
        Pixel alpha;
    };
    const Case cases[] = {
        {7, -1, true, 0},      {9, 8, true, 0x80},        {33, 0, false, 0},
        {1023, -1, true, 0},   {1025, 1024, true, 1},     {1025, 1023, false, 0xFE},
        {2053, 1030, true, 0}, {2053, 2052, false, 0x80},
    };
    for (const Case& c : cases) {
        QImage over = NewBitmap(c.width, 1), under = NewBitmap(c.width, 1);
        for (int x = 0; x < c.width; ++x) {
            Row(over, 0)[x] = 0xFF000000u | Pixel(x * 37 % 256) << 16 | Pixel(x % 256) << 8 | 0x5Au;
            Row(under, 0)[x] = 0xFF000000u | Pixel(255 - x % 256) << 8 | Pixel(x * 11 % 256);
        }
        if (c.translucentX >= 0) {
            Pixel& pixel = Row(c.inOver ? over : under, 0)[c.translucentX];
            pixel = (pixel & 0x00FFFFFFu) | c.alpha << 24;
        }
        for (const int master : {1, 128, 254, 255}) {
            SCOPED_TRACE(testing::Message() << "width " << c.width << " translucent at "
                                            << c.translucentX << " master " << master);
            QImage blended = NewBitmap(c.width, 1);
            BlendOnto(blended, under, over, master);
            for (int x = 0; x < c.width; ++x) {
                QImage one = under.copy(x, 0, 1, 1);
                Blend(one, one.rect(), over.copy(x, 0, 1, 1), one.rect(), master);
                ASSERT_EQ(Row(blended, 0)[x], Row(one, 0)[0]) << "x " << x;
            }
        }
    }
}

// Over an opaque picture, a row of any alphas goes through a vectorised mix that
// weighs each pixel by its own alpha: each must come out as its one-pixel blend does,
// the alphas that return either pixel unmixed, 0 and 255, among them.
TEST(Raster, BlendOfTranslucentPixelsOntoOpaqueOnesMatchesEachPixelOnItsOwn) {
    for (const int width : {7, 8, 33, 1025}) {
        QImage over = NewBitmap(width, 1), under = NewBitmap(width, 1);
        for (int x = 0; x < width; ++x) {
            const Pixel alphas[] = {0, 1, 127, 128, 254, 255, Pixel(x * 53 % 256)};
            Row(over, 0)[x] =
                alphas[x % 7] << 24 | Pixel(x * 37 % 256) << 16 | 0x5A00u | Pixel(x % 256);
            Row(under, 0)[x] = 0xFF000000u | Pixel(255 - x % 256) << 8 | Pixel(x * 11 % 256);
        }
        for (const int master : {128, 255}) {
            SCOPED_TRACE(testing::Message() << "width " << width << " master " << master);
            QImage blended = under.copy();
            Blend(blended, blended.rect(), over, over.rect(), master);
            for (int x = 0; x < width; ++x) {
                QImage one = under.copy(x, 0, 1, 1);
                Blend(one, one.rect(), over.copy(x, 0, 1, 1), one.rect(), master);
                ASSERT_EQ(Row(blended, 0)[x], Row(one, 0)[0]) << "x " << x;
            }
        }
    }
}

// A picture that is opaque already stays shared: at 4K a needless write costs a 33 MB copy.
TEST(Raster, SetOpaqueWritesNothingIntoAnOpaquePicture) {
    QImage picture = NewBitmap(4, 3);
    Clear(picture, kGrey);
    const QImage shared = picture;
    SetOpaque(picture);
    EXPECT_EQ(picture.constBits(), shared.constBits());
    Row(picture, 2)[1] = 0x10203040u;
    SetOpaque(picture);
    EXPECT_EQ(Row(picture, 2)[1], 0xFF203040u);
    EXPECT_EQ(Row(shared, 2)[1], kGrey);
}

TEST(Raster, StretchLinearInterpolates) {
    QImage src = NewBitmap(2, 1);
    Row(src, 0)[0] = 0xFF000000u;
    Row(src, 0)[1] = 0xFFFFFFFFu;
    const QImage wide = StretchLinear(src, QSize(8, 3));
    ASSERT_EQ(wide.format(), QImage::Format_ARGB32);
    ASSERT_EQ(wide.size(), QSize(8, 3));
    const std::vector<Pixel> row = RowPixels(wide, 1);
    EXPECT_EQ(row.front(), 0xFF000000u);
    EXPECT_EQ(row.back(), 0xFFFFFFFFu);
    for (size_t x = 1; x < row.size(); ++x) EXPECT_GE(row[x] & 0xFFu, row[x - 1] & 0xFFu);
    EXPECT_GT(row[4] & 0xFFu, 0u);
    EXPECT_LT(row[3] & 0xFFu, 255u);
    EXPECT_TRUE(StretchLinear(src, QSize(0, 3)).isNull());
}

}  // namespace
}  // namespace ss::raster
