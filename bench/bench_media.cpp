// From opening a track to its first samples leaving the audio output, on the null
// output: a WAV and an MP3 of ten seconds and a three-minute MIDI song synthesised as
// it plays. The player is made once, as the show's window makes it at start.
#include "sound/generated_media.h"
#include "sound/mpv_player.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "bench_media";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Tracks {
    QTemporaryDir dir;
    std::string wav, mp3, midi;

    Tracks() {
        const std::string root = dir.path().toStdString();
        wav = ss::test::WriteWav(root + "/track.wav", 10);
        mp3 = ss::test::EncodeWithFfmpeg(root + "/track.mp3", 10);
        midi = ss::test::WriteMidiSong(root + "/song.mid", 180);
    }
};

const Tracks& Files() {
    static const Tracks tracks;
    return tracks;
}

void FirstAudio(benchmark::State& state, const std::string& path) {
    qputenv("SSPLAYER_AUDIO", "null");
    App();
    if (path.empty()) {
        state.SkipWithError("could not make the track");
        return;
    }
    ss::MpvPlayer player(ss::MpvPlayer::Kind::Sound);
    bool started = false;
    player.SetSoundStartedHandler([&started] { started = true; });
    for (auto _ : state) {
        started = false;
        QElapsedTimer clock;
        clock.start();
        if (!player.Open(path)) {
            state.SkipWithError("the track does not open");
            return;
        }
        player.Play(nullptr);
        while (!started && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        player.Close();
    }
}

void BM_PlayerCreation(benchmark::State& state) {
    qputenv("SSPLAYER_AUDIO", "null");
    App();
    for (auto _ : state) {
        ss::MpvPlayer player(ss::MpvPlayer::Kind::Sound);
        benchmark::DoNotOptimize(&player);
    }
}

}  // namespace

BENCHMARK_CAPTURE(FirstAudio, Wav, Files().wav)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstAudio, Mp3, Files().mp3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(FirstAudio, Midi3Minutes, Files().midi)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PlayerCreation)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
