// The worked examples of effects 69 to 120, and the pieces they are built from.
#include <gtest/gtest.h>

#include <QRegion>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "support/filled_bitmap.h"
#include "transitions/effect_recorder.h"
#include "transitions/fold_fade.h"
#include "transitions/recording_target.h"
#include "transitions/region_reveal.h"

namespace ss {
namespace {

using raster::Ltrb;
using raster::Pixel;
using test::EffectRecorder;
using test::PaintSource;

// Each picture fills a single colour channel, so the red and blue of a blended pixel tell how much
// of either picture it holds.
constexpr Pixel kOld = 0xFFFF0000u;  // pure red
constexpr Pixel kNew = 0xFF0000FFu;  // pure blue

using test::Filled;

// A pixel's colour alone; blends over the cleared Scratch leave it translucent.
QRgb Colour(QRgb pixel) { return pixel | 0xFF000000u; }

// Compares alpha and colour exactly, so a pixel part-way through a fade does not count as new.
bool IsNew(const QImage& surface, int x, int y) { return surface.pixel(x, y) == kNew; }

// The new picture with the old one left inside box.
QImage OldInside(const QRect& box, int width, int height) {
    QImage expected = Filled(width, height, kNew);
    raster::CopyScaled(expected, box, Filled(width, height, kOld), box);
    return expected;
}

// The last frame is included: FramesUpTo(8) gives nine numbers, 0 to 8.
std::vector<int> FramesUpTo(int last) {
    std::vector<int> frames;
    for (int f = 0; f <= last; ++f) frames.push_back(f);
    return frames;
}

// Holds the recorder by reference and so must not outlive it. A check may ask frames.at() only for
// frames its example lists in keep, as at() throws for others.
struct Shown {
    const EffectRecorder& run;
    std::map<int, QImage> frames;  // the surface after each kept frame
};

// One run with its expected outcome. The check is called once, after the whole run; keep stays
// empty where the paint requests, the frame count or the final surface are enough.
struct WorkedExample {
    std::string name;
    int effect, width, height, steps;
    std::vector<int> keep;
    std::function<void(const Shown&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WorkedExample. Failures then print the name instead of the object's raw bytes.
void PrintTo(const WorkedExample& example, std::ostream* os) { *os << example.name; }

const std::vector<WorkedExample> kWorkedExamples = {
    {"BoxOutGrowsFourPixelsPerSide",
     69,
     1024,
     768,
     256,
     {},
     [](const Shown& s) {
         // Each side moves 1024 / 256 = 4 pixels a frame, so the half width of 512 takes 128
         // frames. The height keeps the frame's proportions, 3 pixels per side, hence 381..387
         // around the middle row 384.
         EXPECT_EQ(s.run.Frames(), 128);
         const auto& paints = s.run.Paints();
         ASSERT_EQ(paints.size(), 128u);
         EXPECT_EQ(paints.front().dstRect, Ltrb(508, 381, 516, 387));
         EXPECT_EQ(paints.back().dstRect, Ltrb(0, 0, 1024, 768));
         for (const auto& paint : paints) {
             EXPECT_EQ(paint.source, PaintSource::New);
             // Equal rectangles mean the new picture is uncovered in place, neither shifted nor
             // scaled.
             EXPECT_EQ(paint.srcRect, paint.dstRect);
         }
     }},
    {"BoxInShrinksOnePixelPerSideWhenStepsExceedWidth",
     70,
     60,
     40,
     100,
     {0, 10, 29},
     [](const Shown& s) {
         // 60 / 100 is 0 in whole numbers, so the least step of 1 pixel applies and the half width
         // of 30 takes 30 frames. At frame 10 the top edge is at 10 * 40 / 60 = 6.67, rounded to
         // 7.
         EXPECT_EQ(s.run.Frames(), 30);
         EXPECT_EQ(s.frames.at(0), Filled(60, 40, kOld));
         EXPECT_EQ(s.frames.at(10), OldInside(Ltrb(10, 7, 50, 33), 60, 40));
         EXPECT_EQ(s.frames.at(29), OldInside(Ltrb(29, 19, 31, 21), 60, 40));
     }},
    {"EllipseOutStartsUnchangedAndEndsAfterFrame22",
     71,
     119,
     95,
     32,
     {0},
     [](const Shown& s) {
         // 32 / 1.5 cut to 21, plus 2, makes 23 frames, numbered 0 to 22.
         EXPECT_EQ(s.run.Frames(), 23);
         EXPECT_EQ(s.frames.at(0), Filled(119, 95, kOld));
     }},
    {"EllipseInClosesOnTheCentre",
     72,
     119,
     95,
     32,
     {0, 20},
     [](const Shown& s) {
         EXPECT_EQ(s.run.Frames(), 23);
         EXPECT_EQ(s.frames.at(0), Filled(119, 95, kOld));
         // Two frames before the end two opposite corners are uncovered, while the middle pixel,
         // 119 / 2 = 59 by 95 / 2 = 47, still shows the old picture.
         const QImage& nearEnd = s.frames.at(20);
         EXPECT_FALSE(IsNew(nearEnd, 59, 47));
         EXPECT_TRUE(IsNew(nearEnd, 0, 0));
         EXPECT_TRUE(IsNew(nearEnd, 118, 94));
     }},
    {"EllipseFromLeftRuns152FramesAndSquaresOff",
     73,
     40,
     30,
     100,
     {},
     [](const Shown& s) {
         // 1.5 * 100 + 2 = 152: the count follows from the steps alone, however small the frame.
         EXPECT_EQ(s.run.Frames(), 152);
         EXPECT_EQ(s.run.Surface(), Filled(40, 30, kNew));
     }},
    {"ClockSweepsEachEdgeInTwoFrames", 83, 64, 48, 8, FramesUpTo(8),
     [](const Shown& s) {
         // Eight steps take nine frames, as frame 0 shows the untouched old picture. That leaves 8
         // / 4 = 2 frames for each edge.
         EXPECT_EQ(s.run.Frames(), 9);
         EXPECT_EQ(s.frames.at(0), Filled(64, 48, kOld));
         // Frames 1-2 the top edge, 3-4 the right, 5-6 the bottom, 7-8 the left.
         const std::vector<std::function<QPoint(int)>> edges = {
             [](int k) { return QPoint(k, 0); }, [](int k) { return QPoint(63, k); },
             [](int k) { return QPoint(k, 47); }, [](int k) { return QPoint(0, k); }};
         for (int frame = 1; frame <= 8; ++frame) {
             // Whole division pairs the frames: 1 and 2 give edge 0, 7 and 8 give edge 3.
             const auto& edge = edges[(frame - 1) / 2];
             bool reached = false;
             // Stopping at 46 keeps the corners out on the 48 pixel high sides, since a corner
             // belongs to two edges and could turn in the other edge's frame.
             for (int k = 1; k < 47; ++k) {
                 const QPoint p = edge(k);
                 // One pixel that is old in the frame before and new in this one is enough to show
                 // that the sweep moved along this edge.
                 reached |= !IsNew(s.frames.at(frame - 1), p.x(), p.y()) &&
                            IsNew(s.frames.at(frame), p.x(), p.y());
             }
             EXPECT_TRUE(reached) << "frame " << frame;
         }
     }},
    {"TrianglesCoverTheGridAtFrameCAndStopOneFrameLater",
     87,
     120,
     96,
     8,
     {4},
     [](const Shown& s) {
         // The grid is full at frame 8 / 2 = 4, and frame 5 follows with nothing left to uncover,
         // so six frames are counted.
         EXPECT_EQ(s.run.Frames(), 6);
         EXPECT_EQ(s.frames.at(4), Filled(120, 96, kNew));
     }},
    {"QuarterClockPassesTheFarCornerAtFrame115",
     88,
     800,
     600,
     200,
     {114, 115, 116},
     [](const Shown& s) {
         EXPECT_EQ(s.run.Frames(), 201);
         // Each of the two pixels is read in the frame before it turns and in the frame where it
         // turns, which pins the sweep to an exact frame on both sides of the corner.
         EXPECT_FALSE(IsNew(s.frames.at(114), 798, 0));
         EXPECT_TRUE(IsNew(s.frames.at(115), 798, 0));
         EXPECT_FALSE(IsNew(s.frames.at(115), 799, 5));
         EXPECT_TRUE(IsNew(s.frames.at(116), 799, 5));
         EXPECT_EQ(s.run.Surface(), Filled(800, 600, kNew));
     }},
    {"RandomLinesRevealEveryStripOnce", 96, 8, 768, 256, FramesUpTo(255),
     [](const Shown& s) {
         // The loop below reads all 256 frames through at(), so a shorter run has to stop here.
         ASSERT_EQ(s.run.Frames(), 256);
         std::set<int> strips;
         for (int frame = 0; frame < 256; ++frame) {
             std::vector<int> revealed;
             for (int y = 0; y < 768; ++y) {
                 // Frame 0 has no frame before it to compare with, so whatever is new in it counts
                 // as revealed then.
                 const bool before = frame > 0 && IsNew(s.frames.at(frame - 1), 0, y);
                 if (!before && IsNew(s.frames.at(frame), 0, y)) revealed.push_back(y);
             }
             // A strip is 768 / 256 = 3 rows. The assertion also guards the reads of revealed[0]
             // and revealed[2].
             ASSERT_EQ(revealed.size(), 3u) << "frame " << frame;
             EXPECT_EQ(revealed[0] % 3, 0);
             // The rows were gathered in ascending order, so three of them spanning two are
             // adjacent.
             EXPECT_EQ(revealed[2], revealed[0] + 2);
             strips.insert(revealed[0] / 3);
         }
         // As many different strips as frames: none came twice and none was left out, whatever
         // order the random source gave.
         EXPECT_EQ(strips.size(), 256u);
     }},
    {"RandomRectanglesTake148CellsPerFrame",
     98,
     20,
     600,
     200,
     {},
     [](const Shown& s) {
         // Only the count and the finished surface are checked, so the cells may come in any
         // order.
         EXPECT_EQ(s.run.Frames(), 155);
         EXPECT_EQ(s.run.Surface(), Filled(20, 600, kNew));
     }},
    {"RandomLargeEllipsesTakeOneCellPerFrame",
     100,
     119,
     95,
     32,
     {},
     [](const Shown& s) {
         EXPECT_EQ(s.run.Frames(), 121);
         EXPECT_EQ(s.run.Surface(), Filled(119, 95, kNew));
     }},
    {"RandomEllipsesOnAFrameTooLowForOneCell",
     99,
     30,
     6,
     32,
     {},
     [](const Shown& s) {
         // Even here the surface has to end wholly new without help, because the recorder does not
         // run the engine's final paint.
         EXPECT_EQ(s.run.Frames(), 4);
         EXPECT_EQ(s.run.Surface(), Filled(30, 6, kNew));
     }},
    {"SpiralStartsBesideTheCentre",
     101,
     119,
     95,
     32,
     {},
     [](const Shown& s) {
         ASSERT_FALSE(s.run.Paints().empty());
         const auto& first = s.run.Paints().front();
         EXPECT_EQ(first.source, PaintSource::New);
         // The block of 15 by 12 pixels ends just above and to the left of the middle pixel (59,
         // 47). Moving 12 columns a frame, it overlaps its last place by 3.
         EXPECT_EQ(first.dstRect, Ltrb(44, 35, 59, 47));
         // The block moves 12 pixels a frame.
         EXPECT_EQ(s.run.Paints()[1].dstRect, Ltrb(56, 35, 71, 47));
     }},
    {"ZoomInGrowsFromTheCentreRoundingHalvesToEven",
     103,
     800,
     600,
     200,
     {},
     [](const Shown& s) {
         EXPECT_EQ(s.run.Frames(), 200);
         const auto& paints = s.run.Paints();
         ASSERT_EQ(paints.size(), 200u);
         EXPECT_EQ(paints.front().source, PaintSource::New);
         // The first picture is 800 / 200 = 4 wide and 600 / 200 = 3 high. Its vertical edges,
         // 298.5 and 301.5, round to the even 298 and 302, so it is painted 4 rows high.
         EXPECT_EQ(paints.front().dstRect, Ltrb(398, 298, 402, 302));
         EXPECT_EQ(paints.back().dstRect, Ltrb(0, 0, 800, 600));
         EXPECT_EQ(s.run.Surface(), Filled(800, 600, kNew));
     }},
    {"CrossfadeStepsTheAlphaByTwo",
     115,
     16,
     12,
     256,
     {0, 126},
     [](const Shown& s) {
         // The alpha climbs by 765 / 256 = 2 and stays below 255: 254 / 2 = 127 frames, from alpha
         // 2 at frame 0 to 254 at frame 126. The old red keeps the rest, 255 - 2 = 253.
         EXPECT_EQ(s.run.Frames(), 127);
         EXPECT_EQ(qBlue(s.frames.at(0).pixel(5, 5)), 2);
         EXPECT_EQ(qRed(s.frames.at(0).pixel(5, 5)), 253);
         EXPECT_EQ(qBlue(s.frames.at(126).pixel(5, 5)), 254);
     }},
    {"CrossfadeInThePreviewTakes11Frames",
     115,
     119,
     95,
     32,
     {},
     [](const Shown& s) { EXPECT_EQ(s.run.Frames(), 11); }},
    {"FadeToBlackIsBlackInTheMiddleFrame",
     116,
     16,
     12,
     765,
     {125, 126, 253},
     [](const Shown& s) {
         // With 765 steps the alpha climbs by 1, so frame f has alpha f + 1. Red falls twice as
         // fast, to 255 - 2 * 126 = 3 at frame 125; at alpha 127 both pictures are gone, and by
         // 254 blue has risen to 2 * 127 = 254.
         EXPECT_EQ(s.run.Frames(), 254);
         EXPECT_EQ(qRgb(3, 0, 0), Colour(s.frames.at(125).pixel(5, 5)));
         EXPECT_EQ(qRgb(0, 0, 0), Colour(s.frames.at(126).pixel(5, 5)));
         EXPECT_EQ(qRgb(0, 0, 254), Colour(s.frames.at(253).pixel(5, 5)));
     }},
    {"FadeUnfoldBandRunsOneStepAheadOfTheWipe",
     117,
     1000,
     10,
     100,
     {0},
     [](const Shown& s) {
         // The wipe's window, one step of 10 columns, then the band of 100.
         const QImage& first = s.frames.at(0);
         // One step is 1000 / 100 = 10 columns, so the wipe covers 0..9 and the band 10..109.
         EXPECT_EQ(first.pixel(0, 5), kNew);
         EXPECT_EQ(first.pixel(9, 5), kNew);
         EXPECT_EQ(first.pixel(10, 5), kNew);   // opaque where it meets the wipe
         EXPECT_EQ(first.pixel(109, 5), kOld);  // gone at the far side
         // Half-way along the band both pictures show; the exact mix is left open.
         EXPECT_GT(qBlue(first.pixel(60, 5)), 0);
         EXPECT_GT(qRed(first.pixel(60, 5)), 0);
         EXPECT_EQ(first.pixel(110, 5), kOld);
     }},
};

class WorkedExampleTest : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, RunsAsDescribed) {
    const WorkedExample& example = GetParam();
    EffectRecorder run(Filled(example.width, example.height, kOld),
                       Filled(example.width, example.height, kNew), example.steps);
    // The callback below fills shown.frames while the effect runs, and run is held by reference,
    // so both have to live until the check is done.
    Shown shown{run, {}};
    const std::set<int> keep(example.keep.begin(), example.keep.end());
    // Has to be set before Run, which reports the frames as it goes, the last one after the
    // routine has returned.
    run.OnFrameShown = [&](int frame, const QImage& surface) {
        // The copy has pixels of its own, apart from the surface that the effect goes on painting.
        if (keep.count(frame)) shown.frames[frame] = surface.copy();
    };
    run.Run(example.effect);
    example.check(shown);
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Effects69To120, WorkedExampleTest, testing::ValuesIn(kWorkedExamples),
                         [](const auto& info) { return info.param.name; });

// Corners of 500 by 400 exceed the rectangle's 168 by 126, so they are held to its size and
// together form the full ellipse. The negative origin must not disturb this.
TEST(RoundRectRegion, CornersAsLargeAsTheRectangleGiveTheInscribedEllipse) {
    EXPECT_EQ(RoundRectRegion(-25, -16, 143, 110, 500, 400),
              EllipseRegion(Ltrb(-25, -16, 143, 110)));
}

TEST(RoundRectRegion, TakesItsCornersInEitherOrder) {
    EXPECT_EQ(RoundRectRegion(40, 30, 0, 0, 10, 8), RoundRectRegion(0, 0, 40, 30, 10, 8));
    // A rectangle without width has no area and gives the empty region.
    EXPECT_EQ(RoundRectRegion(5, 5, 5, 20, 10, 8), QRegion());
}

TEST(RoundRectRegion, CutsOnlyTheCorners) {
    const QRegion region = RoundRectRegion(0, 0, 40, 30, 10, 8);
    EXPECT_EQ(region.boundingRect(), Ltrb(0, 0, 40, 30));
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(39, 29)));
    EXPECT_TRUE(region.contains(QPoint(20, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 15)));
    // Without corner width there is nothing to round, whatever the corner height, and the full
    // rectangle results.
    EXPECT_EQ(RoundRectRegion(0, 0, 40, 30, 0, 8), QRegion(Ltrb(0, 0, 40, 30)));
}

// The alphas hold one value per line across the band, so their number equals the width for a left
// or right opaque edge and the height for a top or bottom one.
struct BandCase {
    OpaqueEdge edge;
    int width, height;
    std::vector<int> alphas;  // along the gradient
};

class FoldFadeBandTest : public testing::TestWithParam<BandCase> {};

TEST_P(FoldFadeBandTest, CarriesTheNewPictureUnderAnAlphaGradient) {
    const BandCase& band = GetParam();
    const QImage newPicture = Filled(20, 20, 0xFF123456u);
    // The gradient runs from the opaque edge to the opposite one, so a left or right edge means
    // that whole columns fade, and the lines have to be columns too.
    const bool acrossColumns = band.edge == OpaqueEdge::Left || band.edge == OpaqueEdge::Right;
    FoldFade fold(3, 2, band.width, band.height, 1, 0, 0, newPicture, band.edge);
    FrameLines lines(20, acrossColumns);
    fold.Step(lines);
    ASSERT_EQ(fold.RevealRect, Ltrb(3, 2, 3 + band.width, 2 + band.height));
    // Over a transparent picture a band pixel keeps its own colour and alpha.
    QImage frame = Filled(20, 20, 0xFFFFFFFFu);
    lines.Compose(frame, false, Filled(20, 20, 0), newPicture);
    // Pixels are read in row 0 or column 0, outside the band's own rectangle, because FrameLines
    // composes whole columns or rows across the frame.
    for (int k = 0; k < int(band.alphas.size()); ++k) {
        const Pixel pixel = acrossColumns ? frame.pixel(3 + k, 0) : frame.pixel(0, 2 + k);
        EXPECT_EQ(qAlpha(pixel), band.alphas[k]) << "at " << k;
        // At alpha 0 the colour has no meaning, so it is compared only where something shows.
        if (band.alphas[k] > 0) {
            EXPECT_EQ(pixel & 0xFFFFFFu, 0x123456u);
        }
    }
    // The lines before and after the band still show the old picture.
    EXPECT_EQ(acrossColumns ? frame.pixel(2, 5) : frame.pixel(5, 1), 0u);
    EXPECT_EQ(acrossColumns ? frame.pixel(3 + band.width, 5) : frame.pixel(5, 2 + band.height), 0u);
}

// Across five lines the fade loses 255 * k / 4, rounded down: 0, 63, 127, 191 and 255, which
// leaves 255, 192, 128, 64 and 0. Right and bottom edges mirror this.
INSTANTIATE_TEST_SUITE_P(
    Edges, FoldFadeBandTest,
    testing::Values(BandCase{OpaqueEdge::Left, 5, 2, {255, 192, 128, 64, 0}},
                    BandCase{OpaqueEdge::Right, 5, 2, {0, 64, 128, 192, 255}},
                    BandCase{OpaqueEdge::Top, 2, 5, {255, 192, 128, 64, 0}},
                    BandCase{OpaqueEdge::Bottom, 2, 5, {0, 64, 128, 192, 255}},
                    // One pixel across leaves nothing to fade: the band stays opaque.
                    BandCase{OpaqueEdge::Left, 1, 3, {255}},
                    BandCase{OpaqueEdge::Bottom, 3, 1, {255}}));

// Each column or row of a composed frame comes from the line its last paint gave it;
// a paint whose source lines fall off the picture leaves those lines as they were.
TEST(FrameLines, ComposesEachLineFromTheLineItLastShowed) {
    const QImage oldPicture = test::TestPicture(8, 6, 1), newPicture = test::TestPicture(8, 6, 2);
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        // A rectangle across the lines a..b, spanning the frame the other way.
        auto across = [&](int a, int b) { return columns ? Ltrb(a, 0, b, 6) : Ltrb(0, a, 8, b); };
        FrameLines lines(columns ? 8 : 6, columns);
        lines.ShowOld(across(0, 2), across(3, 5));
        lines.ShowNew(across(4, 6), across(4, 6));
        lines.ShowNew(across(2, 4), across(-1, 1));  // line 2 would come from line -1
        QImage frame = Filled(8, 6, 0);
        lines.Compose(frame, false, oldPicture, newPicture);
        // For each line, the picture (1 old, 2 new) and the line in it that has to show.
        const int expected[][2] = {{1, 3}, {1, 4}, {1, 2}, {2, 0}, {2, 4}, {2, 5}};
        for (int line = 0; line < 6; ++line) {
            const QImage& picture = expected[line][0] == 1 ? oldPicture : newPicture;
            const int from = expected[line][1];
            const QPoint at = columns ? QPoint(line, 3) : QPoint(3, line);
            const QPoint source = columns ? QPoint(from, 3) : QPoint(3, from);
            EXPECT_EQ(frame.pixel(at), picture.pixel(source)) << "line " << line;
        }
    }
}

