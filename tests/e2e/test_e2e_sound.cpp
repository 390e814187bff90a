// What a user hears from a running show: the player plays into a real sound server
// (a PulseAudio null sink of the test's own), whose output is recorded and analysed
// for which tone sounds when, for how long and how loud.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <optional>

#include "flash/swf_writer.h"
#include "player_run.h"
#include "settings/playlist_store.h"
#include "settings/user_settings.h"
#include "sound/generated_media.h"
#include "support/child_process.h"
#include "support/qt_test_support.h"
#include "support/registry_writes.h"
#include "support/sound_server.h"

namespace ss::e2e {
namespace {

using test::Recording;
using test::Span;

// Slower builds cannot keep real time in every step: they are checked for what is
// heard and in which order, not to the millisecond.
constexpr bool kTimed = !test::kUnderSanitizer;
constexpr double kSlack = 0.04;
// A note that has faded below this level (-50 dBFS) is over.
constexpr double kFadedLevel = 0.003;

// One tone heard: its frequency and where it sounded.
struct Heard {
    double hz;
    Span span;
};

// Every span of each of `tones` that lasts like a track, in the order they began.
std::vector<Heard> HeardInOrder(const Recording& recording, const std::vector<double>& tones,
                                double threshold = 0.05) {
    std::vector<Heard> heard;
    for (const double hz : tones) {
        for (const Span& span : test::ToneSpans(recording, hz, threshold)) {
            if (span.Length() >= 0.1) heard.push_back({hz, span});
        }
    }
    std::sort(heard.begin(), heard.end(),
              [](const Heard& a, const Heard& b) { return a.span.start < b.span.start; });
    return heard;
}

std::vector<double> Tones(const std::vector<Heard>& heard) {
    std::vector<double> tones;
    for (const Heard& h : heard) tones.push_back(h.hz);
    return tones;
}

int Count(const QString& text, const QString& part) { return int(text.count(part)); }

// The player's run with its sound recorded: the recording starts before the player.
class HeardShow {
public:
    HeardShow() { EXPECT_TRUE(server_.Ready()) << server_.Problem(); }

