// Time per frame of every transition effect with pacing off, painting into a
// surface in memory, at the step count the show uses at speed 4; and the time of
// one full-frame copy into the same surface for comparison, and one frame of the
// fades' blend.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/raster.h"
#include "support/inline_ui_invoker.h"
#include "support/manual_frame_clock.h"
#include "transitions/effect_catalogue.h"
#include "transitions/image_target.h"
#include "transitions/step_tables.h"
#include "transitions/transition_run.h"

namespace ss {
namespace {

constexpr int kSpeed = 4;
const QSize kSizes[] = {{1920, 1080}, {3840, 2160}};

QImage Picture(int width, int height, uint32_t pixel) {
    QImage picture = raster::NewBitmap(width, height);
    raster::Clear(picture, pixel);
    return picture;
}

void BM_Effect(benchmark::State& state, int effect, QSize size) {
    const QImage oldPicture = Picture(size.width(), size.height(), 0xFF204060u);
    const QImage newPicture = Picture(size.width(), size.height(), 0xFFC0A080u);
    const int steps = StepsForWidth(size.width(), kSpeed);
    test::InlineUiInvoker ui;
    ThreadSafeRandom random;
    double totalMs = 0;
    int64_t totalFrames = 0;
    for (auto _ : state) {
        ImageTarget target(oldPicture.copy());
        test::ManualFrameClock clock;  // no real sleeping: pacing off
        TransitionFlags flags;
        auto run = std::make_unique<TransitionRun>(effect, target, newPicture, 1, steps,
                                                   TransitionServices{ui, clock, random}, flags);
        const auto start = std::chrono::steady_clock::now();
        run->Execute();
        // Letting go of the run's pictures is the transition's work too, whether an
        // effect does it early or the run's end does.
        run.reset();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        totalMs += elapsed.count() * 1000;
        totalFrames += clock.Now() + 1;  // no wait follows the last frame
    }
    state.counters["frame_ms"] = totalMs / double(std::max<int64_t>(totalFrames, 1));
}

void BM_Copy(benchmark::State& state, QSize size) {
    const QImage picture = Picture(size.width(), size.height(), 0xFFC0A080u);
    ImageTarget target(Picture(size.width(), size.height(), 0xFF204060u));
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        target.Paint(picture, picture.rect(), picture.rect());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        totalMs += elapsed.count() * 1000;
    }
    state.counters["frame_ms"] = totalMs / double(state.iterations());
}

// One frame of the fades' kernel on its own: the new picture blended onto the old
// one (the crossfade) or onto black (fade to black) into a frame-sized destination,
// at mid fade. `CPU` counts both threads of a split frame.
void BM_BlendOnto(benchmark::State& state, QSize size, bool ontoBlack) {
    const QImage under = Picture(size.width(), size.height(), 0xFF204060u);
    const QImage over = Picture(size.width(), size.height(), 0xFFC0A080u);
    QImage shown = Picture(size.width(), size.height(), 0xFF000000u);
    for (auto _ : state) {
        if (ontoBlack)
            raster::BlendOnto(shown, 0xFF000000u, over, 128);
        else
            raster::BlendOnto(shown, under, over, 128);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

std::string SizeName(QSize size) {
    return std::to_string(size.width()) + "/" + std::to_string(size.height());
}

void RegisterAll() {
    for (const QSize size : kSizes) {
        benchmark::RegisterBenchmark(("copy/" + SizeName(size)).c_str(), BM_Copy, size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const bool ontoBlack : {false, true})
            benchmark::RegisterBenchmark(
                (std::string(ontoBlack ? "blend_onto_black/" : "blend_onto/") + SizeName(size))
                    .c_str(),
                BM_BlendOnto, size, ontoBlack)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        for (const EffectEntry& entry : EffectCatalogue())
            benchmark::RegisterBenchmark(
                ("effect/" + std::to_string(entry.Number) + "/" + SizeName(size)).c_str(),
                BM_Effect, entry.Number, size)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    ss::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