// Writing only the lines that changed onto the last frame gives the frame that writing
// every line would, whatever each frame moves, shifts or fades.
TEST(FrameLines, AFrameWrittenOverTheLastEqualsOneWrittenWhole) {
    const QImage oldPicture = test::TestPicture(23, 9, 1), newPicture = test::TestPicture(23, 9, 2);
    for (const bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "columns" : "rows");
        const int count = columns ? 23 : 9;
        auto across = [&](int a, int b) { return columns ? Ltrb(a, 0, b, 9) : Ltrb(0, a, 23, b); };
        ThreadSafeRandom random(5);
        auto pick = [&](int below) { return random.Next(below); };
        // Both get the same changes. One is composed in full on a fresh image each time, the other
        // onto its own last frame.
        FrameLines whole(count, columns), changed(count, columns);
        QImage kept = Filled(23, 9, 0);
        for (int frame = 0; frame < 60; ++frame) {
            // Each frame changes a few lines, some not at all, as the effects' frames do.
            for (int change = pick(3); change > 0; --change) {
                // A run that starts near the last line can reach past the frame, and a shifted
                // source can lie partly off the picture, so clipping is exercised too.
                const int first = pick(count), length = 1 + pick(4), shift = pick(5) - 2;
                const QRect dst = across(first, first + length);
                const QRect src = across(first + shift, first + shift + length);
                std::vector<uint32_t> gradient;
                // Only the top byte is set: an entry carries an alpha, and the colour comes from
                // the new picture.
                for (int k = 0; k < length; ++k) gradient.push_back(uint32_t(pick(256)) << 24);
                const int kind = pick(3);
                for (FrameLines* lines : {&whole, &changed}) {
                    if (kind == 0) lines->ShowOld(dst, src);
                    if (kind == 1) lines->ShowNew(dst, src);
                    if (kind == 2) lines->ShowFaded(dst, gradient);
                }
            }
            // The green fill makes a line that a full composition failed to write stand out.
            QImage expected = Filled(23, 9, 0xFF00FF00u);
            whole.Compose(expected, false, oldPicture, newPicture);
            // On frame 0 nothing has been composed into kept yet, so the flag is false. After that
            // kept has to stay untouched between calls, as unchanged lines are taken from it.
            changed.Compose(kept, frame > 0, oldPicture, newPicture);
            ASSERT_EQ(kept, expected) << "frame " << frame;
        }
    }
}

