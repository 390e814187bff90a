// The players into a real sound server whose output is recorded: every clip is heard
// whole, from its first sample to its last, and its end is reported once its last
// sample has been played, not before and not long after; a volume sounds the same
// through either player, and a muted play is silent yet takes its time.
#include "sound/midi_synth.h"
#include "sound/mpv_player.h"
#include "sound/sound_file_player.h"

#include "sound/generated_media.h"
#include "support/qt_test_support.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace ss {
namespace {

constexpr double kSeconds = 0.4;
constexpr double kToneHz = 1000;
constexpr int kNote = 72;
// What the recording's timing is good for: the analysis windows and the recorder's
// latency.
constexpr double kSlack = 0.04;
// A note that has faded below this level (-50 dBFS) is over.
constexpr double kFadedLevel = 0.003;

enum class Player { Mpv, SoundFile };

std::unique_ptr<MediaPlayer> Make(Player player, MediaKind kind) {
    if (player == Player::SoundFile) return std::make_unique<SoundFilePlayer>();
    return std::make_unique<MpvPlayer>(kind);
}

struct HeardCase {
    const char* name;
    const char* file;
    MediaKind kind;
    Player player;
};

const HeardCase kCases[] = {
    {"Wav", "tone.wav", MediaKind::Sound, Player::Mpv},
    {"Mp3", "tone.mp3", MediaKind::Sound, Player::Mpv},
    {"Wma", "tone.wma", MediaKind::Sound, Player::Mpv},
    {"Ogg", "tone.ogg", MediaKind::Sound, Player::Mpv},
    {"Flac", "tone.flac", MediaKind::Sound, Player::Mpv},
    {"Avi", "clip.avi", MediaKind::Video, Player::Mpv},
    {"Midi", "note.mid", MediaKind::Sound, Player::Mpv},
    {"SoundFileWav", "tone.wav", MediaKind::Sound, Player::SoundFile},
    {"SoundFileMp3", "tone.mp3", MediaKind::Sound, Player::SoundFile},
    {"SoundFileOgg", "tone.ogg", MediaKind::Sound, Player::SoundFile},
    {"SoundFileFlac", "tone.flac", MediaKind::Sound, Player::SoundFile},
    {"SoundFileMidi", "note.mid", MediaKind::Sound, Player::SoundFile},
};

// What the sink played from before Play until a while after the end.
struct Heard {
    test::Recording recording;
    double playedAt = 0;
    std::optional<double> endedAt;
};

class HeardSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Ready()) << server_.Problem();
        const QProcessEnvironment environment = server_.PlayerEnvironment();
        for (const QString& name : environment.keys())
            qputenv(name.toLocal8Bit(), environment.value(name).toLocal8Bit());
        qunsetenv("SSPLAYER_AUDIO");
    }

    std::string Clip(const std::string& name) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        return IsMidiFile(path) ? test::WriteMidi(path, kSeconds, false, kNote)
                                : test::WriteMarkedTone(path, kSeconds, kToneHz);
    }

    // Plays the open file to its end while the sink is recorded.
    Heard PlayHeard(MediaPlayer& player) {
        Heard heard;
        if (!server_.StartRecording()) return heard;
        test::WaitUntil([] { return false; }, 100);
        heard.playedAt = server_.RecordedSeconds();
        player.Play([&](PlayEnd how) {
            EXPECT_EQ(how, PlayEnd::Successful);
            heard.endedAt = server_.RecordedSeconds();
        });
        test::WaitUntil([&] { return heard.endedAt.has_value(); }, 8000);
        test::WaitUntil([] { return false; }, 300);
        heard.recording = server_.StopRecording();
        return heard;
    }

    test::SoundServer server_;
    QTemporaryDir dir_;
};

class HeardSoundTest : public HeardSound, public ::testing::WithParamInterface<HeardCase> {};

