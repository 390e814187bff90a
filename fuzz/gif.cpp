// The GIF decoder and frame composer, then the animation drawing the frames into a
// small display the way the show does. Large logical screens are legal and only slow
// to compose, so composition stops after a fixed number of pixels per input: enough
// for every frame of a screen of a few hundred pixels a side.
#include <QImage>

#include "platform/one_shot_timer.h"
#include "render/gif_animation.h"
#include "render/gif_decoder.h"

namespace {

// The animation's timer, fired by the loop below while it is started.
class ManualTimer : public ss::OneShotTimer {
public:
    void Start(int) override { running = true; }
    void Stop() override { running = false; }
    bool running = false;
};

constexpr int64_t kComposedPixelBudget = int64_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        ss::GifDecoder gif(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        const int64_t screenPixels = int64_t{gif.ScreenSize().width()} * gif.ScreenSize().height();
        const int frames = static_cast<int>(std::min<int64_t>(
            gif.FrameCount(), kComposedPixelBudget / std::max<int64_t>(screenPixels, 1) / 2));
        for (int i = 0; i < frames; ++i) {
            const QImage frame = ss::GifFramePicture(gif, i, ss::kNoColor);
            if (frame.size() != gif.ScreenSize()) std::abort();
        }
        if (frames < gif.FrameCount()) return 0;

        ManualTimer timer;
        QImage display(24, 16, QImage::Format_ARGB32);
        display.fill(0xFF000000u);
        const QRect placement(3, 2, 17, 11);
        QImage backdrop(placement.size(), QImage::Format_ARGB32);
        backdrop.fill(0xFF808080u);
        ss::GifAnimation animation(timer, [](const QRect&) {});
        animation.Load(std::move(gif),
                       ss::GifStage{backdrop, placement, [&]() -> QImage& { return display; }});
        animation.Animate();
        for (int tick = 0; timer.running && tick <= frames + 1; ++tick) animation.Tick();
    } catch (const ss::GifError&) {
    }
    return 0;
}