// Halves round to even, so a band at a half position can span a line more than its
// gradient: that line shows the old picture, not what an earlier frame left there.
TEST(FoldFadeBand, ALineBeyondTheGradientKeepsTheOldPicture) {
    const QImage newPicture = Filled(20, 4, kNew);
    FrameLines lines(20, true);
    // With all lines showing the new picture beforehand, old pixels in the result can only come
    // from the band.
    lines.ShowNew(Ltrb(0, 0, 20, 4), Ltrb(0, 0, 20, 4));
    FoldFade fold(2, 0, 5, 4, 2, 0.5, 0, newPicture, OpaqueEdge::Left);
    fold.Step(lines);
    // The second step puts the band at 2.5 to 7.5, which rounds to 2 and 8: six columns for a
    // gradient of five.
    fold.Step(lines);
    ASSERT_EQ(fold.RevealRect, Ltrb(2, 0, 8, 4));
    QImage frame = Filled(20, 4, 0);
    lines.Compose(frame, false, Filled(20, 4, kOld), newPicture);
    EXPECT_EQ(frame.pixel(2, 1), kNew);
    // Column 6 has the gradient's last entry, alpha 0. Column 7 lies beyond the gradient and still
    // has to lose the new picture set above, while column 8, outside the band, keeps it.
    EXPECT_EQ(frame.pixel(6, 1), kOld);
    EXPECT_EQ(frame.pixel(7, 1), kOld);
    EXPECT_EQ(frame.pixel(8, 1), kNew);
}

}  // namespace
}  // namespace ss
