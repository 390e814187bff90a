// Plays an animated GIF item: after the item's first frame is on screen, a timer
// draws frame after frame into the item's rectangle of the display bitmap, over a
// fixed backdrop (background, logo and caption), scaled with linear filtering and
// blended where the frame is keyed transparent. The rest of the bitmap is the item's
// frame, which the animation leaves as it is.
//
// Timing: Animate() gives the first tick 1 ms later, which draws frame 0 again;
// after frame k the timer waits the delay of frame k + 1 (after the last frame of a
// looping GIF, that of frame 0). Without the looping extension the GIF plays once
// and its last frame stays on screen. A one-frame GIF is never animated.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>

#include "package/package_format.h"
#include "platform/one_shot_timer.h"
#include "platform/raster.h"
#include "render/gif_decoder.h"

namespace ss {

// Every pixel equal to key becomes fully transparent: alpha 0 with the colour
// bytes of `hidden` (never seen once the bitmap is blended); so do the pixels that
// are transparent already.
void MakeColorTransparent(QImage& bitmap, raster::Pixel key, Color hidden);

// Frame `index` of the GIF as drawn on screen: composed (what no frame covers is
// transparent in a transparent GIF), and keyed with the frame's transparent colour
// when it has one. Throws GifError when the frame cannot be composed. The item's
// first frame is GifFramePicture(gif, 0, BackgroundColor).
QImage GifFramePicture(GifDecoder& gif, int index, Color hidden);

// Where the frames go.
struct GifStage {
    // The background with logo and caption under Placement, the size of the part of
    // Placement on Target.
    QImage Backdrop;
    QRect Placement;  // the item's rectangle on Target
    // The display bitmap, asked for before each frame is drawn into it, which frameShown
    // then follows; held by one owner then, so that drawing does not copy it.
    std::function<QImage&()> Target = nullptr;
};

class GifAnimation {
public:
    // frameShown(rect) follows every drawn frame: target changed inside rect, which is
    // empty when the item's rectangle lies off the target.
    GifAnimation(OneShotTimer& timer, std::function<void(const QRect&)> frameShown);

    // Stops what runs and takes the next GIF with the place of its frames; the
    // next frame to draw is frame 0. The backdrop is made opaque.
    void Load(GifDecoder gif, GifStage stage);
    // Starts the animation 1 ms from now, or goes on with it; nothing for a one-frame
    // GIF, none, or a GIF that has played once to its end.
    void Animate();
    // Stops the timer and lets the GIF go.
    void Stop();
    // The timer's event: draws the next frame and sets the timer for the one after.
    void Tick();

    bool Loaded() const { return gif_.has_value(); }
    int FrameIndex() const { return frameIndex_; }

private:
    void DrawFrame();

    OneShotTimer& timer_;
    std::function<void(const QRect&)> frameShown_;
    std::optional<GifDecoder> gif_;
    GifStage stage_;
    int frameIndex_ = 0;
    // The first tick after Animate shows the whole target; later ticks the item's
    // rectangle only.
    bool showWhole_ = true;
};

}  // namespace ss
