/*
 * Plays small GIFs, written and decoded in memory, through GifAnimation and GifFramePicture and
 * compares single pixels. Stage ties the parts together: it loads a GIF into an animation that
 * draws into the stage's own display image, reports renewed rectangles to `shown` and asks a
 * FakeTimer for its next tick. No time passes; a test calls Animate, then Tick once for each frame
 * it wants drawn, and reads the display, the rectangles or the recorded intervals afterwards.
 */
#include "render/gif_animation.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/filled_bitmap.h"
#include "support/gif_writer.h"

namespace ss {
namespace {

using raster::Pixel;
using namespace test;  // the GIF writer and its colours

constexpr Pixel kGround = 0xFF808080u;  // the backdrop
constexpr Pixel kFrame = 0xFF404040u;   // the item's frame round its place

// Records what the animation asks of its timer; the test fires it by calling Tick.
class FakeTimer : public OneShotTimer {
public:
    void Start(int intervalMs) override {
        running = true;
        intervals.push_back(intervalMs);
    }
    void Stop() override { running = false; }

    // Tick does not clear this, since the test calls it directly; after the last frame of a GIF
    // played once it turns false only through the animation's own call of Stop.
    bool running = false;
    std::vector<int> intervals;
};

GifFrameContents FrameAt(int left, std::vector<uint8_t> indices,
                         int disposal = DISPOSAL_UNSPECIFIED,
                         int transparentIndex = NO_TRANSPARENT_COLOR) {
    // Braced initialisers are evaluated from left to right, so the size is read before the vector
    // is moved from.
    GifFrameContents frame{QRect(left, 0, static_cast<int>(indices.size()), 1), std::move(indices)};
    frame.disposal = disposal;
    frame.transparentIndex = transparentIndex;
    return frame;
}

// A 3 x 1 GIF (red, green, blue, white; background index `background`) shown 1:1
// at (1, 1) of a 5 x 3 display that shows the item's dark grey frame, over a grey
// backdrop.
struct Stage {
    explicit Stage(std::vector<GifFrameContents> frames, bool looping = true, int background = 0)
        : animation(timer, [this](const QRect& rect) { shown.push_back(rect); }) {
        GifContents contents{QSize(3, 1), kTestColors, background, looping, std::move(frames)};
        // The backdrop has the size of the placement, not of the display, so its pixel (0, 0)
        // belongs at display (1, 1). The accessor returns a reference, so drawing lands in
        // `display` itself.
        animation.Load(GifDecoder(WriteGif(contents)),
                       GifStage{test::Filled(3, 1, kGround), placement,
                                [this]() -> QImage& { return display; }});
    }

    // The item's pixels on the display.
    std::vector<Pixel> Item() const {
        std::vector<Pixel> pixels;
        for (int x = placement.left(); x <= placement.right(); ++x)
            pixels.push_back(display.pixel(x, 1));
        return pixels;
    }