    bool Start(const TestShow& show) {
        if (!server_.Ready() || !server_.StartRecording()) return false;
        Xdotool({"mousemove", "400", "300"});
        run_.Start({"--verbose", "--package", run_.WritePackage(show), "/s"},
                   server_.PlayerEnvironment());
        return true;
    }
    PlayerRun& Run() { return run_; }
    test::SoundServer& Server() { return server_; }
    // Ends the show with Esc; what was heard.
    Recording Finish() {
        Xdotool({"key", "Escape"});
        EXPECT_TRUE(run_.WaitForExit(4000));
        EXPECT_EQ(run_.ExitCode(), 0);
        return server_.StopRecording();
    }

private:
    test::SoundServer server_;
    PlayerRun run_;
};

// The package's melodies: one of each format the playlist editor offers, then two
// MIDI songs, each a tone of its own. Played in list order with Loop, under the
// pictures' enter sounds, the second of which cuts off the first.
TEST(E2eSound, EveryFormatIsHeardWholeInListOrderAndLoopsUnderTheEnterSounds) {
    constexpr double kSeconds = 0.5;
    // Apart from each other and from the notes' first harmonics by more than the
    // analysis can tell apart.
    constexpr int kNotes[] = {72, 79};
    const std::vector<std::pair<const char*, double>> formats = {
        {"wav", 300}, {"mp3", 650}, {"wma", 1300}, {"ogg", 1800}, {"flac", 2250}};
    constexpr double kEnterHz[] = {4000, 4600};
    QTemporaryDir dir;
    TestShow show;
    show.mute = false;
    show.loop = true;
    show.itemCount = 3;
    std::vector<double> tones;
    for (const auto& [extension, hz] : formats) {
        show.melodyFiles.push_back(test::WriteMarkedTone(
            dir.filePath(QString("melody.") + extension).toStdString(), kSeconds, hz));
        tones.push_back(hz);
        ASSERT_FALSE(show.melodyFiles.back().empty()) << extension;
    }
    for (const int note : kNotes) {
        show.melodyFiles.push_back(test::WriteMidi(
            dir.filePath(QString("song%1.mid").arg(note)).toStdString(), 0.4, false, note));
        tones.push_back(test::NoteHz(note));
    }
    // Picture 1 comes a second after picture 0; picture 2 a second later.
    show.enterSounds = {
        "", test::WriteTone(dir.filePath("enter1.wav").toStdString(), 1.5, kEnterHz[0]),
        test::WriteTone(dir.filePath("enter2.wav").toStdString(), 0.3, kEnterHz[1])};
    HeardShow heard;
    ASSERT_TRUE(heard.Start(show));
    // Until the list has begun again, and its first track has been heard a while.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Count(heard.Run().Stderr(), "playing melody 0:") >= 2; }, 15000))
        << heard.Run().Stderr().toStdString();
    test::WaitUntil([] { return false; }, 300);
    const Recording recording = heard.Finish();

    const std::vector<Heard> music = HeardInOrder(recording, tones);
    std::vector<double> expected = tones;
    expected.push_back(tones[0]);
    std::vector<double> order = Tones(music);
    ASSERT_GE(order.size(), expected.size());
    order.resize(expected.size());
    EXPECT_EQ(order, expected) << "list order, then the list again";
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].first);
        const std::optional<Span> whole =
            test::WithMarks(recording, music[i].span, test::kStartMarkHz, test::kEndMarkHz);
        ASSERT_TRUE(whole) << "its first and last samples are heard";
        if (kTimed) {
            EXPECT_NEAR(whole->Length(), kSeconds, kSlack);
        }
        std::printf("%s: nominal %.3f s, heard %.3f s, then %.3f s of silence\n", formats[i].first,
                    kSeconds, whole->Length(),
                    music[i + 1].span.start - whole->end - test::kMarkSeconds);
    }
    // Each MIDI song: its note sounds loud enough and the next track follows soon
    // after it has faded.
    for (size_t i = formats.size(); i < tones.size(); ++i) {
        SCOPED_TRACE(tones[i]);
        const Span note = music[i].span;
        // Where the next track begins: the song after this one, or the first track's
        // start mark.
        const bool marked = (i + 1) % tones.size() < formats.size();
        const double next = music[i + 1].span.start - (marked ? test::kMarkSeconds : 0);
        EXPECT_GE(test::PeakDbfs(recording, note.start, note.end), -15) << "MIDI is not quiet";
        // The next track may itself begin with a moment of silence (see WriteMarkedTone).
        const double faded = test::LastSoundBefore(recording, note.start, next - 0.02, kFadedLevel);
        if (kTimed) {
            EXPECT_LT(next - faded, 0.35) << "the pause after a MIDI song";
        }
        std::printf("MIDI note %d: heard %.3f s, then %.3f s of silence\n",
                    kNotes[i - formats.size()], faded - note.start, next - faded);
    }

    // The first enter sound sounds over the music until the next picture's cuts it off
    // (and again when the pictures come round).
    const auto first = test::ToneSpans(recording, kEnterHz[0]);
    const auto second = test::ToneSpans(recording, kEnterHz[1]);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(std::any_of(music.begin(), music.end(), [&](const Heard& h) {
        return h.span.start < first[0].start && h.span.end > first[0].start;
    })) << "over the music";
    EXPECT_LE(first[0].end, second[0].start + kSlack) << "cut off by the next";
    if (kTimed) {
        EXPECT_NEAR(second[0].start, first[0].end, 0.1) << "the next follows at once";
        EXPECT_NEAR(first[0].Length(), 1.0, 0.2) << "for as long as its picture shows";
        EXPECT_NEAR(second[0].Length(), 0.3, kSlack);
    }
}

// Marked tones of kShortSeconds, one per frequency, written into `dir`.
constexpr double kShortSeconds = 0.3;
std::vector<std::string> ShortTracks(const QTemporaryDir& dir, const std::vector<double>& tones) {
    std::vector<std::string> files;
    for (const double hz : tones) {
        files.push_back(test::WriteMarkedTone(
            dir.filePath(QString("track%1.wav").arg(hz)).toStdString(), kShortSeconds, hz));
    }
    return files;
}

// Waits until the log names `count` track starts, and a little longer.
bool WaitForTracks(HeardShow& heard, int count) {
    const bool started = test::WaitUntil(
        [&] { return Count(heard.Run().Stderr(), "playing melody") >= count; }, 12000);
    test::WaitUntil([] { return false; }, 200);
    return started;
}

