/*
 * Checks GifDecoder against small GIFs whose right pictures are known beforehand. WriteGif builds
 * most of them from a GifContents; HandMadeGif puts the bytes together itself where the compressed
 * data has to be wrong. The constructor parses the bytes and throws GifError on input it refuses,
 * then Frame(i) gives the composed picture, which Pixels flattens for comparison. The tests with
 * cut or altered files accept either outcome, GifError or frames of the right size.
 */
#include "render/gif_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/gif_writer.h"

namespace ss {
namespace {

using raster::Pixel;
using namespace test;  // the GIF writer and its colours

GifContents ThreeByOne(std::vector<GifFrameContents> frames, bool looping = true) {
    return GifContents{QSize(3, 1), kTestColors, 0, looping, std::move(frames)};
}

// The delay is in hundredths of a second, as GIF stores it, while DelayMs reports milliseconds:
// the default 10 reads back as 100.
GifFrameContents Full(std::vector<uint8_t> indices, int delayCs = 10) {
    GifFrameContents frame{QRect(0, 0, 3, 1), std::move(indices)};
    frame.delayCs = delayCs;
    return frame;
}

// Goes row by row, so pixel (x, y) lands at y * width + x; expected lists must be written in that
// order.
std::vector<Pixel> Pixels(const QImage& image) {
    std::vector<Pixel> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) result.push_back(image.pixel(x, y));
    return result;
}

TEST(GifDecoder, ReadsFramesDelaysLoopingAndTransparentColours) {
    GifFrameContents keyed = Full({0, 1, 2}, 20);
    keyed.transparentIndex = W;
    for (bool looping : {true, false}) {
        GifDecoder gif(
            WriteGif(ThreeByOne({Full({0, 0, 0}, 10), keyed, Full({2, 2, 2}, 30)}, looping)));
        EXPECT_EQ(gif.FrameCount(), 3);
        EXPECT_EQ(gif.ScreenSize(), QSize(3, 1));
        EXPECT_EQ(gif.Looping(), looping);
        EXPECT_TRUE(gif.Transparent());
        EXPECT_EQ(gif.DelayMs(0), 100);
        EXPECT_EQ(gif.DelayMs(1), 200);
        EXPECT_EQ(gif.DelayMs(2), 300);
        EXPECT_EQ(gif.TransparentColor(0), kNoColor);
        EXPECT_EQ(gif.TransparentColor(1), 0xFFFFFF);
        EXPECT_EQ(gif.TransparentColor(2), kNoColor);
    }
    // No frame names a transparent colour here, so the GIF as a whole is not transparent; above,
    // one keyed frame of three was enough.
    EXPECT_FALSE(GifDecoder(WriteGif(ThreeByOne({Full({0, 1, 2})}))).Transparent());
}

TEST(GifDecoder, ShortDelaysPlayAtTheMinimum) {
    struct Case {
        int delayCs;
        bool controlBlock;
        int expectedMs;
    };
    // Delays of 0 and 1 both become 100 ms, yet 2 is taken as it stands and gives 20 ms, so the
    // result does not grow steadily with the input. The last case has no control block, and its 5
    // must not turn into 50 ms.
    const Case cases[] = {
        {0, true, 100}, {1, true, 100}, {2, true, 20}, {7, true, 70}, {5, false, 100}};
    for (const Case& c : cases) {
        GifFrameContents frame = Full({0, 0, 0}, c.delayCs);
        frame.controlBlock = c.controlBlock;
        EXPECT_EQ(GifDecoder(WriteGif(ThreeByOne({frame}))).DelayMs(0), c.expectedMs)
            << c.delayCs << "cs";
    }
}

TEST(GifDecoder, InterlacedRowsLandInPlace) {
    // Listed from top to bottom as they must appear. Interlacing stores the rows in the order 0,
    // 8, 4, 2, 6, 1, 3, 5, 7, so a decoder that ignored the flag would show 0, 0, 1, 2, 2, 1, 0,
    // 2, 1 instead. Nine rows are the fewest that give the first pass a second row.
    std::vector<uint8_t> rows = {0, 1, 2, 0, 1, 2, 2, 1, 0};
    GifFrameContents frame{QRect(0, 0, 1, 9), rows};
    frame.interlaced = true;
    GifDecoder gif(WriteGif(GifContents{QSize(1, 9), kTestColors, 0, false, {frame}}));
    const Pixel palette[] = {kRed, kGreen, kBlue};
    std::vector<Pixel> expected;
    for (uint8_t index : rows) expected.push_back(palette[index]);
    EXPECT_EQ(Pixels(gif.Frame(0)), expected);
}

// Frames reaching past the logical screen are clipped to it; one lying wholly
// outside draws nothing. Uncovered pixels show the screen's background colour.
TEST(GifDecoder, FramesAreClippedToTheLogicalScreen) {
    // Covers columns 2 to 4 and rows 1 to 2 of a 4 x 2 screen, so only its first two indices are
    // visible, at (2, 1) and (3, 1). They are entries 6 and 7 of the flattened picture: red and
    // green.
    GifFrameContents across{QRect(2, 1, 3, 2), {0, 1, 0, 1, 1, 1}};
    GifFrameContents outside{QRect(40, 40, 2, 1), {0, 0}};
    GifDecoder gif(WriteGif(GifContents{QSize(4, 2), kTestColors, 2, false, {across, outside}}));
    const std::vector<Pixel> expected = {kBlue, kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kGreen};
    EXPECT_EQ(Pixels(gif.Frame(0)), expected);
    EXPECT_EQ(Pixels(gif.Frame(1)), expected);
}

// The show asks for frame 0 twice (first picture, first tick) and wraps around
// when looping; composing must not depend on the order of requests.
TEST(GifDecoder, FramesComposeAlikeInAnyOrder) {
    // Paints column 1 blue only while frame 1 shows. Its disposal puts the red of frame 0 back
    // before the third frame draws column 2, hence red, red, green below.
    GifFrameContents second{QRect(1, 0, 1, 1), {2}};
    second.disposal = DISPOSE_PREVIOUS;
    GifFrameContents third{QRect(2, 0, 1, 1), {1}};
    GifDecoder sequential(WriteGif(ThreeByOne({Full({0, 0, 0}), second, third})));
    std::vector<std::vector<Pixel>> inOrder;
    for (int i = 0; i < 3; ++i) inOrder.push_back(Pixels(sequential.Frame(i)));
    EXPECT_EQ(inOrder[2], (std::vector<Pixel>{kRed, kRed, kGreen}));
    // Covers a repeated frame (2 after the loop above, then 0 twice), the jump back to the start,
    // steps forward and a single step back from 2 to 1.
    for (int i : {2, 0, 0, 1, 2, 1})
        EXPECT_EQ(Pixels(sequential.Frame(i)), inOrder[i]) << "frame " << i;
}

// A minimal GIF written by hand: 4 x 4 screen, two colours, one frame whose
// LZW data (minimum code size 2) is `lzw`.
QByteArray HandMadeGif(const QByteArray& lzw) {
    QByteArray gif("GIF89a");
    // The explicit lengths are needed because the bytes contain zeros, at which a plain C string
    // would end.
    gif += QByteArray("\x04\x00\x04\x00\x80\x00\x00", 7);               // screen, 2-entry table
    gif += QByteArray("\xFF\x00\x00\x00\x00\xFF", 6);                   // red, blue
    gif += QByteArray("\x2C\x00\x00\x00\x00\x04\x00\x04\x00\x00", 10);  // frame 4 x 4
    gif += '\x02';
    // The length field is one byte and only one data block is written, so `lzw` may hold at most
    // 255 bytes.
    gif += static_cast<char>(lzw.size());
    gif += lzw;
    gif += QByteArray("\x00\x3B", 2);
    return gif;
}

TEST(GifDecoder, BadInputIsAnErrorNotACrash) {
    const QByteArray valid =
        WriteGif(ThreeByOne({Full({0, 1, 2}), Full({1, 2, 0}), Full({2, 0, 1})}));
    // The frame itself is refused for its width, although clipping to the 3 x 1 screen would leave
    // just three pixels of it.
    GifContents hugeFrame =
        ThreeByOne({GifFrameContents{QRect(0, 0, 20000, 1), std::vector<uint8_t>(20000, 0)}});
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The wide screen has only 20000 pixels and the 8000 x 8000 one has 64 million with shorter
    // sides, so the limits on side and area are tested apart. Both hand-made cases would have to
    // supply 4 x 4 = 16 pixels.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a GIF", QByteArray("PNG\r\n\x1a\n and more bytes")},
        {"cut in the screen", valid.left(9)},
        {"cut in the first frame", valid.left(valid.size() / 3)},
        {"cut in the last frame", valid.left(valid.size() - 4)},
        {"wide screen",
         WriteGif(GifContents{QSize(20000, 1), {0, 0xFFFFFF}, 0, false, {Full({0, 0, 0})}})},
        {"screen of too many pixels",
         WriteGif(GifContents{QSize(8000, 8000), {0, 0xFFFFFF}, 0, false, {Full({0, 0, 0})}})},
        {"frame too wide", WriteGif(hugeFrame)},
        {"empty screen", WriteGif(GifContents{QSize(0, 0), {0, 0xFFFFFF}, 0, false, {}})},
        {"garbage LZW", HandMadeGif(QByteArray(8, '\xFF'))},
        {"LZW ends early", HandMadeGif(QByteArray("\x44\x01", 2))},
    };
    for (const Case& c : cases) {
        try {
            GifDecoder gif(c.data);
            // The constructor itself must throw; an error put off until Frame() is called would
            // count as a failure here.
            ADD_FAILURE() << c.name << ": decoded " << gif.FrameCount() << " frames";
        } catch (const GifError& error) {
            EXPECT_STRNE(error.what(), "") << c.name;
        }
    }
}

