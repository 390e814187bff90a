// From the show window's creation to the first frame on screen, for a 20-item
// package of full-screen pictures. Run it on a display of the size to measure,
// e.g. xvfb-run -s "-screen 0 1920x1080x24" bin/bench_show_start.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "demo_pictures.h"
#include "show/show_window.h"
#include "sspack/package_writer.h"

namespace {

// Writes one package up front, outside the timing, then builds, shows and tears down a new window
// for each iteration. The clock covers construction, show and one pass of the event loop, while
// closing and destruction happen with the timer paused. The package and the settings folder share
// a temporary directory that outlives the windows and goes when the benchmark returns. Picture
// size follows the primary screen, so the counters report that size beside the time.
constexpr int kItems = 20;

QString WriteShowPackage(const QTemporaryDir& dir, const QSize& size) {
    ss::PackageContents contents;
    contents.Header.DefaultSeconds = 5;
    contents.Header.DefaultExitESC = true;
    contents.Header.BackgroundPattern = 1;
    contents.Logo = ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoLogo(), "JPG", 90)};
    contents.Header.LogoExt = ".jpg";
    for (int i = 0; i < kItems; ++i) {
        ss::PackRecord<ss::ItemRecord> item;
        item.File.Bytes = ss::demo::EncodePicture(ss::demo::DemoPicture(i, size), "JPG", 90);
        item.Record.Extension = ".jpg";
        item.Record.CaptionText = ss::demo::DemoCaption(i).toStdString();
        item.Record.CaptionFontSize = 24;
        item.Record.CaptionTransparent = 1;
        item.Record.CaptionMultiLine = 1;
        item.Record.CaptionAnchor = 5;
        contents.Items.push_back(std::move(item));
    }
    const QString path = dir.filePath("show.scr");
    ss::WritePackage(contents, path.toStdString());
    return path;
}

void BM_CreationToFirstFrame(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("SSPLAYER_CONFIG_DIR", dir.filePath("config").toLocal8Bit());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString package = WriteShowPackage(dir, screen);
    for (auto _ : state) {
        {
            ss::ShowWindow window(package, ss::ShowMode{.AsksPassword = true});
            window.Place();
            window.Start();
            window.show();
            // The first frame is on the surface; this puts the window on screen.
            QCoreApplication::processEvents();
            state.PauseTiming();
            window.close();
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
    }
    state.counters["width"] = screen.width();
    state.counters["height"] = screen.height();
    state.counters["items"] = kItems;
}
BENCHMARK(BM_CreationToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    // Comes before the benchmarks, which need it for the screen size and for widgets, and takes
    // Qt's own options out of argv first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
