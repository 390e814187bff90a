/*
 * Checks the rectangles that moving pieces of a picture give out at each step. A Slide shifts a
 * piece inside a fixed clip area and pairs what is left of it with its source; a Fold moves a
 * window over the frame. Step has to be called before the rectangles are read, and its result
 * tells whether more steps follow.
 */
#include <gtest/gtest.h>

#include "platform/raster.h"
#include "transitions/moving_rects.h"

namespace ss {
namespace {

using raster::Ltrb;

const QRect kEmpty = Ltrb(0, 0, 0, 0);

// Shifted right by 15, the area 10..60 shows at 25..60, and its source loses the same 15 columns
// at the far end: 10..45.
TEST(SlideTest, OffsetPiecesAreCutToTheirClipArea) {
    const QImage picture = raster::NewBitmap(100, 80);
    struct Case {
        const char* name;
        double x, y;
        QRect dst, src;
    };
    const Case cases[] = {
        {"unshifted", 0, 0, Ltrb(10, 20, 60, 70), Ltrb(10, 20, 60, 70)},
        {"shifted right and down", 15, 5, Ltrb(25, 25, 60, 70), Ltrb(10, 20, 45, 65)},
        {"shifted left and up", -15, -5, Ltrb(10, 20, 45, 65), Ltrb(25, 25, 60, 70)},
        {"half pixel rounds to even", 0.5, -0.5, Ltrb(10, 20, 60, 70), Ltrb(10, 20, 60, 70)},
        {"wholly right of the area", 51, 0, kEmpty, kEmpty},
        {"wholly above the area", 0, -51, kEmpty, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is taken before the rectangles, so start one step back.
        Slide slide(0, 0, 1, c.x, c.y, 10, 20, 60, 70, picture);
        EXPECT_FALSE(slide.Step());
        EXPECT_EQ(slide.DstRect, c.dst);
        EXPECT_EQ(slide.SrcRect, c.src);
    }
}

// A window touching the border keeps its position with no width, as at 100, while one starting at
// 101 becomes the empty rectangle at the origin.
TEST(FoldTest, WindowsAreNormalisedAndClampedToTheFrame) {
    const QImage picture = raster::NewBitmap(100, 80);
    struct Case {
        const char* name;
        int x, y, sizeX, sizeY;
        QRect expected;
    };
    const Case cases[] = {
        {"inside", 10, 20, 5, 6, Ltrb(10, 20, 15, 26)},
        {"negative size covers the pixels before x", 30, 20, -7, 10, Ltrb(23, 20, 30, 30)},
        {"reaching past the left edge", -5, 0, 10, 80, Ltrb(0, 0, 5, 80)},
        {"reaching past the bottom", 0, 75, 100, 10, Ltrb(0, 75, 100, 80)},
        {"edge on the right border", 100, 0, 4, 80, Ltrb(100, 0, 100, 80)},
        {"edge on the top border", 0, 0, 100, -4, Ltrb(0, 0, 100, 0)},
        {"wholly outside", 101, 0, 4, 80, kEmpty},
        {"spanning the frame from outside both sides", -1, 0, 102, 80, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fold fold(c.x, c.y, c.sizeX, c.sizeY, 1, 0, 0, picture);
        fold.Step();
        EXPECT_EQ(fold.RevealRect, c.expected);
        EXPECT_EQ(fold.PaintRect, c.expected);
    }
}

// Position moves on after it is shown: the two steps show 0 and 10 and leave X at 20. The third
// call changes neither X nor the rectangles.
TEST(FoldTest, ShowsTheStartPositionFirstAndKeepsTheLastWhenSpent) {
    const QImage picture = raster::NewBitmap(100, 80);
    Fold fold(0, 0, 10, 80, 2, 10, 0, picture);
    EXPECT_TRUE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(0, 0, 10, 80));
    EXPECT_FALSE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(10, 0, 20, 80));
    EXPECT_FALSE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(10, 0, 20, 80));
    EXPECT_EQ(fold.X, 20);
}

}  // namespace
}  // namespace ss
