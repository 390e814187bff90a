// The worked examples of the slide, unfold, line and line-drop effects.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "transitions/effect_recorder.h"
#include "transitions/recording_target.h"

namespace ss {
namespace {

using raster::Ltrb;
using test::RecordedPaint;
using test::RecordedRun;

// Each entry pairs an effect number, picture size and step count with checks on the frames
// painted. WorkedExamples makes the RecordedRun, passes it to check, then compares the finished
// surface with the new picture, so an entry only looks at its frames. Frames and windows count
// from 0. check returns void because the ASSERT macros need that.
struct Example {
    const char* name;
    int effect, width, height, steps;
    std::function<void(const RecordedRun&)> check;
};

// The rectangle window `index` paints in `frame`.
QRect WindowRect(const RecordedRun& run, uint32_t frame, size_t index) {
    const auto requests = run.FrameRequests(frame);
    // An index past the frame's requests gives a null rectangle. isEmpty() is true for that too,
    // so the emptiness checks below accept a window that was not painted as well as one with an
    // empty rectangle.
    return index < requests.size() ? requests[index].dstRect : QRect();
}

const Example kExamples[] = {
    {"effect 1 slides in from the top left by a quarter frame per step", 1, 200, 160, 4,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 4);
         for (int k = 1; k <= 4; ++k) {
             const auto frame = run.FrameRequests(k - 1);
             ASSERT_EQ(frame.size(), 1u);
             // The bottom right corner of the picture leads: step 1 puts source (150, 120) to
             // (200, 160) at (0, 0) to (50, 40). Both rectangles have the same size, so nothing is
             // scaled.
             EXPECT_EQ(frame[0].dstRect, Ltrb(0, 0, 50 * k, 40 * k));
             EXPECT_EQ(frame[0].srcRect, Ltrb(200 - 50 * k, 160 - 40 * k, 200, 160));
         }
     }},
    {"effect 14 with N = 8 lasts until the tenth strip has come in", 14, 200, 150, 8,
     [](const RecordedRun& run) { EXPECT_EQ(run.Frames(), 26); }},
    {"effect 21 with W = 1000 and N = 100 shifts each blind by one pixel per step", 21, 1000, 20,
     100,
     [](const RecordedRun& run) {
         for (const int f : {0, 49, 99}) {
             const auto frame = run.FrameRequests(f);
             ASSERT_EQ(frame.size(), 10u);
             for (int k = 1; k <= 10; ++k) {
                 const int left = 100 * (k - 1), right = 100 * k;
                 // Each blind is 100 pixels wide and brings in its right edge first. For the first
                 // blind in frame 49, source columns 50 to 99 land on columns 0 to 49; in frame 99
                 // the whole blind is in place.
                 EXPECT_EQ(frame[k - 1].dstRect, Ltrb(left, 0, left + f + 1, 20));
                 EXPECT_EQ(frame[k - 1].srcRect, Ltrb(right - f - 1, 0, right, 20));
             }
         }
     }},
    {"effect 23 with W = 1024 and N = 256 reveals four columns per frame", 23, 1024, 10, 256,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 256);
         // A request covers just its own four columns, not those revealed before: frame 128 paints
         // columns 512 to 515.
         for (const int k : {0, 1, 128, 255})
             EXPECT_EQ(WindowRect(run, k, 0), Ltrb(4 * k, 0, 4 * k + 4, 10));
     }},
    {"effect 24 paints N + 1 frames, the last with nothing new", 24, 200, 150, 32,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 33);
         EXPECT_TRUE(WindowRect(run, 32, 0).isEmpty());
         EXPECT_EQ(WindowRect(run, 31, 0), Ltrb(0, 0, 6, 150));
     }},
    {"effect 36 with N = 100 lasts until the tenth strip arrives", 36, 200, 150, 100,
     [](const RecordedRun& run) { EXPECT_EQ(run.Frames(), 550); }},
    {"effect 41 with N = 12 gives strip 1 fourteen steps and strip 3 seventeen", 41, 200, 150, 12,
     [](const RecordedRun& run) {
         // A window repaints its last rectangle once its steps are spent.
         EXPECT_NE(WindowRect(run, 12, 1), WindowRect(run, 13, 1));
         // Frame 13 is the fourteenth step, the last in which strip 1 moves, so frame 20 must
         // still show the same rectangle. Strip 3 gets there three frames later.
         EXPECT_EQ(WindowRect(run, 13, 1), WindowRect(run, 20, 1));
         EXPECT_NE(WindowRect(run, 15, 3), WindowRect(run, 16, 3));
         EXPECT_EQ(WindowRect(run, 16, 3), WindowRect(run, 20, 3));
     }},
    {"effect 43 with N = 1000 and W = 800 fills alternate one-pixel columns", 43, 800, 30, 1000,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 400);
         for (const int f : {0, 1, 200, 399}) {
             // One window takes the even columns from the left, the other the odd ones from the
             // right, so 800 / 2 = 400 frames fill the picture though N is 1000. Frame 200 paints
             // columns 400 and 399.
             EXPECT_EQ(WindowRect(run, f, 0), Ltrb(2 * f, 0, 2 * f + 1, 30));
             EXPECT_EQ(WindowRect(run, f, 1), Ltrb(799 - 2 * f, 0, 800 - 2 * f, 30));
         }
     }},
    {"effect 47 with N = 100 brings the even lines in after the odd ones", 47, 200, 64, 100,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 200);
         // Line 1 is done after 100 frames and repaints its last rectangle.
         EXPECT_EQ(WindowRect(run, 99, 0), Ltrb(198, 0, 200, 2));
         EXPECT_EQ(WindowRect(run, 150, 0), Ltrb(198, 0, 200, 2));
         // Line 2 enters from the left at frame 101.
         EXPECT_TRUE(WindowRect(run, 99, 1).isEmpty());
         EXPECT_EQ(WindowRect(run, 100, 1), Ltrb(0, 2, 2, 4));
     }},
    {"effect 61 with N = 30 lasts 101 frames", 61, 200, 150, 30,
     [](const RecordedRun& run) { EXPECT_EQ(run.Frames(), 101); }},
    {"effect 63 with H = 12 and N = 100 makes passes of three steps", 63, 120, 12, 100,
     [](const RecordedRun& run) {
         // Three 40-pixel periods fit the width of 120, one per step, and four quarters fill a
         // period: 3 * 4 = 12 frames, not 100.
         ASSERT_EQ(run.Frames(), 12);
         // Pass 1 fills the first quarter of every 40-pixel period.
         EXPECT_EQ(WindowRect(run, 1, 0), Ltrb(40, 0, 50, 12));
     }},
    {"effect 65 with N = 4 paints three frames of band and stretched line", 65, 200, 150, 4,
     [](const RecordedRun& run) {
         ASSERT_EQ(run.Frames(), 3);
         for (int f = 0; f < 3; ++f) {
             const auto frame = run.FrameRequests(f);
             ASSERT_EQ(frame.size(), 2u);
             EXPECT_EQ(frame[0].dstRect, Ltrb(50 * f, 0, 50 * f + 50, 150));
             // The column just right of the band is stretched to the right edge: in frame 0,
             // column 50 fills columns 50 to 199. A fourth step would need column 200, which lies
             // outside the picture, hence N - 1 frames.
             const int line = 50 * (f + 1);
             EXPECT_EQ(frame[1].srcRect, Ltrb(line, 0, line + 1, 150));
             EXPECT_EQ(frame[1].dstRect, Ltrb(line, 0, 200, 150));
         }
     }},
};