TEST(E2eSound, ShuffledWithLoopEveryPassIsAPermutationOfWholeTracks) {
    const std::vector<double> tones = {300, 1300, 2250};
    QTemporaryDir dir;
    TestShow show;
    show.mute = false;
    show.loop = true;
    show.shuffle = true;
    show.melodyFiles = ShortTracks(dir, tones);
    HeardShow heard;
    ASSERT_TRUE(heard.Start(show));
    ASSERT_TRUE(WaitForTracks(heard, 7)) << heard.Run().Stderr().toStdString();
    const Recording recording = heard.Finish();

    const std::vector<Heard> music = HeardInOrder(recording, tones);
    ASSERT_GE(music.size(), 6u);
    for (size_t pass = 0; pass < 2; ++pass) {
        std::vector<double> played;
        for (size_t i = 3 * pass; i < 3 * pass + 3; ++i) {
            played.push_back(music[i].hz);
            const std::optional<Span> whole =
                test::WithMarks(recording, music[i].span, test::kStartMarkHz, test::kEndMarkHz);
            ASSERT_TRUE(whole) << "track " << i << " is heard whole";
            if (kTimed) {
                EXPECT_NEAR(whole->Length(), kShortSeconds, kSlack);
            }
        }
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, tones) << "pass " << pass << " plays every track once";
    }
}

// "Mute" silences the music and the pictures' enter sounds alike.
TEST(E2eSound, MuteIsSilence) {
    QTemporaryDir dir;
    TestShow show;
    show.mute = true;
    show.melodyFiles = ShortTracks(dir, {300});
    show.enterSounds = {test::WriteTone(dir.filePath("enter0.wav").toStdString(), 0.5, 4000),
                        test::WriteTone(dir.filePath("enter1.wav").toStdString(), 0.5, 4600)};
    HeardShow heard;
    ASSERT_TRUE(heard.Start(show));
    ASSERT_TRUE(test::WaitUntil([] { return !VisibleWindowTitled("e2e show").isEmpty(); }, 8000));
    // The second picture, with its sound, comes after a second.
    test::WaitUntil([] { return false; }, 1800);
    const Recording recording = heard.Finish();
    EXPECT_GT(recording.Seconds(), 1.5);
    EXPECT_TRUE(test::SoundSpans(recording, kFadedLevel).empty()) << "nothing at all is heard";
}

// The user's own list plays instead of the package's melodies, from where its files
// are, and stops at an entry whose file is missing.
TEST(E2eSound, TheOwnPlaylistPlaysUntilAMissingFile) {
    QTemporaryDir dir;
    const std::vector<std::string> own = ShortTracks(dir, {1300, 2250});
    TestShow show;
    show.mute = false;
    show.loop = true;
    show.melodyFiles = ShortTracks(dir, {300});
    HeardShow heard;
    const std::string saver = "e2e show";
    Registry registry(heard.Run().RegistryFile().toStdString());
    SavePlaylist(registry, saver, {own[0], dir.filePath("missing.wav").toStdString(), own[1]});
    test::WriteNumber(registry, SettingsKeyPath(saver), "UseCustomPlaylist", 1);
    ASSERT_TRUE(heard.Start(show));
    ASSERT_TRUE(WaitForTracks(heard, 1));
    test::WaitUntil([] { return false; }, 1000);
    const Recording recording = heard.Finish();

    const std::vector<Heard> music = HeardInOrder(recording, {300, 1300, 2250});
    ASSERT_EQ(Tones(music), std::vector<double>{1300}) << "the first entry, then silence";
    const std::optional<Span> whole =
        test::WithMarks(recording, music[0].span, test::kStartMarkHz, test::kEndMarkHz);
    ASSERT_TRUE(whole) << "heard whole";
    if (kTimed) {
        EXPECT_NEAR(whole->Length(), kShortSeconds, kSlack);
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(own[0]))) << "the user's file stays";
}

// A 16:9 video of magenta with a tone, as the bytes of an AVI file; empty when ffmpeg
// fails.
std::string WideVideoWithTone(double seconds, double hz) {
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.avi");
    const QString length = QString::number(seconds);
    if (!test::RunProgram(
            "ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "color=c=magenta:s=128x72:r=25:d=" + length, "-f",
             "lavfi", "-i", QString("sine=frequency=%1:duration=%2").arg(hz).arg(length), "-c:v",
             "mpeg4", "-c:a", "pcm_s16le", path}))
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

