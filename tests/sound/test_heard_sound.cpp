// The libmpv player into a real sound server whose output is recorded: every clip is
// heard whole, from its first sample to its last, and its end is reported once its
// last sample has been played, not before and not long after.
#include "sound/midi_synth.h"
#include "sound/mpv_player.h"

#include "sound/generated_media.h"
#include "support/qt_test_support.h"
#include "support/sound_server.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <cstdio>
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

struct HeardCase {
    const char* name;
    const char* file;
    MpvPlayer::Kind kind;
};

const HeardCase kCases[] = {
    {"Wav", "tone.wav", MpvPlayer::Kind::Sound},   {"Mp3", "tone.mp3", MpvPlayer::Kind::Sound},
    {"Wma", "tone.wma", MpvPlayer::Kind::Sound},   {"Ogg", "tone.ogg", MpvPlayer::Kind::Sound},
    {"Flac", "tone.flac", MpvPlayer::Kind::Sound}, {"Avi", "clip.avi", MpvPlayer::Kind::Video},
    {"Midi", "note.mid", MpvPlayer::Kind::Sound},
};

class HeardSoundTest : public ::testing::TestWithParam<HeardCase> {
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

    test::SoundServer server_;
    QTemporaryDir dir_;
};

TEST_P(HeardSoundTest, AClipIsHeardWholeAndEndsWithItsLastSample) {
    const HeardCase& c = GetParam();
    const std::string path = Clip(c.file);
    ASSERT_FALSE(path.empty()) << "could not make the clip";
    MpvPlayer player(c.kind);
    ASSERT_TRUE(player.Open(path));
    ASSERT_TRUE(server_.StartRecording());
    test::WaitUntil([] { return false; }, 100);
    const double playedAt = server_.RecordedSeconds();
    std::optional<double> endedAt;
    player.Play([&](PlayEnd how) {
        EXPECT_EQ(how, PlayEnd::Successful);
        endedAt = server_.RecordedSeconds();
    });
    ASSERT_TRUE(test::WaitUntil([&] { return endedAt.has_value(); }, 8000));
    test::WaitUntil([] { return false; }, 300);
    const test::Recording heard = server_.StopRecording();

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

}  // namespace
}  // namespace ss
