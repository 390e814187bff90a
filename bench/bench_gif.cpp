// One animation frame of a 500 x 500 GIF stretched over a full-HD display: the
// timer event's whole work (compose, key, lay the backdrop, scale and draw), for an
// opaque GIF and for a transparent one; and composing alone.
#include <benchmark/benchmark.h>

#include "platform/raster.h"
#include "render/gif_animation.h"
#include "support/gif_writer.h"

namespace {

const QSize kScreen(1920, 1080);
constexpr int kSide = 500;

class NoTimer : public ss::OneShotTimer {
public:
    void Start(int) override {}
    void Stop() override {}
};

// Three full frames of diagonal colour bands, shifted from frame to frame; in the
// transparent GIF one band in eight is index 255, the key.
QByteArray BandedGif(bool transparent) {
    ss::test::GifContents contents{QSize(kSide, kSide), {}, 0, true, {}};
    for (uint32_t i = 0; i < 256; ++i)
        contents.colors.push_back((i << 16) | ((255 - i) << 8) | (i * 7 & 0xFF));
    for (int f = 0; f < 3; ++f) {
        ss::test::GifFrameContents frame{QRect(0, 0, kSide, kSide),
                                         std::vector<uint8_t>(kSide * kSide)};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const int band = (x + y + 40 * f) / 16;
                frame.indices[y * kSide + x] =
                    transparent && band % 8 == 0 ? 255 : uint8_t(band % 255);
            }
        if (transparent) frame.transparentIndex = 255;
        contents.frames.push_back(std::move(frame));
    }
    return ss::test::WriteGif(contents);
}

void BM_GifTick(benchmark::State& state) {
    const bool transparent = state.range(0) != 0;
    NoTimer timer;
    ss::GifAnimation animation(timer, nullptr);
    QImage display = ss::raster::NewBitmap(kScreen.width(), kScreen.height());
    QImage backdrop = ss::raster::NewBitmap(kScreen.width(), kScreen.height());
    ss::raster::Clear(backdrop, 0xFF336699u);
    animation.Load(
        ss::GifDecoder(BandedGif(transparent)),
        ss::GifStage{backdrop, QRect(QPoint(), kScreen), [&]() -> QImage& { return display; }});
    animation.Animate();
    animation.Tick();  // the first tick shows the whole display; the others are measured
    for (auto _ : state) {
        animation.Tick();
        benchmark::DoNotOptimize(display.constBits());
    }
}
// Qt spreads scaled drawing over its thread pool: the CPU time of the whole process counts.
BENCHMARK(BM_GifTick)
    ->ArgName("transparent")
    ->Arg(0)
    ->Arg(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_GifCompose(benchmark::State& state) {
    ss::GifDecoder gif(BandedGif(true));
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gif.Frame(index).constBits());
        index = (index + 1) % gif.FrameCount();
    }
}
BENCHMARK(BM_GifCompose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
