// From a Flash item's start (its movie handed to the host) to its first frame on
// screen, with the real web engine and Ruffle under a private X server:
//   WithANewHost: the show's first item is a movie, its host made just before;
//   FirstAfterSetUp: the first movie of a host made when the show started, a
//     picture item earlier (the host has had two seconds);
//   Warm: a later movie of the same host.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "e2e/xvfb_session.h"
#include "flash/flash_host.h"
#include "flash/flash_scheme.h"
#include "flash/swf_writer.h"
#include "platform/heap_limits.h"
#include "platform/helper_environment.h"
#include "support/qt_test_support.h"

namespace {

QString WriteMovie(const QTemporaryDir& dir) {
    ss::test::SwfWriter movie(200 * 20, 150 * 20, 12);
    movie.Background({0, 0, 96}).SolidRect(1, 200 * 20, 150 * 20, {255, 255, 0}).Place(1, 1);
    movie.ShowFrame().ShowFrame().Stop().ShowFrame();
    const QString path = dir.filePath(QStringLiteral("movie.swf"));
    ss::test::WriteFile(path.toStdString(), movie.Build(ss::test::SwfEncoding::Zlib));
    return path;
}

std::unique_ptr<ss::FlashHost> NewHost() {
    auto host = std::make_unique<ss::FlashHost>();
    host->setGeometry(0, 0, 400, 300);
    host->show();
    return host;
}

// Milliseconds from SetMovie to the first frame on screen; the movie is closed after.
double TimeToFirstFrame(ss::FlashHost& host, const QString& movie) {
    QEventLoop loop;
    host.OnFirstFrameDrawn = [&] { loop.quit(); };
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    host.SetMovie(movie);
    host.Play();
    loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    host.OnFirstFrameDrawn = nullptr;
    host.SetMovie(QStringLiteral("none"));
    return ms;
}

void Report(benchmark::State& state, double ms) {
    state.SetIterationTime(ms / 1000);
}

void BM_WithANewHost(benchmark::State& state) {
    QTemporaryDir dir;
    const QString movie = WriteMovie(dir);
    for (auto _ : state) {
        auto host = NewHost();
        Report(state, TimeToFirstFrame(*host, movie));
    }
}

void BM_FirstAfterSetUp(benchmark::State& state) {
    QTemporaryDir dir;
    const QString movie = WriteMovie(dir);
    for (auto _ : state) {
        auto host = NewHost();
        ss::test::WaitUntil([] { return false; }, 2000);
        Report(state, TimeToFirstFrame(*host, movie));
    }
}

void BM_Warm(benchmark::State& state) {
    QTemporaryDir dir;
    const QString movie = WriteMovie(dir);
    auto host = NewHost();
    TimeToFirstFrame(*host, movie);
    for (auto _ : state) Report(state, TimeToFirstFrame(*host, movie));
}

BENCHMARK(BM_WithANewHost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstAfterSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // As the player starts: its web engine's processes inherit its allocator bounds.
    ss::TuneAllocatorForFrames();
    ss::BoundHelperAllocators();
    benchmark::Initialize(&argc, argv);
    ss::e2e::XvfbSession server(800, 600);
    ss::RegisterFlashScheme();
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
