/*
 * Checks the rectangle arithmetic behind moving pieces, one small object at a time. Slides and
 * folds are stepped directly and their public rectangles compared with hand-worked ones; the zoom
 * is painted through an EffectRecorder, so both its pixels and its paint request can be examined.
 * The order of moving and computing matters throughout: a slide moves first and then sets its
 * rectangles, while a fold shows its current position and then moves.
 */
#include <gtest/gtest.h>

#include "effect_recorder.h"
#include "platform/raster.h"
#include "transitions/moving_rects.h"
#include "transitions/zoom_rects.h"

namespace ss {
namespace {

using raster::Ltrb;

// QRect compares coordinates, so this matches only an empty result reset to the origin, not a
// zero-width window that keeps its place.
const QRect kEmpty = Ltrb(0, 0, 0, 0);

TEST(SlideTest, OffsetPiecesAreCutToTheirClipArea) {
    const QImage picture = raster::NewBitmap(100, 80);
    struct Case {
        const char* name;
        double x, y;
        QRect dst, src;
    };
    // The source is the visible destination moved back by the offset. Shifted by 15 and 5, the
    // area 10..60 by 20..70 becomes 25..75 by 25..75, is cut to 25..60 by 25..70, and reads from
    // 10..45 by 20..65. The area is 50 pixels each way, so an offset of 51 clears it entirely.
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
        // The one step is used up by this call, so it reports that none are left, yet the
        // rectangles are still set.
        EXPECT_FALSE(slide.Step());
        EXPECT_EQ(slide.DstRect, c.dst);
        EXPECT_EQ(slide.SrcRect, c.src);
    }
}

TEST(FoldTest, WindowsAreNormalisedAndClampedToTheFrame) {
    const QImage picture = raster::NewBitmap(100, 80);
    struct Case {
        const char* name;
        int x, y, sizeX, sizeY;
        QRect expected;
    };
    // A negative size extends backwards from the start: x = 30 with size -7 covers 23..30. An edge
    // exactly on the border still counts as inside and leaves a zero-width window there, whereas x
    // = 101 is outside. With both opposite edges outside the result is empty, even for -1..101,
    // which covers the frame.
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

TEST(FoldTest, ShowsTheStartPositionFirstAndKeepsTheLastWhenSpent) {
    const QImage picture = raster::NewBitmap(100, 80);
    Fold fold(0, 0, 10, 80, 2, 10, 0, picture);
    EXPECT_TRUE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(0, 0, 10, 80));
    // The second window is shown by the same call that reports the steps are spent, so a caller
    // must still paint after a false result.
    EXPECT_FALSE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(10, 0, 20, 80));
    EXPECT_FALSE(fold.Step());
    EXPECT_EQ(fold.RevealRect, Ltrb(10, 0, 20, 80));
    // X is already one step beyond the window last shown, at 0 + 2 * 10, while that window stays
    // at 10..20.
    EXPECT_EQ(fold.X, 20);
}

// A zoom whose rectangle reaches past the frame is stretched as if the frame went on
// and cut to it; the stretch goes through a scratch picture only the size of its
// part on the frame, and the request stays on the frame.
TEST(ZoomTest, AZoomReachingPastTheFrameIsCutToItThroughAScratchOfThatPart) {
    constexpr int kWidth = 40, kHeight = 30;
    QImage picture = raster::NewBitmap(kWidth, kHeight);
    // Red holds x and green holds y, so a stretch that samples from the wrong place changes the
    // colours.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, 0xFF000000u | (x << 16) | (y << 8));
    const QImage old = raster::NewBitmap(kWidth, kHeight);
    const QRect frame(0, 0, kWidth, kHeight);
    struct Case {
        const char* name;
        int x0, y0;
    };
    for (const Case& c : {Case{"past the top left", -3, -2}, Case{"past the bottom right", 27, 18},
                          Case{"inside", 5, 4}}) {
        SCOPED_TRACE(c.name);
        test::EffectRecorder run(old, picture, 1);
        std::vector<Zoom> zooms(1);
        zooms[0].Init(c.x0, c.y0, 16, 12, 1, 0, 0, 0, 0, Ltrb(4, 2, 24, 22));
        // Called without Run, so no clock read has counted a frame and the request is recorded
        // under frame -1; only its rectangles and source are checked.
        StepZooms(run, zooms);
        QImage expected = old;
        // The reference is a single stretch with the uncut rectangles, so cutting the zoom to the
        // frame must not alter its scale or sampling.
        raster::CopyScaled(expected, zooms[0].ZoomRect, picture, zooms[0].ShownRect);
        EXPECT_EQ(run.Surface(), expected);
        // Guards the indexing of the first request below.
        ASSERT_EQ(run.Paints().size(), 1u);
        const QRect shown = zooms[0].ZoomRect.intersected(frame);
        EXPECT_EQ(run.Paints()[0].dstRect, shown);
        EXPECT_TRUE(frame.contains(run.Paints()[0].dstRect));
        // The branch follows the recorded source, not the case name.
        if (run.Paints()[0].source == test::PaintSource::Scratch)
            EXPECT_EQ(run.Scratch().size(), shown.size());
        else
            EXPECT_TRUE(run.Scratch().isNull()) << "no scratch for a zoom on the frame";
    }
}

}  // namespace
}  // namespace ss
