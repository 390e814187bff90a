// From a Flash item's start (its movie handed to the host) to its first frame on
// screen, with the real web engine and Ruffle under a private X server:
//   WithANewHost: the show's first item is a movie, its host made just before;
//   FirstAfterSetUp: the first movie of a host made when the show started, a
//     picture item earlier (the host has had two seconds);
//   Warm: a later movie of the same host;
//   Player/...: the real player as a new process, from the stages it writes to
//     SSPLAYER_START_TRACE, each the median of SSPLAYER_BENCH_RUNS runs (5) in ms from
//     its exec. MovieFirst: a show of a movie, a picture and the movie again; its time
//     is the first movie's, from its item's start ("flash movie") to its first frame
//     ("flash drawn"), and "warm" the same for the second. PictureFirst: the picture
//     before the movie; its time is the picture's, painted. SSPLAYER_BENCH_PLAYER names
//     another player binary.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/xvfb_session.h"
#include "flash/flash_host.h"
#include "flash/flash_scheme.h"
#include "flash/swf_writer.h"
#include "platform/heap_limits.h"
#include "platform/helper_environment.h"
#include "sspack/package_writer.h"
#include "support/qt_test_support.h"
#include "whole_process.h"

namespace {

std::vector<uint8_t> MovieBytes() {
    ss::test::SwfWriter movie(200 * 20, 150 * 20, 12);
    movie.Background({0, 0, 96}).SolidRect(1, 200 * 20, 150 * 20, {255, 255, 0}).Place(1, 1);
    movie.ShowFrame().ShowFrame().Stop().ShowFrame();
    return movie.Build(ss::test::SwfEncoding::Zlib);
}

QString WriteMovie(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("movie.swf"));
    ss::test::WriteFile(path.toStdString(), MovieBytes());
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

void Report(benchmark::State& state, double ms) { state.SetIterationTime(ms / 1000); }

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

// The movie, a picture and the movie again, each for a second, or with
// `pictureFirst` the picture and the movie, for five.
QString WriteShow(const QDir& dir, bool pictureFirst) {
    ss::PackageContents contents;
    contents.Header.DefaultSeconds = pictureFirst ? 5 : 1;
    contents.Header.DefaultExitESC = true;
    ss::PackRecord<ss::ItemRecord> movie;
    const std::vector<uint8_t> bytes = MovieBytes();
    movie.File.Bytes.assign(bytes.begin(), bytes.end());
    movie.Record.Extension = ".swf";
    ss::PackRecord<ss::ItemRecord> picture;
    picture.File.Bytes = ss::test::SolidPng(Qt::magenta, {640, 480});
    picture.Record.Extension = ".png";
    contents.Items =
        pictureFirst ? std::vector{picture, movie} : std::vector{movie, picture, movie};
    const QString path = dir.filePath(QStringLiteral("show.scr"));
    ss::WritePackage(contents, path.toStdString());
    return path;
}

// The stages one run of the player wrote, in ms from its exec; none when `last` never came.
std::map<std::string, double> RunPlayer(const QString& package, const QDir& root,
                                        const char* last) {
    const QString trace = root.filePath(QStringLiteral("start.txt"));
    QFile::remove(trace);
    QProcessEnvironment env = ss::bench::PlayerEnvironment(root);
    // The player starts as a user starts it, not with the bound this process set for its helpers.
    const QString tunables = QStringLiteral("GLIBC_TUNABLES");
    env.remove(tunables);
    if (ss::UserEnvironment().contains(tunables))
        env.insert(tunables, ss::UserEnvironment().value(tunables));
    env.insert(QStringLiteral("SSPLAYER_START_TRACE"), trace);
    env.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    QProcess player;
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.setStandardOutputFile(QProcess::nullDevice());
    const auto exec = std::chrono::steady_clock::now();
    player.start(ss::bench::PlayerProgram(), {"--package", package, "/s"});
    const auto stages = [&] { return ss::bench::StartStages(trace, exec); };
    const bool reached = ss::test::WaitUntil([&] { return stages().count(last) != 0; }, 30000);
    player.terminate();
    if (!player.waitForFinished(5000)) player.kill();
    player.waitForFinished(2000);
    return reached ? stages() : std::map<std::string, double>{};
}

void BM_Player(benchmark::State& state, bool pictureFirst) {
    QTemporaryDir dir;
    const QDir root(dir.path());
    const QString package = WriteShow(root, pictureFirst);
    const char* last = pictureFirst ? "painted" : "flash drawn again";
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("SSPLAYER_BENCH_RUNS", &ok);
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> stages;
        for (int i = 0; i < (ok && runs > 0 ? runs : 5); ++i) {
            const auto run = RunPlayer(package, root, last);
            if (run.empty()) return state.SkipWithError("the player never got there");
            for (const auto& [stage, ms] : run) stages[stage].push_back(ms);
            if (pictureFirst) continue;
            stages["cold"].push_back(run.at("flash drawn") - run.at("flash movie"));
            stages["warm"].push_back(run.at("flash drawn again") - run.at("flash movie again"));
        }
        for (auto& [stage, values] : stages)
            state.counters[stage] = ss::bench::Median(std::move(values));
        state.SetIterationTime(state.counters[pictureFirst ? "painted" : "cold"] / 1000);
    }
}

BENCHMARK_CAPTURE(BM_Player, MovieFirst, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Player, PictureFirst, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // As the player starts: the web engine's processes get the allocator bound it sets for them.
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