TEST(SlideUnfoldExamplesTest, WorkedExamples) {
    for (const Example& example : kExamples) {
        SCOPED_TRACE(example.name);
        RecordedRun run(example.effect, example.width, example.height, example.steps);
        example.check(run);
        // A failed ASSERT inside check leaves only the lambda, so this comparison and the
        // remaining examples still run.
        EXPECT_EQ(run.target.Surface(), run.newPicture);
    }
}

// The old picture's halves move apart from an unmoved first frame, half a step per
// frame each, while the new picture opens between them.
TEST(SlideUnfoldExamplesTest, TheDoorOpeningMovesTheOldHalvesApart) {
    const QImage oldPicture = test::TestPicture(200, 150, 1);
    const QImage newPicture = test::TestPicture(200, 150, 2);
    test::EffectRecorder run(oldPicture, newPicture, 8);
    std::map<int, QImage> frames;
    // The surface is painted on after the callback returns, so each frame is kept as a deep copy.
    run.OnFrameShown = [&](int frame, const QImage& surface) { frames[frame] = surface.copy(); };
    run.Run(10);
    ASSERT_EQ(run.Frames(), 9);
    for (const int y : {0, 75, 149}) {
        SCOPED_TRACE(y);
        for (const int x : {0, 50, 80, 120, 150, 199})
            EXPECT_EQ(frames[0].pixel(x, y), oldPicture.pixel(x, y)) << x;
        // The opening already shows in the first frame, at the first column of the right half,
        // while columns 80 and 120 are still old.
        EXPECT_EQ(frames[0].pixel(100, y), newPicture.pixel(100, y));
        // Seven steps of 12.5 pixels on, each half has moved 76 pixels out.
        EXPECT_EQ(frames[6].pixel(0, y), oldPicture.pixel(76, y));
        EXPECT_EQ(frames[6].pixel(199, y), oldPicture.pixel(123, y));
        EXPECT_EQ(frames[6].pixel(100, y), newPicture.pixel(100, y));
    }
}

}  // namespace
}  // namespace ss
