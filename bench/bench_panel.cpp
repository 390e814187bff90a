// The configuration panel: from the configuration dialog's creation to the
// panel painted on screen, and the effect preview's time per frame at
// 119 x 95 with pacing off, painting into the preview control. Run it on a
// display, e.g. xvfb-run bin/bench_panel.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <chrono>

#include "demo_pictures.h"
#include "panel/config_dialog.h"
#include "panel/config_panel.h"
#include "panel/effect_preview.h"
#include "panel/sample_pictures.h"
#include "sspack/package_writer.h"
#include "support/inline_ui_invoker.h"
#include "support/manual_frame_clock.h"
#include "transitions/transition_run.h"

namespace {

QString WriteSaver(const QTemporaryDir& dir) {
    ss::PackageContents contents;
    contents.Header.DefaultSeconds = 5;
    contents.Header.DefaultExitESC = true;
    contents.Header.AllowCustomPlaylist = true;
    contents.Strings.Strings[ss::StringBlock::kSaverName] = "bench saver";
    contents.Strings.Strings[ss::StringBlock::kWebsiteUrl] = "example.org";
    contents.WebBanner = ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoBanner(), "BMP")};
    const QString path = dir.filePath("saver.scr");
    ss::WritePackage(contents, path.toStdString());
    return path;
}

void BM_ConfigModeToPanelOnScreen(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("SSPLAYER_CONFIG_DIR", dir.filePath("config").toLocal8Bit());
    const QString saver = WriteSaver(dir);
    for (auto _ : state) {
        ss::ConfigDialog window(saver, [](const QString&) {});
        window.show();
        // Paints the whole dialog into its backing store and flushes it to the screen.
        window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.hide();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConfigModeToPanelOnScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PreviewFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    ss::EffectPreview preview(nullptr);
    preview.show();
    // Exposed, so every paint request reaches the screen.
    while (!preview.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const QImage picture = ss::SamplePicture(0);
    ss::test::InlineUiInvoker ui;
    ss::ThreadSafeRandom random;
    double totalMs = 0;
    int64_t totalFrames = 0;
    for (auto _ : state) {
        ss::test::ManualFrameClock clock;  // pacing off
        ss::TransitionFlags flags;
        ss::TransitionRun run(effect, preview, picture, 1, ss::EffectPreview::kSteps,
                              {ui, clock, random}, flags);
        const auto start = std::chrono::steady_clock::now();
        run.Execute();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        totalMs += elapsed.count() * 1000;
        totalFrames += clock.Now() + 1;
    }
    state.counters["frame_ms"] = totalMs / double(std::max<int64_t>(totalFrames, 1));
}
// One effect of each kind of routine: slide, unfold, triangle sweep, random
// pattern, zoom and crossfade.
BENCHMARK(BM_PreviewFrame)
    ->Arg(1)
    ->Arg(34)
    ->Arg(81)
    ->Arg(98)
    ->Arg(103)
    ->Arg(115)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