class E2eVideoSound : public ::testing::TestWithParam<bool> {};

// A video item stretched over a screen of another shape: its sound is heard (unless
// the package mutes videos), its picture fills the screen, and the show ended in the
// middle of it ends quietly.
TEST_P(E2eVideoSound, AStretchedVideoFillsTheScreenAndIsHeardUnlessMuted) {
    const bool muted = GetParam();
    constexpr double kHz = 700;
    const std::string video = WideVideoWithTone(2.0, kHz);
    ASSERT_FALSE(video.empty()) << "ffmpeg could not make the video";
    TestShow show;
    show.media = {{".avi", video, 1, 0}};
    show.itemCount = 1;
    show.muteVideoSound = muted;
    HeardShow heard;
    ASSERT_TRUE(heard.Start(show));
    const QColor magenta(255, 0, 255);
    ASSERT_TRUE(test::WaitUntil([&] { return SameColor(CentreColor(), magenta); }, 8000))
        << heard.Run().Stderr().toStdString();
    test::WaitUntil([] { return false; }, 300);
    // Where a picture that kept its shape would leave bands.
    for (const QPoint& point :
         {QPoint(kScreenWidth / 2, 8), QPoint(kScreenWidth / 2, kScreenHeight - 8)}) {
        EXPECT_TRUE(SameColor(ScreenColor(point.x(), point.y()), magenta))
            << point.x() << "," << point.y() << " shows "
            << ScreenColor(point.x(), point.y()).name().toStdString();
    }
    const Recording recording = heard.Finish();
    EXPECT_EQ(test::ToneSpans(recording, kHz).empty(), muted);
    EXPECT_FALSE(heard.Run().Stderr().contains("X error")) << heard.Run().Stderr().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Muting, E2eVideoSound, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Muted" : "Heard"; });

// A movie of one still frame that plays a tone of `seconds`, then stops.
std::string StillMovieWithTone(double seconds, double hz) {
    constexpr int kSampleRate = 11025;
    std::vector<int16_t> tone(size_t(kSampleRate * seconds));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(12000 * std::sin(2 * M_PI * hz * double(i) / kSampleRate));
    test::SwfWriter movie(200 * 20, 150 * 20, 12);
    movie.Background({0, 0, 96}).Sound(1, tone).StartSound(1).Stop().ShowFrame();
    const std::vector<uint8_t> bytes = movie.Build();
    return {bytes.begin(), bytes.end()};
}

class E2eFlashSound : public ::testing::TestWithParam<bool> {};

// A still movie waited for (Duration -1) with a tone counts as playing while it
// sounds, so its tone is heard whole; with "Mute" nothing is heard.
TEST_P(E2eFlashSound, AStillMoviesToneIsHeardWholeUnlessMuted) {
    const bool muted = GetParam();
    constexpr double kHz = 900, kToneSeconds = 1.0;
    TestShow show;
    show.mute = muted;
    show.media = {{".swf", StillMovieWithTone(kToneSeconds, kHz), 0, -1}};
    show.itemCount = 0;
    HeardShow heard;
    ASSERT_TRUE(heard.Start(show));
    // The player starts within about a second and a half, slower builds later.
    const double seconds = 1.5 + kToneSeconds * test::WaitScale();
    ASSERT_TRUE(test::WaitUntil([&] { return heard.Server().RecordedSeconds() > seconds; }, 15000));
    const Recording recording = heard.Finish();
    if (muted) {
        EXPECT_TRUE(test::SoundSpans(recording, kFadedLevel).empty()) << "nothing is heard";
        return;
    }
    const std::vector<Span> tones = test::ToneSpans(recording, kHz);
    ASSERT_FALSE(tones.empty()) << heard.Run().Stderr().toStdString();
    // A movie that stopped at its still picture would be cut after about 0.3 s.
    if (test::kUnderSanitizer)
        EXPECT_GT(tones.front().Length(), 0.6 * kToneSeconds);
    else
        EXPECT_NEAR(tones.front().Length(), kToneSeconds, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Muting, E2eFlashSound, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Muted" : "Heard"; });

}  // namespace
}  // namespace ss::e2e
