/*
 * Pins down the arithmetic of the two-colour background patterns to single pixels. The tests climb
 * from MulDiv's rounding to StepColor's mix of two colours, then to whole pictures from
 * PatternBitmap, and on to FillBackground on a canvas it covers in part or in full. The expected
 * greys follow from the lower steps, so a changed rounding rule shows up in the pictures too. The
 * random choice of colours and pattern is checked with scripted draws.
 */
#include "render/background_fill.h"

#include <gtest/gtest.h>

#include "platform/raster.h"
#include "support/scripted_random.h"

namespace ss {
namespace {

using test::ScriptedRandom;

// A Color holds 0xBBGGRR, while QImage::pixel gives 0xAARRGGBB; black and white read the same both
// ways, so the grey tests need no conversion.
constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

// Reads the blue byte, which stands for the grey only where the three channels are equal, as
// between black and white.
int GreyAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFF; }

TEST(MulDiv, RoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // 1 * -200 / 255 is -0.78 and gives -1, 128 * -200 / 255 is -100.4 and gives -100; a zero
    // divisor gives -1.
    const Case cases[] = {
        {1, 1, 2, 1},           {-1, 1, 2, -1},       {1, -1, -2, 1},
        {2, 3, 4, 2},           {-2, 3, 4, -2},       {1, -200, 255, -1},
        {128, -200, 255, -100}, {255, 255, 255, 255}, {3, 5, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(StepColor, RunsChannelByChannelFromFirstToSecond) {
    const Color first = 0x10C820,
                second = 0xF00000;  // red 0x20, green 0xC8, blue 0x10 -> 0, 0, 0xF0
    EXPECT_EQ(StepColor(first, second, 0, 255), first);
    EXPECT_EQ(StepColor(first, second, 255, 255), second);
    EXPECT_EQ(StepColor(first, second, 128, 255),
              0x806410);  // red 32-16, green 200-100, blue 16+112=128
    // With no steps the first colour must come back unchanged; adding MulDiv's -1 for a zero
    // divisor would lower the channels by one.
    EXPECT_EQ(StepColor(first, second, 0, 0), first);
}

TEST(FillBackground, VerticalGradientHasTwoRowBandsOnFiveHundredTwelveRows) {
    const QImage fill = PatternBitmap(QSize(3, 512), 1, kBlack, kWhite);
    for (int y = 0; y < 512; ++y) ASSERT_EQ(GreyAt(fill, 2, y), y / 2) << "row " << y;
    EXPECT_EQ(fill.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(fill.pixel(0, 511), 0xFFFFFFFFu);
}

TEST(FillBackground, HorizontalGradientFallsWithoutGoingBelowZero) {
    // 200 is 0x0000C8, a pure red. Column 1 gets 200 - 1 = 199 (0xC7), column 128 gets 200 - 100 =
    // 100 (0x64) and column 255 reaches 0.
    const QImage fill = PatternBitmap(QSize(256, 2), 2, 200, kBlack);
    EXPECT_EQ(fill.pixel(0, 1), 0xFFC80000u);
    EXPECT_EQ(fill.pixel(1, 1), 0xFFC70000u);
    EXPECT_EQ(fill.pixel(128, 1), 0xFF640000u);
    EXPECT_EQ(fill.pixel(255, 1), 0xFF000000u);
    for (int x = 1; x < 256; ++x) ASSERT_LE(qRed(fill.pixel(x, 0)), qRed(fill.pixel(x - 1, 0)));
}

TEST(FillBackground, MirroredGradientsMeetInTheMiddle) {
    const QImage rows = PatternBitmap(QSize(3, 601), 5, kBlack, kWhite);
    EXPECT_EQ(GreyAt(rows, 1, 0), 0);
    EXPECT_EQ(GreyAt(rows, 1, 600), 0);
    EXPECT_EQ(GreyAt(rows, 1, 300), 255);
    EXPECT_EQ(GreyAt(rows, 1, 150), GreyAt(rows, 1, 450));
    EXPECT_EQ(GreyAt(rows, 1, 150), 128);  // MulDiv(150, 255, 300) = 127.5 -> 128

    const QImage columns = PatternBitmap(QSize(5, 2), 6, kBlack, kWhite);
    const int expected[] = {0, 128, 255, 128, 0};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(GreyAt(columns, x, 1), expected[x]) << "column " << x;
}

TEST(FillBackground, ConcentricRectanglesStepInFromTheBorder) {
    // The grey is the distance to the nearest edge: row 499 is 10 above the last row, 509, and
    // (255, 255) is 254 from the right and bottom edges.
    const QImage fill = PatternBitmap(QSize(510, 510), 4, kBlack, kWhite);
    EXPECT_EQ(GreyAt(fill, 0, 300), 0);
    EXPECT_EQ(GreyAt(fill, 10, 200), 10);
    EXPECT_EQ(GreyAt(fill, 300, 499), 10);
    EXPECT_EQ(GreyAt(fill, 255, 255), 254);  // the last rectangle, (255, 255, 255, 255), is empty
}

// The shaped patterns: the first colour where the rules put it, the second near
// where the shapes converge.
TEST(FillBackground, ShapedPatternsPutTheirColoursInTheRightPlaces) {
    const int w = 400, h = 300;
    struct Sample {
        int x, y, grey;
    };
    struct Case {
        int pattern;
        std::vector<Sample> samples;
    };
    const Case cases[] = {
        {3, {{0, 0, 10}, {w - 1, h - 1, 10}, {w / 2, h / 2, 250}}},
        {7, {{2, 1, 0}, {w - 3, h - 2, 0}, {w - 3, 1, 255}, {2, h - 2, 255}}},
        {8, {{2, 2, 0}, {w - 3, h - 3, 0}, {w / 2, h / 2, 255}, {w / 4, 3 * h / 4, 255}}},
    };
    for (const Case& c : cases) {
        const QImage fill = PatternBitmap(QSize(w, h), c.pattern, kBlack, kWhite);
        for (const Sample& s : c.samples)
            EXPECT_NEAR(GreyAt(fill, s.x, s.y), s.grey, 10)
                << "pattern " << c.pattern << " at " << s.x << "," << s.y;
    }
    // Ellipses: the later, lighter ones lie inside the earlier ones all the way in.
    const QImage ellipses = PatternBitmap(QSize(w, h), 3, kBlack, kWhite);
    // Along the middle row from the left edge to the centre the grey may stay or rise; a drop
    // would mean an ellipse reaching past an earlier one.
    for (int x = 1; x <= w / 2; ++x)
        ASSERT_GE(GreyAt(ellipses, x, h / 2), GreyAt(ellipses, x - 1, h / 2)) << x;
}

TEST(FillBackground, EqualColoursAndUnknownPatternsPaintFlat) {
    struct Case {
        int pattern;
        Color first;
        Color second;
    };
    std::vector<Case> cases;
    for (int pattern = 1; pattern <= 8; ++pattern) cases.push_back({pattern, 0x336699, 0x336699});
    for (int pattern : {0, 9, -3}) cases.push_back({pattern, 0x336699, kWhite});
    for (const Case& c : cases) {
        const QImage fill = PatternBitmap(QSize(37, 23), c.pattern, c.first, c.second);
        for (int y = 0; y < fill.height(); ++y)
            for (int x = 0; x < fill.width(); ++x)
                ASSERT_EQ(fill.pixel(x, y), 0xFF996633u)
                    << "pattern " << c.pattern << " at " << x << "," << y;
    }
}

TEST(FillBackground, ThinAndEmptyBitmaps) {
    for (int pattern = 1; pattern <= 8; ++pattern) {
        const QImage row = PatternBitmap(QSize(7, 1), pattern, 0x0000FF, kWhite);
        const QImage column = PatternBitmap(QSize(1, 7), pattern, 0x0000FF, kWhite);
        ASSERT_EQ(row.size(), QSize(7, 1));
        ASSERT_EQ(column.size(), QSize(1, 7));
        EXPECT_TRUE(PatternBitmap(QSize(0, 7), pattern, kBlack, kWhite).isNull());
    }
    // One row leaves pattern 5 no height to run over, as one column leaves pattern 6 no width, so
    // both stay at the first colour, red.
    EXPECT_EQ(PatternBitmap(QSize(7, 1), 5, 0x0000FF, kWhite).pixel(3, 0), 0xFFFF0000u);
    EXPECT_EQ(PatternBitmap(QSize(1, 7), 6, 0x0000FF, kWhite).pixel(0, 3), 0xFFFF0000u);
}

TEST(FillBackground, PaintsOnlyItsRectangleOfTheCanvas) {
    QImage canvas = raster::NewBitmap(6, 4);
    // Equal colours paint flat, so (3, 2), the last pixel inside 4 by 3, is white, while its
    // neighbours to the right and below keep the 0 of a new bitmap.
    FillBackground(canvas, 1, kWhite, kWhite, QSize(4, 3));
    EXPECT_EQ(canvas.pixel(3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.pixel(4, 2), 0u);
    EXPECT_EQ(canvas.pixel(3, 3), 0u);
}

// A canvas of the fill's own size is painted in place; it must come out as the
// pattern bitmap does, opaque everywhere.
TEST(FillBackground, WholeCanvasMatchesThePatternBitmap) {
    const QSize size(37, 23);
    for (int pattern = 1; pattern <= 8; ++pattern) {
        QImage canvas = raster::NewBitmap(size.width(), size.height());
        FillBackground(canvas, pattern, 0x3366CC, 0xFF8000, size);
        EXPECT_EQ(canvas.format(), QImage::Format_ARGB32);
        EXPECT_EQ(canvas, PatternBitmap(size, pattern, 0x3366CC, 0xFF8000))
            << "pattern " << pattern;
    }
}

TEST(RandomChoices, ColourChannelsInOrderAndPatternOneToEight) {
    ScriptedRandom random({1, 2, 3, 7});
    // The draws 1, 2, 3 become red, green and blue; the draw 7, from a range of 0 to 7, becomes
    // pattern 8.
    EXPECT_EQ(RandomColor(random), 0x030201);
    EXPECT_EQ(RandomPattern(random), 8);
    EXPECT_EQ(random.ranges, (std::vector<int>{256, 256, 256, 8}));
}

}  // namespace
}  // namespace ss
