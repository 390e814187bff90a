/*
 * Checks the drawing of an item's caption by reading pixels back from the frame. The drawing tests
 * fill a frame with one grey, build a record with Caption, change the fields under test and call
 * DrawCaption; BoundsOf then finds the rectangle covered by the pixels of interest. Text measures
 * depend on the machine's fonts, so expected places are worked out from a measured box or a second
 * drawing. Font style and size limits are read from CaptionFont without drawing.
 */
#include "render/caption.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <utility>

#include "platform/raster.h"

namespace ss {
namespace {

// Differs from the box, text and shadow colours used here, so a painted pixel can be told from an
// untouched one.
constexpr raster::Pixel kGround = 0xFF808080u;
constexpr Color kBoxColor = 0x0000FF;   // red box
constexpr Color kTextColor = 0xFF0000;  // blue text

QImage Ground(int w = 400, int h = 300) {
    QImage frame = raster::NewBitmap(w, h);
    raster::Clear(frame, kGround);
    return frame;
}

ItemRecord Caption(const std::string& text) {
    ItemRecord item;
    item.CaptionText = text;
    item.CaptionFontName = "Sans";
    item.CaptionFontSize = 12;
    item.CaptionColor = kTextColor;
    item.CaptionBackColor = kBoxColor;
    item.CaptionTransparent = 1;
    return item;
}

// The smallest rectangle holding every pixel that passes the test.
template <typename Test>
std::optional<QRect> BoundsOf(const QImage& image, Test test) {
    // Stays empty when no pixel passes. Pixels at (2, 3) and (5, 4) give the rectangle at (2, 3),
    // 4 wide and 2 high.
    std::optional<QRect> bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                bounds = bounds ? bounds->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
    return bounds;
}

std::optional<QRect> Changed(const QImage& image) {
    return BoundsOf(image, [](QRgb p) { return p != kGround; });
}

// Needs CaptionTransparent at 0, or no box is drawn and the result is empty. The text covers
// pixels inside the box, but the rim round it still gives the full bounds, cut at the frame.
std::optional<QRect> BoxOf(const ItemRecord& boxed, int w = 400, int h = 300) {
    QImage frame = Ground(w, h);
    DrawCaption(boxed, frame);
    return BoundsOf(frame, [](QRgb p) { return p == raster::ColorToPixel(kBoxColor); });
}

TEST(DrawCaption, EmptyTextDrawsNothing) {
    ItemRecord item = Caption("");
    item.CaptionTransparent = 0;
    item.CaptionShadow = 1;
    QImage frame = Ground();
    DrawCaption(item, frame);
    EXPECT_FALSE(Changed(frame));
}

TEST(DrawCaption, BoxReachesFivePixelsRoundTheAnchoredText) {
    ItemRecord item = Caption("Caption");
    item.CaptionTransparent = 0;
    item.CaptionAnchor = 4;
    item.CaptionOffsetX = 10;
    item.CaptionOffsetY = 20;
    const std::optional<QRect> box = BoxOf(item);
    ASSERT_TRUE(box);
    // QRect::right is the last column inside, hence the + 1. Anchor 4 counts offsets inward from
    // the right and bottom, so the text ends at 390 and 280 and the box at 395 and 285.
    EXPECT_EQ(box->right() + 1, 400 - 10 + 5);
    EXPECT_EQ(box->bottom() + 1, 300 - 20 + 5);

    // The text itself lies inside the box, past its 5-pixel rim.
    QImage frame = Ground();
    DrawCaption(item, frame);
    const auto ink = BoundsOf(frame, [](QRgb p) { return qBlue(p) > 128 && qRed(p) < 128; });
    ASSERT_TRUE(ink);
    EXPECT_TRUE(box->adjusted(5, 5, -5, -5).contains(*ink));

    item.CaptionAnchor = 0;
    item.CaptionOffsetX = item.CaptionOffsetY = 0;
    const std::optional<QRect> topLeft = BoxOf(item);
    ASSERT_TRUE(topLeft);
    EXPECT_EQ(topLeft->topLeft(), QPoint(0, 0));  // the rim at (-5, -5) lies off the frame
    EXPECT_EQ(topLeft->size(), box->size() - QSize(5, 5));
}

TEST(DrawCaption, AnchorsPlaceTheTextBox) {
    ItemRecord item = Caption("Centre");
    item.CaptionTransparent = 0;
    item.CaptionAnchor = 9;
    const std::optional<QRect> reference = BoxOf(item, 800, 600);
    ASSERT_TRUE(reference);
    // The box is the text plus 5 pixels on each side, so 10 less gives the text's own size, which
    // does not depend on the anchor.
    const int w = reference->width() - 10, h = reference->height() - 10;
    struct Case {
        int anchor, mx, my;
        QPoint textAt;
    };
    // Offsets run inward from an anchored edge, so 10 at the bottom lifts the text by 10; on a
    // centred axis they shift it right or down, and -6 moves it up.
    const Case cases[] = {
        {5, 0, 10, QPoint((800 - w) / 2, 600 - h - 10)},
        {2, 7, 8, QPoint((800 - w) / 2 + 7, 8)},
        {9, 4, -6, QPoint((800 - w) / 2 + 4, (600 - h) / 2 - 6)},
        {3, 12, 0, QPoint(12, 600 - h)},
    };
    for (const Case& c : cases) {
        item.CaptionAnchor = c.anchor;
        item.CaptionOffsetX = c.mx;
        item.CaptionOffsetY = c.my;
        const std::optional<QRect> box = BoxOf(item, 800, 600);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->topLeft() + QPoint(5, 5), c.textAt) << "anchor " << c.anchor;
    }
}

TEST(DrawCaption, EmptyFaceNameMeansVerdana) {
    ItemRecord unnamed = Caption("Same face");
    unnamed.CaptionFontName = "";
    ItemRecord named = unnamed;
    named.CaptionFontName = kDefaultCaptionFace;
    QImage a = Ground(), b = Ground();
    DrawCaption(unnamed, a);
    DrawCaption(named, b);
    EXPECT_EQ(a, b);
}

TEST(DrawCaption, StyleBitsChangeTheText) {
    const auto inkOf = [](int style) {
        // No letter of HELLO reaches below the baseline, so an underline becomes the lowest ink.
        ItemRecord item = Caption("HELLO");
        item.CaptionFontStyle = style;
        QImage frame = Ground();
        DrawCaption(item, frame);
        return *Changed(frame);
    };
    const QRect plain = inkOf(0);
    EXPECT_GT(inkOf(2).width(), plain.width());    // bold is wider
    EXPECT_GT(inkOf(1).bottom(), plain.bottom());  // the underline lies below the letters
    EXPECT_GT(inkOf(4).width(), plain.width());    // italic leans out to the right

    struct Case {
        int style;
        bool underline, bold, italic, strikeOut;
    };
    // The style is a sum of bits: 1 underline, 2 bold, 4 italic, 8 strike-out; 6 is bold and
    // italic.
    const Case cases[] = {{1, true, false, false, false},
                          {2, false, true, false, false},
                          {6, false, true, true, false},
                          {15, true, true, true, true}};
    for (const Case& c : cases) {
        ItemRecord item = Caption("x");
        item.CaptionFontStyle = c.style;
        const QFont font = CaptionFont(item);
        EXPECT_EQ(font.underline(), c.underline) << c.style;
        EXPECT_EQ(font.bold(), c.bold) << c.style;
        EXPECT_EQ(font.italic(), c.italic) << c.style;
        EXPECT_EQ(font.strikeOut(), c.strikeOut) << c.style;
    }
}

TEST(DrawCaption, MultiLineStepsDownOneLetterHeightPerLine) {
    ItemRecord one = Caption("A");
    one.CaptionTransparent = 0;
    one.CaptionAnchor = 9;
    const std::optional<QRect> box = BoxOf(one);
    ASSERT_TRUE(box);
    const int lineHeight = box->height() - 10;

    for (const char* text : {"A\r\nA", "A\nA", "A\rA"}) {
        ItemRecord two = Caption(text);
        two.CaptionMultiLine = 1;
        two.CaptionAnchor = 0;
        QImage frame = Ground();
        DrawCaption(two, frame);
        // The frame is cut into two bands, each one line high and with its own coordinates, so
        // equal corners mean the second A lies exactly one line lower. Were a carriage return and
        // line feed taken as two breaks, the second band would be empty.
        const auto top =
            BoundsOf(frame.copy(0, 0, 400, lineHeight), [](QRgb p) { return p != kGround; });
        const auto bottom = BoundsOf(frame.copy(0, lineHeight, 400, lineHeight),
                                     [](QRgb p) { return p != kGround; });
        ASSERT_TRUE(top && bottom) << text;
        EXPECT_EQ(top->topLeft(), bottom->topLeft()) << text;
    }
}

TEST(DrawCaption, ShadowLiesOnePixelDownAndRightWithoutBox) {
    ItemRecord item = Caption("Shadow");
    item.CaptionShadow = 1;
    item.CaptionColor = 0xFFFFFF;
    QImage frame = Ground();
    DrawCaption(item, frame);
    const auto black = BoundsOf(frame, [](QRgb p) { return p == 0xFF000000u; });
    const auto white = BoundsOf(frame, [](QRgb p) { return p == 0xFFFFFFFFu; });
    ASSERT_TRUE(black && white);
    // Both colours are matched at full strength, without smoothed pixels; the shift is measured at
    // the right and bottom, where the text does not cover the shadow.
    EXPECT_EQ(black->right(), white->right() + 1);
    EXPECT_EQ(black->bottom(), white->bottom() + 1);
    EXPECT_FALSE(BoundsOf(frame, [](QRgb p) { return p == raster::ColorToPixel(kBoxColor); }));
}

// Sizes no screen shows come from the record unchecked: they are clamped to one
// largest size instead of overflowing into some other size.
TEST(DrawCaption, AbsurdFontSizesAreClampedToOneLargestSize) {
    ItemRecord sensible = Caption("x");
    sensible.CaptionFontSize = 1000;
    // The greater sizes below must match the pixel size of 1000, so the limit has to be reached by
    // 1000.
    const int largest = CaptionFont(sensible).pixelSize();
    for (const int32_t size : {1001, 22000000, std::numeric_limits<int32_t>::max()}) {
        ItemRecord item = Caption("x");
        item.CaptionFontSize = size;
        EXPECT_EQ(CaptionFont(item).pixelSize(), largest) << size;
    }
}

// Offsets of ±2^31 push the caption, box and shadow whole off the frame.
TEST(DrawCaption, ExtremeOffsetsDrawNothingOnTheFrame) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // One extreme coordinate is enough to miss the frame, as in (0, kMax). At anchor 4 the offset
    // is subtracted, and 400 + 2^31 no longer fits in 32 bits; a wrapped result could land back on
    // the frame.
    for (const int anchor : {0, 1, 4, 9})
        for (const auto& [x, y] : {std::pair{kMin, kMin}, {kMax, 0}, {0, kMax}, {kMax, kMin}}) {
            ItemRecord item = Caption("A\r\nB");
            item.CaptionTransparent = 0;
            item.CaptionShadow = 1;
            // Anchors 1 and 9 draw the text as two lines, 0 and 4 with multi-line off.
            item.CaptionMultiLine = anchor % 2;
            item.CaptionAnchor = anchor;
            item.CaptionOffsetX = x;
            item.CaptionOffsetY = y;
            QImage frame = Ground();
            DrawCaption(item, frame);
            EXPECT_FALSE(Changed(frame)) << anchor << ": " << x << ", " << y;
        }
}

}  // namespace
}  // namespace ss
