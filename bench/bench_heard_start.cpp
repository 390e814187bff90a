// How soon the show's music is heard, seen from outside: the real player starts as a
// new process under Xvfb and plays into a PulseAudio null sink whose monitor is
// recorded; its melody's first audible sample is found in the recording. `mpv
// --no-video` on the same file, into the same sink, alternating with the player, is
// timed the same way. Counters, medians over the runs, in ms from the exec:
// picture_ms (the player's first picture painted, from its SSPLAYER_START_TRACE),
// heard_ms (its music's first audible sample), picture_to_heard_ms, and mpv_heard_ms.
//   build/bin/bench_heard_start   (SSPLAYER_BENCH_RUNS runs of each, 5 by default)
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/xvfb_session.h"
#include "sound/generated_media.h"
#include "sspack/package_writer.h"
#include "support/child_process.h"
#include "support/qt_test_support.h"
#include "support/sound_server.h"
#include "whole_process.h"

namespace ss {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAudible = 0.01;  // of full scale: -40 dBFS
constexpr int kListenMs = 3000;

// One picture stretched over the screen and one MP3 melody, unmuted.
std::string WriteShow(const QDir& dir, const std::string& melody) {
    PackageContents contents;
    contents.Header.DefaultSeconds = 60;
    contents.Header.DefaultStretch = 1;
    contents.Header.DefaultMute = false;
    contents.Header.DefaultExitESC = true;
    PackRecord<ItemRecord> item;
    item.File.Bytes = test::SolidPng(Qt::red, {64, 48});
    item.Record.Extension = ".png";
    contents.Items.push_back(std::move(item));
    PackRecord<MelodyRecord> track;
    track.File.Path = melody;
    contents.Melodies.push_back(std::move(track));
    const std::string path = dir.filePath("show.scr").toStdString();
    WritePackage(contents, path);
    return path;
}

// The stage's time in the player's start trace, in ms from `exec`.
std::optional<double> StageMs(const QString& trace, const char* stage, Clock::time_point exec) {
    QFile file(trace);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const long long execUs =
        std::chrono::duration_cast<std::chrono::microseconds>(exec.time_since_epoch()).count();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == stage)
            return double(fields[1].toLongLong() - execUs) / 1000;
    }
    return std::nullopt;
}

struct Heard {
    double heardMs = 0;
    std::optional<double> pictureMs;
};

// Runs `program` into the server's sink for kListenMs; when its first sound was heard.
std::optional<Heard> Listen(test::SoundServer& server, const char* program,
                            const QStringList& arguments, test::ChildSetup setup,
                            const QString& trace) {
    if (!server.StartRecording()) return std::nullopt;
    const QProcessEnvironment sink = server.PlayerEnvironment();
    for (const QString& name : sink.keys())
        setup.environment.emplace_back(name.toStdString(), sink.value(name).toStdString());
    QFile::remove(trace);
    const double startedAt = server.RecordedSeconds();
    const Clock::time_point exec = Clock::now();
    const pid_t pid = test::StartProgram(program, arguments, setup);
    QThread::msleep(kListenMs);
    test::StopProgram(pid);
    const test::Recording recording = server.StopRecording();
    const std::vector<test::Span> sound = test::SoundSpans(recording, kAudible, 0);
    const auto first = std::find_if(sound.begin(), sound.end(),
                                    [&](const test::Span& s) { return s.start >= startedAt; });
    if (pid == 0 || first == sound.end()) return std::nullopt;
    return Heard{(first->start - startedAt) * 1000, StageMs(trace, "painted", exec)};
}

void BM_HeardStart(benchmark::State& state) {
    test::SoundServer server;
    if (!server.Ready()) return state.SkipWithError(server.Problem().c_str());
    bool ok = false;
    const int runs = std::max(1, qEnvironmentVariableIntValue("SSPLAYER_BENCH_RUNS", &ok));
    for (auto _ : state) {
        QTemporaryDir dir;
        const QDir root(dir.path());
        const std::string melody =
            test::EncodeWithFfmpeg(root.filePath("melody.mp3").toStdString(), 20);
        const std::string package = WriteShow(root, melody);
        const QString trace = root.filePath("start.txt");
        const QProcessEnvironment own = bench::PlayerEnvironment(root);
        test::ChildSetup player;
        for (const QString& name : own.keys())
            player.environment.emplace_back(name.toStdString(), own.value(name).toStdString());
        player.environment.emplace_back("SSPLAYER_START_TRACE", trace.toStdString());
        std::map<std::string, std::vector<double>> figures;
        for (int i = 0; i < (ok ? runs : 5); ++i) {
            const std::optional<Heard> show =
                Listen(server, bench::PlayerProgram().toLocal8Bit().constData(),
                       {"--package", QString::fromStdString(package), "/s"}, player, trace);
            const std::optional<Heard> mpv = Listen(
                server, "mpv",
                {"--no-config", "--no-video", "--really-quiet", QString::fromStdString(melody)}, {},
                trace);
            if (!show || !show->pictureMs || !mpv)
                return state.SkipWithError("no sound or no picture came");
            figures["picture_ms"].push_back(*show->pictureMs);
            figures["heard_ms"].push_back(show->heardMs);
            figures["picture_to_heard_ms"].push_back(show->heardMs - *show->pictureMs);
            figures["mpv_heard_ms"].push_back(mpv->heardMs);
        }
        for (const auto& [name, values] : figures) state.counters[name] = bench::Median(values);
    }
}

void RegisterAll() {
    benchmark::RegisterBenchmark("heard_start", BM_HeardStart)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    const ss::e2e::XvfbSession server(800, 600);
    return ss::bench::RunBenchmarks(argc, argv, ss::RegisterAll);
}
