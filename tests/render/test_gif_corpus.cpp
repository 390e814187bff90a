// The GIF test suite in tests/data/pictures/gifsuite: every frame of every GIF as the
// show draws it, against the suite's expected frames, with its delay and looping.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <vector>

#include "render/gif_animation.h"
#include "render/gif_decoder.h"

namespace ss {
namespace {

// The literal ends in a slash, so a case name can be appended to it directly. The macro has to
// expand to a string literal for the two pieces to join.
const QString kSuite = QStringLiteral(SSPLAYER_PICTURE_CORPUS "/gifsuite/");

// Premultiplied, so that the colour of a fully transparent pixel does not count.
bool SamePixels(const QImage& decoded, const QImage& expected) {
    // Unequal sizes must end the comparison here, because the loops below take their bounds from
    // one picture and would ask the other for pixels outside it.
    if (decoded.size() != expected.size()) return false;
    const QImage a = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST(GifCorpus, EveryFrameIsTheSuitesWithItsDelay) {
    const struct {
        const char* name;
        // The length of this list is also the number of frames the file must have.
        std::vector<int> delaysMs;  // one per frame
        bool looping;
    } cases[] = {
        {"static_nontransparent", {100}, false},
        {"static_transparent", {100}, false},
        {"animated_noloop", {1000, 1000, 1000, 1000}, false},
        {"animated_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_loop_interlaced", {1000, 1000, 1000, 1000}, true},
        {"animated_loop_variable_delay", {1000, 1000, 100, 1000}, true},
        {"animated_transparent_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_loop_frames_out_of_bounds", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_restoreprev_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_firstframerestoreprev_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_frame_norestore_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_frame_restorebackground_loop", {1000, 1000, 1000, 1000}, true},
        {"animated_transparent_frame_restoreprev_loop", {1000, 1000, 1000, 1000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GifDecoder gif = GifDecoder::Open(kSuite + c.name + ".gif");
        // This must stop the test rather than just report, since the loop below runs to
        // FrameCount() and would index delaysMs past its end if the decoder found more frames than
        // listed.
        ASSERT_EQ(gif.FrameCount(), static_cast<int>(c.delaysMs.size()));
        EXPECT_EQ(gif.Looping(), c.looping);
        // Expected pictures carry a frame number only for animations: static_transparent is
        // compared with frames/static_transparent.png, while frame 2 of animated_loop is compared
        // with frames/animated_loop-2.png.
        const bool animated = gif.FrameCount() > 1;
        for (int i = 0; i < gif.FrameCount(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const QString expected = kSuite + "frames/" + c.name +
                                     (animated ? "-" + QString::number(i) : QString()) + ".png";
            // Frames are asked for in rising order from one decoder, so a wrong restore step in
            // one frame can also show in the frames after it.
            EXPECT_TRUE(SamePixels(GifFramePicture(gif, i, 0), QImage(expected)));
            EXPECT_EQ(gif.DelayMs(i), c.delaysMs[i]);
        }
    }
}

}  // namespace
}  // namespace ss
