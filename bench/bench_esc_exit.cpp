// How soon Esc ends the show whatever is being extracted, seen from outside: the real
// player runs under its own Xvfb on a package carrying one large file, stored in about
// a thousandth of its size. Esc goes to the show (xdotool) once its window is on
// screen and, where the file is extracted during the show, once that file is being
// written; the clock runs from the key to the end of the process. Cases: a plain show
// (the floor), the first item a video of 2047 MiB, a melody of 511 MiB, the second
// item a picture just under what one may take (128 MiB; Esc while it is extracted,
// and once it is whole while it is decoded), and an exit banner that inflates to
// 255 MiB. Counters: window_ms, from the exec to the window
// on screen; extracted_mb, what of the file was written when Esc went; leftovers, the
// files the run left in its private folder. Every figure is the median of the runs.
//   build/bin/bench_esc_exit [--benchmark_filter=esc_exit/video]
// SSPLAYER_BENCH_PLAYER names another player binary to measure (an older build);
// SSPLAYER_BENCH_RUNS the number of runs of each case (5).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e/xvfb_session.h"
#include "sspack/package_writer.h"
#include "support/largest_picture.h"
#include "support/qt_test_support.h"
#include "support/zero_stream.h"
#include "whole_process.h"

namespace ss {
namespace {

constexpr int kTimeoutMs = 60000;
constexpr int kVideoMebibytes = 2047, kMelodyMebibytes = 511, kBannerMebibytes = 255;
const QString kTitle = QStringLiteral("bench show");

struct Case {
    const char* name;
    std::function<void(PackageContents&)> add;
    bool fileDuringShow;  // the large file is extracted while the show runs
    // Esc goes once the file is whole, while it is decoded, rather than once begun.
    bool onceWhole = false;
};

PackageContents PlainShow() {
    PackageContents contents;
    PackageHeader& h = contents.Header;
    h.DefaultSeconds = 5;
    h.DefaultStretch = 1;
    h.DefaultExitESC = true;
    h.BackgroundPattern = 1;
    h.DefaultMute = false;
    contents.Strings.Strings[StringBlock::kSaverName] = kTitle.toStdString();
    PackRecord<ItemRecord> picture;
    picture.File.Bytes = test::SolidPng(Qt::red, {64, 48});
    picture.Record.Extension = ".png";
    picture.Compress = true;
    contents.Items.push_back(picture);
    return contents;
}

// A record whose file is `mebibytes` MiB of zeros, stored as a stream of a thousandth.
template <class R>
PackRecord<R> Zeros(int mebibytes, const char* extension) {
    PackRecord<R> record;
    record.File = {{}, test::ZerosStream(mebibytes), qint64(mebibytes) << 20};
    record.Record.Extension = extension;
    record.Compress = true;
    return record;
}

void AddLargestPicture(PackageContents& contents) {
    contents.Header.DefaultSeconds = 1;  // the first item's time
    PackRecord<ItemRecord> picture;
    picture.File = test::LargestBmp();
    picture.Record.Extension = ".bmp";
    picture.Compress = true;
    contents.Items.push_back(picture);
}

const Case kCases[] = {
    {"plain", [](PackageContents&) {}, false},
    {"video",
     [](PackageContents& contents) {
         contents.Items.insert(contents.Items.begin(), Zeros<ItemRecord>(kVideoMebibytes, ".avi"));
     },
     true},
    {"melody",
     [](PackageContents& contents) {
         contents.Melodies.push_back(Zeros<MelodyRecord>(kMelodyMebibytes, ".wav"));
     },
     true},
    {"picture_extracted", AddLargestPicture, true},
    {"picture_decoded", AddLargestPicture, true, true},
    {"exit_banner",
     [](PackageContents& contents) {
         contents.ExitBanner = {
             {}, test::ZerosStream(kBannerMebibytes), qint64(kBannerMebibytes) << 20};
         contents.Header.ExitBannerExt = ".png";
     },
     false},
};

QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    return files;
}

bool WindowShown() {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + kTitle + "$"});
    search.waitForFinished();
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

void BM_EscExit(benchmark::State& state, const Case& c) {
    bool ok = false;
    const int runs = std::max(1, qEnvironmentVariableIntValue("SSPLAYER_BENCH_RUNS", &ok));
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> figures;
        for (int i = 0; i < (ok ? runs : 5); ++i) {
            QTemporaryDir dir;
            const QDir root(dir.path());
            PackageContents contents = PlainShow();
            c.add(contents);
            const QString package = root.filePath("show.scr");
            WritePackage(contents, package.toStdString());
            QProcessEnvironment env = bench::PlayerEnvironment(root);
            env.insert("SSPLAYER_AUDIO", "null");
            const QString runtime = root.filePath("runtime");
            QProcess player;
            player.setProcessEnvironment(env);
            QElapsedTimer clock;
            clock.start();
            player.start(bench::PlayerProgram(), {"--package", package, "/s"});
            double extracted = 0;
            const auto ready = [&] {
                if (!WindowShown()) return false;
                const QStringList files = FilesUnder(runtime);
                extracted = files.size() == 1 ? double(QFileInfo(files[0]).size()) : 0;
                if (c.onceWhole) return extracted == double(*test::LargestBmp().InflatedSize);
                return !c.fileDuringShow || extracted > 0;
            };
            while (!ready()) {
                if (clock.elapsed() > kTimeoutMs || player.state() == QProcess::NotRunning)
                    return state.SkipWithError("the show never came");
                QThread::msleep(5);
            }
            const double windowMs = double(clock.elapsed());
            clock.restart();
            QProcess::execute("xdotool", {"key", "Escape"});
            if (!player.waitForFinished(kTimeoutMs)) return state.SkipWithError("the player hangs");
            figures["esc_to_exit_ms"].push_back(double(clock.elapsed()));
            figures["window_ms"].push_back(windowMs);
            figures["extracted_mb"].push_back(extracted / (1 << 20));
            figures["leftovers"].push_back(double(FilesUnder(runtime).size()));
        }
        for (const auto& [name, values] : figures) state.counters[name] = bench::Median(values);
    }
}

void RegisterAll() {
    for (const Case& c : kCases)
        benchmark::RegisterBenchmark((std::string("esc_exit/") + c.name).c_str(), BM_EscExit, c)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    const ss::e2e::XvfbSession server(800, 600);
    return ss::bench::RunBenchmarks(argc, argv, ss::RegisterAll);
}