TEST(GifDecoder, EveryPrefixOfAFileDecodesOrFailsCleanly) {
    GifFrameContents partial{QRect(1, 0, 2, 1), {2, 2}};
    partial.disposal = DISPOSE_BACKGROUND;
    partial.transparentIndex = W;
    const QByteArray valid = WriteGif(ThreeByOne({Full({0, 1, 3}), partial, Full({2, 0, 1})}));
    for (qsizetype length = 0; length < valid.size(); ++length) {
        try {
            GifDecoder gif(valid.left(length));
            // Composing every frame matters: a prefix may get through the constructor, and its
            // pictures must still have the full screen size.
            for (int i = 0; i < gif.FrameCount(); ++i) EXPECT_EQ(gif.Frame(i).size(), QSize(3, 1));
        } catch (const GifError&) {
            continue;  // the expected outcome for most prefixes
        }
    }
    // Only the trailer missing: all frames are there.
    EXPECT_EQ(GifDecoder(valid.left(valid.size() - 1)).FrameCount(), 3);
}

// Damaged files as they come: a few bytes anywhere changed. Each either fails with
// GifError or gives frames that compose (the sanitizer builds watch the memory).
TEST(GifDecoder, DamagedBytesDecodeOrFailCleanly) {
    GifFrameContents partial{QRect(1, 0, 2, 1), {2, 2}};
    partial.disposal = DISPOSE_PREVIOUS;
    partial.transparentIndex = W;
    GifFrameContents interlaced{QRect(0, 0, 3, 1), {2, 0, 1}};
    interlaced.interlaced = true;
    const QByteArray valid = WriteGif(ThreeByOne({Full({0, 1, 3}), partial, interlaced}));
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        QByteArray damaged = valid;
        // One, two or three changes by turns. Fewer bytes may really differ, as a position can
        // come up twice or a byte can be replaced by its own value.
        for (int flips = 1 + round % 3; flips > 0; --flips)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        try {
            GifDecoder gif(damaged);
            // Asks for the last frame first, so composing cannot lean on earlier requests. The
            // size is compared with ScreenSize() and not with 3 x 1, because the damage may have
            // hit the screen size itself.
            for (int i = gif.FrameCount() - 1; i >= 0; --i)
                EXPECT_EQ(gif.Frame(i).size(), gif.ScreenSize());
        } catch (const GifError&) {
            continue;  // as expected for many
        }
    }
}

TEST(GifDecoder, OpeningAMissingFileIsAnError) {
    EXPECT_THROW(GifDecoder::Open("/nonexistent/SSIMG.GIF"), GifError);
}

}  // namespace
}  // namespace ss
