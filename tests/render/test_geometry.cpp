/*
 * Checks the placement arithmetic with tables of cases, each giving sizes, a mode or anchor and
 * the exact rectangle or side it must lead to. Expected rectangles come in two notations: Ltrb
 * takes left, top, right and bottom, the last two exclusive, while QRect takes left, top, width
 * and height. Where a mode places by chance, a ScriptedRandom hands out the listed draws and
 * records the ranges asked for, so a case can fix the order of the draws too.
 */
#include "render/geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/raster.h"
#include "support/scripted_random.h"

namespace ss {
namespace {

using raster::Ltrb;
using test::ScriptedRandom;

TEST(FitRect, KeepsAspectAndCentres) {
    struct Case {
        int aw, ah, sw, sh;
        QRect expected;
    };
    // 300 x 300 in 800 x 600 is bound by the height: 600 wide, with 100 left over on each side. A
    // zero source width yields the whole area. In the last case the height 1000 / 3 rounds to 333
    // and the top (1000 - 333) / 2 is cut to 333.
    const Case cases[] = {
        {800, 600, 400, 300, Ltrb(0, 0, 800, 600)},
        {800, 600, 300, 300, Ltrb(100, 0, 700, 600)},
        {800, 600, 0, 300, Ltrb(0, 0, 800, 600)},
        {800, 600, 800, 100, Ltrb(0, 250, 800, 350)},
        {1024, 768, 2000, 1000, Ltrb(0, 128, 1024, 640)},
        {3, 2, 2, 1, Ltrb(0, 0, 3, 2)},  // 1.5 rounds to even 2
        {5, 3, 2, 1, Ltrb(0, 0, 5, 2)},  // 2.5 rounds to even 2
        {7, 4, 2, 1, Ltrb(0, 0, 7, 4)},  // 3.5 rounds to even 4
        {1, 1000, 3, 1000, Ltrb(0, 333, 1, 666)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRect(c.aw, c.ah, c.sw, c.sh), c.expected)
            << c.aw << "x" << c.ah << " " << c.sw << "x" << c.sh;
}

TEST(PlacePicture, FixedModes) {
    struct Case {
        int mode, w, h, pw, ph;
        QRect expected;
    };
    // Mode 0 measures half the size from the centre: 341 / 2 = 170 around 384 gives 214 to 554.
    // Mode 2 keeps the natural size, so 1000 x 1000 hangs over by 100 and 200. Mode 4 does so only
    // while the picture fits; 601 rows against 600 make it shrink.
    const Case cases[] = {
        {0, 1024, 768, 640, 480, Ltrb(0, 0, 1024, 768)},
        {0, 1024, 768, 100, 300, Ltrb(384, 0, 640, 768)},
        {0, 1024, 768, 300, 100, Ltrb(0, 214, 1024, 554)},  // sh = 341 is odd: one pixel lost
        {1, 800, 600, 10, 10, Ltrb(0, 0, 800, 600)},
        {2, 800, 600, 1000, 1000, Ltrb(-100, -200, 900, 800)},
        {2, 800, 600, 101, 51, Ltrb(349, 274, 450, 325)},
        {4, 800, 600, 800, 601, FitRect(800, 600, 800, 601)},
        {4, 800, 600, 400, 300, Ltrb(200, 150, 600, 450)},
        {3, 800, 600, 800, 600, Ltrb(0, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        EXPECT_EQ(PlacePicture(c.mode, c.w, c.h, c.pw, c.ph, random), c.expected)
            << "mode " << c.mode;
    }
}

TEST(PlacePicture, RandomModesDrawFromTheFreeSpace) {
    struct Case {
        int mode, pw, ph;
        std::deque<int> draws;
        QRect expected;
        std::vector<int> ranges;
    };
    const Case cases[] = {
        // natural size: x in 0..dx-1, y in 0..dy-1
        {3, 300, 200, {17, 42}, Ltrb(17, 42, 317, 242), {500, 400}},
        // larger than the frame: shifted left/up by up to the overhang
        {3, 1000, 700, {30, 5}, Ltrb(-30, -5, 970, 695), {200, 100}},
        {5, 300, 200, {17, 42}, Ltrb(17, 42, 317, 242), {500, 400}},
        // mode 5 too large, and any unlisted mode: fitted, then moved within twice the margin
        {5, 1600, 600, {77}, Ltrb(0, 77, 800, 377), {300}},
        {7, 300, 300, {150}, Ltrb(150, 0, 750, 600), {200}},
        {-1, 400, 100, {299}, Ltrb(0, 299, 800, 499), {400}},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        EXPECT_EQ(PlacePicture(c.mode, 800, 600, c.pw, c.ph, random), c.expected)
            << "mode " << c.mode;
        // The ranges show that x is drawn before y and that an axis without free space takes no
        // draw: 1600 x 600 fits as 800 x 300, so the single request is for 600 - 300 = 300.
        EXPECT_EQ(random.ranges, c.ranges) << "mode " << c.mode;
    }
}

TEST(PlacePicture, ZeroSizedPictureDoesNotDivideByZero) {
    ScriptedRandom random;
    EXPECT_EQ(PlacePicture(0, 800, 600, 0, 0, random), Ltrb(0, 0, 800, 600));
    EXPECT_EQ(PlacePicture(7, 800, 600, 0, 10, random), Ltrb(0, 0, 800, 600));
}

TEST(PlaceMediaPanel, BoundsByMode) {
    const QSize screen(1024, 768);
    struct Case {
        int mode;
        QRect natural;
        std::deque<int> draws;
        QRect expected;
    };
    // Modes 0, 2, 3 and 4 yield a width and height one larger than the size they place: 320 x 240
    // centred starts at (1024 - 320) / 2 = 352 and comes out as 321 x 241. Modes 1 and 5 yield the
    // plain size.
    const Case cases[] = {
        {1, QRect(0, 0, 320, 240), {}, QRect(0, 0, 1024, 768)},
        {2, QRect(0, 0, 320, 240), {}, QRect(352, 264, 321, 241)},
        {4, QRect(0, 0, 320, 240), {}, QRect(352, 264, 321, 241)},
        {2, QRect(0, 0, 2048, 768), {}, QRect(0, 192, 1025, 385)},  // too wide: as mode 0
        {0, QRect(0, 0, 799, 599), {}, QRect(0, 0, 1025, 769)},
        {3, QRect(0, 0, 320, 240), {100, 50}, QRect(50, 100, 321, 241)},  // top drawn first
        {3, QRect(0, 0, 1024, 100), {5}, QRect(0, 5, 1025, 101)},  // no free width: left 0, no draw
        {5, QRect(0, 0, 2048, 1024), {10}, QRect(0, 10, 1024, 512)},
    };
    for (const Case& c : cases) {
        ScriptedRandom random(c.draws);
        EXPECT_EQ(PlaceMediaPanel(c.mode, c.natural, screen, random), c.expected)
            << "mode " << c.mode;
    }
}

TEST(AnchorRect, AnchorsAndMargins) {
    struct Case {
        int anchor;
        QRect expected;
    };
    // Margins count inwards from the anchored edge: 800 - 100 - 10 = 690 at the right. On a
    // centred axis the margin is a shift right or down: 350 + 10 = 360, 275 + 20 = 295.
    const Case cases[] = {
        {0, Ltrb(10, 20, 110, 70)},    {1, Ltrb(690, 20, 790, 70)},
        {2, Ltrb(360, 20, 460, 70)},   {3, Ltrb(10, 530, 110, 580)},
        {4, Ltrb(690, 530, 790, 580)}, {5, Ltrb(360, 530, 460, 580)},
        {9, Ltrb(360, 295, 460, 345)}, {-1, Ltrb(360, 295, 460, 345)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnchorRect(800, 600, 100, 50, c.anchor, 10, 20), c.expected)
            << "anchor " << c.anchor;
}

// Margins straight from a package reach past any sum a screen needs: the box then
// lies just beyond the edge it was pushed over, whole, and nothing overflows.
TEST(AnchorRect, ExtremeMarginsPushTheBoxJustBeyondAnEdge) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    const QRect area(0, 0, 800, 600);
    struct Case {
        int anchor, marginX, marginY;
        bool right, below;  // beyond which edges it lands
    };
    // The anchor decides which way a margin pushes: kMin sends a left-anchored box off to the left
    // but a right-anchored one off to the right, where 800 - 100 - kMin would not fit an int.
    const Case cases[] = {
        {0, kMin, kMin, false, false}, {0, kMax, kMax, true, true},  {1, kMin, kMax, true, true},
        {1, kMax, kMin, false, false}, {4, kMin, kMin, true, true},  {2, kMax, kMin, true, false},
        {9, kMin, kMax, false, true},  {5, kMax, kMax, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anchor << ": " << c.marginX << ", " << c.marginY);
        const QRect box = AnchorRect(800, 600, 100, 50, c.anchor, c.marginX, c.marginY);
        EXPECT_EQ(box.size(), QSize(100, 50));
        // Grown by at least five pixels on every side the box must still miss the area, so merely
        // touching the edge is not enough.
        EXPECT_FALSE(box.adjusted(-5, -5, 6, 6).intersects(area)) << box.x() << "," << box.y();
        EXPECT_EQ(box.left() >= 800, c.right);
        EXPECT_EQ(box.top() >= 600, c.below);
    }
}

}  // namespace
}  // namespace ss
