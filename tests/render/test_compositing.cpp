/*
 * Checks the steps that put a picture on a frame: ApplyImageFlags turns or greys it, ApplyMask
 * sets its alpha from a mask, CompositePicture scales it into a rectangle, and DrawAnchored lays
 * an overlay on unscaled. Images are a few pixels in size and their colours are chosen so that
 * each result can be worked out by hand. Pixels are written alpha, red, green, blue.
 */
#include "render/compositing.h"

#include <gtest/gtest.h>

#include "platform/raster.h"
#include "support/filled_bitmap.h"

namespace ss {
namespace {

using raster::Ltrb;
using raster::Pixel;

// 2 x 2 picture with four distinct pixels: a b / c d.
QImage Quad() {
    // The low byte numbers the pixels 1 to 4, so after a flip each one shows where it came from.
    QImage image = raster::NewBitmap(2, 2);
    image.setPixel(0, 0, 0xFF000001u);
    image.setPixel(1, 0, 0xFF000002u);
    image.setPixel(0, 1, 0xFF000003u);
    image.setPixel(1, 1, 0xFF000004u);
    return image;
}

// Lists the pixels row by row, left to right, the order in which the expected lists are written.
std::vector<Pixel> Pixels(const QImage& image) {
    std::vector<Pixel> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) result.push_back(image.pixel(x, y));
    return result;
}

using test::Filled;

TEST(ApplyImageFlags, MirrorFlipAndBoth) {
    struct Case {
        int flags;
        std::vector<Pixel> expected;
    };
    // Flag 1 swaps left and right, flag 2 swaps top and bottom, and 3 does both.
    const Case cases[] = {
        {0, {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u}},
        {1, {0xFF000002u, 0xFF000001u, 0xFF000004u, 0xFF000003u}},
        {2, {0xFF000003u, 0xFF000004u, 0xFF000001u, 0xFF000002u}},
        {3, {0xFF000004u, 0xFF000003u, 0xFF000002u, 0xFF000001u}},  // turned by 180 degrees
    };
    for (const Case& c : cases) {
        QImage image = Quad();
        ApplyImageFlags(image, c.flags);
        EXPECT_EQ(Pixels(image), c.expected) << "flags " << c.flags;
    }
}

TEST(ApplyImageFlags, GreyWeighsBlueMostAndKeepsAlpha) {
    struct Case {
        Pixel in;
        Pixel out;
    };
    // Halves go to the even neighbour: 76.5 becomes 76 and 2.5 becomes 2, where plain rounding up
    // would give 77 and 3. The weights add up to 1, so white stays white, and alpha passes through
    // untouched.
    const Case cases[] = {
        {0xFF0000FFu, 0xFF4C4C4Cu},                // blue 255 * 0.3 = 76.5 -> 76 (even)
        {0xFF00FF00u, 0xFF999999u},                // green 255 * 0.6 = 153
        {0xFFFF0000u, 0xFF1A1A1Au},                // red 255 * 0.1 = 25.5 -> 26 (even)
        {0x00FFFFFFu, 0x00FFFFFFu},                // transparent stays transparent
        {0x80000005u, 0x80020202u},                // 1.5 -> 2
        {0x80000000u | (25u << 16), 0x80020202u},  // 2.5 -> 2
    };
    for (const Case& c : cases) {
        QImage image = Filled(1, 1, c.in);
        ApplyImageFlags(image, kGreyFlag);
        EXPECT_EQ(image.pixel(0, 0), c.out) << std::hex << c.in;
    }
}

TEST(ApplyMask, BlueChannelBecomesAlphaOverStretchedMask) {
    QImage bitmap = Filled(4, 1, 0xFF123456u);
    // Two mask pixels stretched over four picture pixels cover two each. The mask's own alpha is
    // full in both, so it plainly does not decide the result, and the picture's colour bytes stay
    // as they were.
    QImage mask = raster::NewBitmap(2, 1);
    mask.setPixel(0, 0, 0xFFFF00C0u);  // red and blue: only blue counts
    mask.setPixel(1, 0, 0xFFFFFF00u);  // yellow: no blue at all
    ApplyMask(bitmap, mask);
    EXPECT_EQ(Pixels(bitmap),
              (std::vector<Pixel>{0xC0123456u, 0xC0123456u, 0x00123456u, 0x00123456u}));
}

TEST(CompositePicture, ScalesIntoRectAndLeavesTheRestAlone) {
    QImage frame = Filled(10, 10, 0xFF0000FFu);
    QImage picture = Filled(2, 2, 0x00FF0000u);  // transparent red, made opaque
    // The right and bottom edges are exclusive, so the picture fills columns 2 to 5 and rows 3 to
    // 8. The true argument makes it opaque first; without that, alpha 0 would leave the frame
    // blue.
    CompositePicture(picture, frame, Ltrb(2, 3, 6, 9), true, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 9;
            EXPECT_EQ(frame.pixel(x, y), inside ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
        }
    // The alpha is set in the caller's bitmap, not in a copy, so the picture is changed after the
    // call.
    EXPECT_EQ(picture.pixel(0, 0), 0xFFFF0000u);
}

TEST(CompositePicture, TransparentPixelsOfAnAnimatedPictureShowTheFrame) {
    QImage frame = Filled(2, 1, 0xFF0000FFu);
    QImage picture = raster::NewBitmap(2, 1);
    picture.setPixel(0, 0, 0xFFFF0000u);
    // With false the picture keeps its alpha, and the second pixel, still clear from NewBitmap,
    // lets the frame through.
    CompositePicture(picture, frame, frame.rect(), false, nullptr);
    EXPECT_EQ(Pixels(frame), (std::vector<Pixel>{0xFFFF0000u, 0xFF0000FFu}));
}

TEST(CompositePicture, RectReachingPastTheFrameIsCropped) {
    QImage frame = Filled(4, 4, 0u);
    QImage picture = Quad();
    // The rectangle is 2 by 2, so the picture is not scaled. Three of its four pixels fall
    // outside, and only the top left one lands, at (3, 3).
    CompositePicture(picture, frame, Ltrb(3, 3, 5, 5), true, nullptr);
    EXPECT_EQ(frame.pixel(3, 3), 0xFF000001u);
    EXPECT_EQ(frame.pixel(2, 2), 0u);
}

TEST(CompositePicture, MaskShowsThePictureWhereItIsWhite) {
    QImage mask = raster::NewBitmap(2, 1);
    mask.setPixel(0, 0, 0xFFFFFFFFu);
    mask.setPixel(1, 0, 0xFF000000u);
    struct Case {
        const char* name;
        QImage mask;
        Pixel left;
        Pixel right;
    };
    // A mask works through its blue channel, so pure red hides the picture as black does. An empty
    // mask image hides it altogether, unlike a null pointer, which the tests above pass to use no
    // mask.
    const Case cases[] = {
        {"white left, black right", mask, 0xFFFF0000u, 0xFF0000FFu},
        {"pure red", Filled(1, 1, 0xFFFF0000u), 0xFF0000FFu, 0xFF0000FFu},
        {"empty", QImage(), 0xFF0000FFu, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        QImage frame = Filled(12, 4, 0xFF0000FFu);
        QImage picture = Filled(3, 3, 0xFFFF0000u);
        CompositePicture(picture, frame, Ltrb(2, 0, 10, 4), true, &c.mask);
        // The picture covers columns 2 to 9 and the two mask halves meet at column 6. Columns 3
        // and 8 lie well away from that seam, where stretching might blend; 0 and 11 are outside
        // the rectangle.
        EXPECT_EQ(frame.pixel(3, 2), c.left) << c.name;
        EXPECT_EQ(frame.pixel(8, 2), c.right) << c.name;
        EXPECT_EQ(frame.pixel(0, 2), 0xFF0000FFu) << c.name;
        EXPECT_EQ(frame.pixel(11, 2), 0xFF0000FFu) << c.name;
    }
}

TEST(DrawAnchored, BlendsUnscaledAtTheAnchor) {
    QImage target = Filled(8, 6, 0xFF0000FFu);
    QImage overlay = Filled(2, 2, 0xFFFF0000u);
    overlay.setPixel(0, 0, 0u);
    // The left edge is 8 - 2 - 1 = 5 and the top edge 6 - 2 - 2 = 2, so the overlay covers columns
    // 5 and 6 and rows 2 and 3. The last two checks are just past its right and bottom edges.
    DrawAnchored(target, overlay, 4, 1, 2);      // bottom-right, 1 and 2 pixels in
    EXPECT_EQ(target.pixel(5, 2), 0xFF0000FFu);  // the overlay's transparent pixel
    EXPECT_EQ(target.pixel(6, 2), 0xFFFF0000u);
    EXPECT_EQ(target.pixel(6, 3), 0xFFFF0000u);
    EXPECT_EQ(target.pixel(7, 3), 0xFF0000FFu);
    EXPECT_EQ(target.pixel(6, 4), 0xFF0000FFu);
}

}  // namespace
}  // namespace ss