    QImage display = test::Filled(5, 3, kFrame);
    QRect placement{1, 1, 3, 1};
    FakeTimer timer;
    std::vector<QRect> shown;
    // Declared last, so that the timer and the image it uses are built before it and destroyed
    // after it. Its callbacks hold `this`, so a Stage has to stay where it was built.
    GifAnimation animation;
};

TEST(GifAnimation, WaitsTheDelayOfTheNextFrame) {
    struct Case {
        const char* name;
        std::vector<int> delaysCs;
        bool looping;
        std::vector<int> framesDrawn;  // until the timer stays off, or 7 ticks
        std::vector<int> intervals;
    };
    // The first wait is 1 ms; after that, drawing a frame starts the wait of the one after it:
    // with delays of 10, 20 and 30 hundredths of a second, drawing frame 0 asks for 200 ms. A
    // looping GIF wraps to frame 0's 100 ms, one played once never waits for it. A zero delay
    // becomes 100 ms, while 5 hundredths stay 50 ms.
    const Case cases[] = {
        {"looping",
         {10, 20, 30},
         true,
         {0, 1, 2, 0, 1, 2, 0},
         {1, 200, 300, 100, 200, 300, 100, 200}},
        {"once", {10, 20, 30}, false, {0, 1, 2}, {1, 200, 300}},
        {"zero delays",
         {0, 0, 0},
         true,
         {0, 1, 2, 0, 1, 2, 0},
         {1, 100, 100, 100, 100, 100, 100, 100}},
        {"two frames once", {0, 5}, false, {0, 1}, {1, 50}},
    };
    for (const Case& c : cases) {
        std::vector<GifFrameContents> frames;
        for (int delay : c.delaysCs) {
            // The frame number doubles as the colour index, so frame 0 is all red, 1 green and 2
            // blue, and one pixel tells which was drawn last.
            frames.push_back(FrameAt(
                0, {uint8_t(frames.size()), uint8_t(frames.size()), uint8_t(frames.size())}));
            frames.back().delayCs = delay;
        }
        Stage stage(frames, c.looping);
        stage.animation.Animate();
        std::vector<int> drawn;
        while (stage.timer.running && drawn.size() < 7) {
            // Read before Tick, as FrameIndex names the frame the coming tick draws. The limit of
            // 7 ends the looping cases, whose timer keeps running.
            drawn.push_back(stage.animation.FrameIndex());
            stage.animation.Tick();
        }
        EXPECT_EQ(drawn, c.framesDrawn) << c.name;
        EXPECT_EQ(stage.timer.intervals, c.intervals) << c.name;
        const Pixel last[] = {kRed, kGreen, kBlue};
        EXPECT_EQ(stage.display.pixel(1, 1), last[drawn.back()])
            << c.name << ": the last frame drawn stays";
    }
}

TEST(GifAnimation, OneFrameOrNoGifDoesNotAnimate) {
    Stage stage({FrameAt(0, {R, G, B})});
    stage.animation.Animate();
    EXPECT_FALSE(stage.timer.running);
    EXPECT_TRUE(stage.timer.intervals.empty());

    FakeTimer timer;
    GifAnimation empty(timer, nullptr);
    empty.Animate();
    empty.Tick();
    EXPECT_TRUE(timer.intervals.empty());
}

TEST(GifAnimation, AGifPlayedToItsEndStaysOnItsLastFrame) {
    Stage stage({FrameAt(0, {R, R, R}), FrameAt(0, {G, G, G})}, false);
    stage.animation.Animate();
    stage.animation.Tick();
    stage.animation.Tick();
    // The GIF has run out and the timer is off; asking again must not restart it at the red frame.
    stage.animation.Animate();  // another transition's end
    EXPECT_FALSE(stage.timer.running);
    EXPECT_EQ(stage.Item(), std::vector<Pixel>(3, kGreen));
}

TEST(GifAnimation, StopEndsTheAnimationAndALateTickDrawsNothing) {
    Stage stage({FrameAt(0, {R, R, R}), FrameAt(0, {G, G, G})});
    stage.animation.Animate();
    stage.animation.Tick();
    // Stop also unloads the GIF, so the late tick finds nothing to draw. It leaves the display
    // alone: the red of frame 0 stays and `shown` keeps its one entry.
    stage.animation.Stop();
    EXPECT_FALSE(stage.timer.running);
    EXPECT_FALSE(stage.animation.Loaded());
    stage.animation.Tick();
    EXPECT_EQ(stage.shown.size(), 1u);
    EXPECT_EQ(stage.Item(), std::vector<Pixel>(3, kRed));
}

// The first tick shows the whole display; later ticks the item only. Round the item
// the display keeps its frame.
TEST(GifAnimation, FirstTickRenewsTheWholeDisplayLaterOnesTheItem) {
    Stage stage({FrameAt(0, {R, R, R}), FrameAt(0, {G, G, G})});
    stage.animation.Animate();
    stage.animation.Tick();
    stage.animation.Tick();
    ASSERT_EQ(stage.shown.size(), 2u);
    EXPECT_EQ(stage.shown[0], stage.display.rect());
    EXPECT_EQ(stage.shown[1], stage.placement);
    EXPECT_EQ(stage.display.pixel(0, 0), kFrame);
    EXPECT_EQ(stage.display.pixel(4, 2), kFrame);
}

// Each frame as the display shows it: composed by its disposal rules, keyed by its
// transparent colour, over the backdrop.
TEST(GifAnimation, FramesFollowDisposalAndTransparency) {
    struct Case {
        const char* name;
        std::vector<GifFrameContents> frames;
        std::vector<std::vector<Pixel>> shown;  // the item's pixels after each tick
        int background = 0;
    };
    // Each row is the display before that frame's own disposal, which shows only once the next
    // frame is drawn: in the two restore cases the blue pixel is there in row two and gone in row
    // three, leaving the backdrop or the earlier red. An opaque GIF fills uncovered pixels with
    // its background colour, here blue; one frame with a transparent colour is enough to show the
    // backdrop there instead. In the last case frame 1 keys white, so the white pixel that frame 0
    // left in column 0 vanishes.
    const Case cases[] = {
        {"three opaque frames",
         {FrameAt(0, {R, R, R}), FrameAt(0, {G, G, G}), FrameAt(0, {B, G, R})},
         {{kRed, kRed, kRed}, {kGreen, kGreen, kGreen}, {kBlue, kGreen, kRed}}},
        {"transparent pixels show the backdrop",
         {FrameAt(0, {R, W, G}, DISPOSAL_UNSPECIFIED, W),
          FrameAt(0, {W, W, B}, DISPOSAL_UNSPECIFIED, W)},
         {{kRed, kGround, kGreen}, {kRed, kGround, kBlue}}},
        {"do not dispose keeps earlier frames",
         {FrameAt(0, {R, R, R}, DISPOSE_DO_NOT), FrameAt(1, {B}, DISPOSE_DO_NOT), FrameAt(2, {G})},
         {{kRed, kRed, kRed}, {kRed, kBlue, kRed}, {kRed, kBlue, kGreen}}},
        {"restore to background clears to transparent",
         {FrameAt(0, {R, R, R}, DISPOSE_DO_NOT, W), FrameAt(1, {B}, DISPOSE_BACKGROUND, W),
          FrameAt(2, {G}, 0, W)},
         {{kRed, kRed, kRed}, {kRed, kBlue, kRed}, {kRed, kGround, kGreen}}},
        {"restore to previous brings back what was under the frame",
         {FrameAt(0, {R, R, R}), FrameAt(1, {B}, DISPOSE_PREVIOUS), FrameAt(2, {G})},
         {{kRed, kRed, kRed}, {kRed, kBlue, kRed}, {kRed, kRed, kGreen}}},
        {"uncovered pixels of an opaque GIF show its background colour",
         {FrameAt(1, {G}), FrameAt(0, {R})},
         {{kBlue, kGreen, kBlue}, {kRed, kGreen, kBlue}},
         B},
        {"a frame without its own key in a transparent GIF is not keyed, what it leaves "
         "uncovered stays transparent",
         {FrameAt(1, {W}, DISPOSE_BACKGROUND, R), FrameAt(0, {W})},
         {{kGround, kWhite, kGround}, {kWhite, kGround, kGround}},
         B},
        {"keying is by colour, so earlier pixels of the key colour vanish too",
         {FrameAt(0, {W, R, R}), FrameAt(2, {G}, DISPOSAL_UNSPECIFIED, W)},
         {{kWhite, kRed, kRed}, {kGround, kRed, kGreen}}},
    };
    for (const Case& c : cases) {
        Stage stage(c.frames, false, c.background);
        stage.animation.Animate();
        for (size_t i = 0; i < c.shown.size(); ++i) {
            stage.animation.Tick();
            EXPECT_EQ(stage.Item(), c.shown[i]) << c.name << ", frame " << i;
        }
        EXPECT_EQ(stage.display.pixel(0, 1), kFrame) << c.name;
    }
}

// Drawn into a larger rectangle the frame is stretched with linear filtering: the
// edges keep their own colours, the middle mixes them, nothing outside changes.
TEST(GifAnimation, StretchesTheFrameOverThePlacement) {
    for (bool keyed : {false, true}) {
        const int transparent = keyed ? W : NO_TRANSPARENT_COLOR;
        // Disposal to background clears the blue pixel before the second frame. Otherwise it would
        // show through that frame's transparent right pixel in the keyed round, where the backdrop
        // is expected.
        GifContents contents{QSize(2, 1),
                             kTestColors,
                             0,
                             true,
                             {FrameAt(0, {R, B}, DISPOSE_BACKGROUND, transparent),
                              FrameAt(0, {R, W}, 0, transparent)}};
        FakeTimer timer;
        GifAnimation animation(timer, nullptr);
        QImage display = test::Filled(8, 4, kFrame);
        animation.Load(GifDecoder(WriteGif(contents)),
                       GifStage{test::Filled(4, 2, kGround), QRect(2, 1, 4, 2),
                                [&]() -> QImage& { return display; }});
        animation.Animate();
        animation.Tick();
        EXPECT_EQ(display.pixel(2, 1), kRed);
        EXPECT_EQ(display.pixel(5, 2), kBlue);
        // Column 3 is the second of the four that the two source pixels are stretched over. The
        // exact mix is left open; both colours must be present and the result opaque.
        const Pixel middle = display.pixel(3, 1);
        EXPECT_TRUE(qRed(middle) > 0 && qBlue(middle) > 0 && qAlpha(middle) == 255)
            << std::hex << middle;
        EXPECT_EQ(display.pixel(1, 1), kFrame);
        EXPECT_EQ(display.pixel(6, 2), kFrame);
        EXPECT_EQ(display.pixel(2, 3), kFrame);

        animation.Tick();
        EXPECT_EQ(display.pixel(5, 2), keyed ? kGround : kWhite) << "keyed " << keyed;
        EXPECT_EQ(display.pixel(2, 1), kRed);
    }
}

TEST(MakeColorTransparent, KeyedPixelsTakeTheHiddenColourAtAlphaZero) {
    QImage bitmap = test::Filled(2, 1, kWhite);
    bitmap.setPixel(1, 0, kRed);
    // The hidden colour has red in its low byte, a pixel has red above green and blue, so 0x0000FF
    // turns up as 0x00FF0000. The pixel that is already red keeps its alpha, as only the key
    // colour is matched.
    MakeColorTransparent(bitmap, kWhite, 0x0000FF);  // hidden colour red
    EXPECT_EQ(bitmap.pixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(bitmap.pixel(1, 0), kRed);
}

TEST(GifFramePicture, KeysOnlyFramesWithTheirOwnTransparentColour) {
    // Both frames hold the same pixels but only the first names white as transparent, so its white
    // turns into the hidden green at alpha zero and the second's stays opaque.
    GifContents contents{
        QSize(3, 1), kTestColors, 0, false, {FrameAt(0, {W, R, W}, 0, W), FrameAt(0, {W, R, W})}};
    GifDecoder gif(WriteGif(contents));
    const QImage first = GifFramePicture(gif, 0, 0x00FF00);
    EXPECT_EQ(first.pixel(0, 0), 0x0000FF00u);
    EXPECT_EQ(first.pixel(1, 0), kRed);
    EXPECT_EQ(GifFramePicture(gif, 1, 0x00FF00).pixel(0, 0), kWhite);
}

// As browsers show it: what no frame has covered stays transparent in a frame that
// names no transparent colour of its own, once another frame of the GIF has one.
TEST(GifFramePicture, UncoveredPixelsOfATransparentGifStayTransparentInEveryFrame) {
    GifContents contents{
        QSize(3, 1), kTestColors, 0, false, {FrameAt(1, {R}, 0, W), FrameAt(1, {G})}};
    GifDecoder gif(WriteGif(contents));
    // Frame 1 is asked for without frame 0 before it. Both cover column 1 only, so green replaces
    // red there, and columns 0 and 2 stay uncovered throughout.
    const QImage second = GifFramePicture(gif, 1, 0x00FF00);
    EXPECT_EQ(second.pixel(0, 0), 0x0000FF00u);
    EXPECT_EQ(second.pixel(1, 0), kGreen);
    EXPECT_EQ(second.pixel(2, 0), 0x0000FF00u);
}

}  // namespace
}  // namespace ss