TEST_P(HeardSoundTest, AClipIsHeardWholeAndEndsWithItsLastSample) {
    const HeardCase& c = GetParam();
    const std::string path = Clip(c.file);
    ASSERT_FALSE(path.empty()) << "could not make the clip";
    const std::unique_ptr<MediaPlayer> player = Make(c.player, c.kind);
    ASSERT_TRUE(player->Open(path));
    const auto [heard, playedAt, endedAt] = PlayHeard(*player);
    ASSERT_TRUE(endedAt) << "no end";

    const bool midi = IsMidiFile(path);
    const std::vector<test::Span> tone =
        test::ToneSpans(heard, midi ? test::NoteHz(kNote) : kToneHz, midi ? 0.02 : 0.05);
    ASSERT_EQ(tone.size(), 1u) << "one stretch of the tone";
    double first = tone[0].start;
    double last = tone[0].end;
    if (!midi) {
        // The marks touch the tone at both ends: the first and the last samples sound.
        const std::optional<test::Span> whole =
            test::WithMarks(heard, tone[0], test::kStartMarkHz, test::kEndMarkHz);
        ASSERT_TRUE(whole) << "both marks are heard";
        first = whole->start;
        last = whole->end;
        EXPECT_NEAR(last - first, kSeconds, kSlack) << "heard as long as it is";
    } else {
        // The note sounds for its length, then fades out; the song ends soon after.
        EXPECT_GE(last - first, kSeconds - kSlack);
        const std::vector<test::Span> sound = test::SoundSpans(heard, kFadedLevel);
        ASSERT_FALSE(sound.empty());
        last = sound.back().end;
        EXPECT_LE(last - first, kSeconds + 0.6) << "the note's release";
        // FluidSynth's own gain leaves a single note near -30 dBFS.
        EXPECT_GE(test::PeakDbfs(heard, first, last), -15) << "MIDI near the level of other sound";
    }
    EXPECT_GT(first, playedAt - kSlack) << "nothing sounds before Play";
    EXPECT_GE(*endedAt, last - kSlack) << "the end came before the last sample was heard";
    // A busy or instrumented machine reports later; a song's whole tail (seconds) is
    // still far beyond this.
    const double lateness = (midi ? 0.6 : 0.5) * test::WaitScale();
    EXPECT_LE(*endedAt, last + lateness) << "the end came long after the sound";
    std::printf(
        "%s: nominal %.3f s, heard %.3f s, first sample %.3f s after Play, end "
        "reported %.3f s after the last sample, peak %.1f dBFS\n",
        c.name, kSeconds, last - first, first - playedAt, *endedAt - last,
        test::PeakDbfs(heard, first, last));
}

INSTANTIATE_TEST_SUITE_P(Formats, HeardSoundTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The level of the tone as each player plays it at `percent`, or muted (nullopt).
struct LevelCase {
    const char* name;
    std::optional<int> percent;
};

const LevelCase kLevels[] = {{"Full", 100}, {"Half", 50}, {"Quarter", 25}, {"Muted", {}}};

class HeardLevelTest : public HeardSound, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(HeardLevelTest, AVolumeSoundsTheSameThroughEitherPlayer) {
    const std::string path =
        test::WriteTone(dir_.path().toStdString() + "/level.wav", kSeconds, kToneHz);
    double levels[2] = {};
    for (const Player which : {Player::Mpv, Player::SoundFile}) {
        SCOPED_TRACE(which == Player::Mpv ? "mpv" : "sound file");
        const std::unique_ptr<MediaPlayer> player = Make(which, MediaKind::Sound);
        player->SetVolume(GetParam().percent.value_or(100));
        player->SetMuted(!GetParam().percent);
        ASSERT_TRUE(player->Open(path));
        const Heard heard = PlayHeard(*player);
        ASSERT_TRUE(heard.endedAt) << "no end";
        if (!GetParam().percent) {
            EXPECT_TRUE(test::SoundSpans(heard.recording, kFadedLevel).empty())
                << "heard while muted";
            EXPECT_GE(*heard.endedAt - heard.playedAt, kSeconds - kSlack)
                << "a muted play takes its time";
            continue;
        }
        const std::vector<test::Span> tone = test::ToneSpans(heard.recording, kToneHz, 0.005);
        ASSERT_EQ(tone.size(), 1u);
        levels[int(which)] =
            test::PeakDbfs(heard.recording, tone[0].start + kSlack, tone[0].end - kSlack);
    }
    if (!GetParam().percent) return;
    // The tone is at half of full scale; mpv's curve is the share's cube.
    const double share = *GetParam().percent / 100.0;
    const double expected = 20 * std::log10(0.5 * share * share * share);
    EXPECT_NEAR(levels[0], expected, 1.0) << "mpv";
    EXPECT_NEAR(levels[1], levels[0], 0.5) << "the sound file player against mpv";
}

INSTANTIATE_TEST_SUITE_P(Levels, HeardLevelTest, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound server that goes away in mid-play (its daemon ends, or its sink goes and the
// stream moves to another) never leaves the play without an end.
TEST_F(HeardSound, APlayWhoseSoundServerGoesAwayStillEnds) {
    auto lost = std::make_unique<test::SoundServer>();
    ASSERT_TRUE(lost->Ready()) << lost->Problem();
    const QProcessEnvironment environment = lost->PlayerEnvironment();
    for (const QString& name : environment.keys())
        qputenv(name.toLocal8Bit(), environment.value(name).toLocal8Bit());
    SoundFilePlayer player;
    ASSERT_TRUE(player.Open(test::WriteTone(dir_.path().toStdString() + "/long.wav", 2, kToneHz)));
    std::optional<PlayEnd> end;
    player.Play([&end](PlayEnd how) { end = how; });
    test::WaitUntil([] { return false; }, 300);
    lost.reset();
    EXPECT_TRUE(test::WaitUntil([&] { return end.has_value(); }, 8000));
}

}  // namespace
}  // namespace ss
