// The libmpv player on real files made at test time, with the null audio output
// (which keeps real time, so every clip takes its length).
#include "sound/mpv_player.h"

#include "sound/generated_media.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace ss {
namespace {

// Timing checks derive their lower bounds from this length: the format test, for one, asks for at
// least 0.6 * 1000 * 0.8 = 480 ms.
constexpr double kClipSeconds = 0.6;
// Bounds a wait for an end that may never come, so that a silent player fails its test instead of
// hanging the run.
constexpr int kWaitMs = 8000;

class MpvPlayerTest : public ::testing::Test {
protected:
    // The variable has to be set before the first player is made. MpvFormatTest inherits this
    // set-up.
    static void SetUpTestSuite() { qputenv("SSPLAYER_AUDIO", "null"); }

    // A clip of kClipSeconds in the format the extension names.
    std::string Clip(const std::string& name, double seconds = kClipSeconds) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        // Takes what follows the last dot, so "tone.mp3" gives "mp3".
        const QString suffix = QString::fromStdString(name).section('.', -1);
        if (suffix == "wav") return test::WriteWav(path, seconds);
        // Both MIDI forms come from one writer; its last argument is true for "rmi" alone.
        if (suffix == "mid" || suffix == "rmi")
            return test::WriteMidi(path, seconds, suffix == "rmi");
        // Any other extension goes to ffmpeg. The format test takes an empty path to mean that no
        // clip could be made.
        return test::EncodeWithFfmpeg(path, seconds);
    }

    // Writes the bytes unchanged under a name whose extension promises a format they need not
    // hold. Opening for writing creates the file, so empty bytes still give an empty file, not a
    // missing one.
    std::string Junk(const std::string& name, const QByteArray& bytes) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Plays the open file and waits for its end.
    std::optional<PlayEnd> PlayToEnd(MediaPlayer& player) {
        // Stays empty if the wait runs out, and an empty optional equals no PlayEnd, so the
        // caller's comparison then fails.
        std::optional<PlayEnd> end;
        player.Play([&end](PlayEnd how) { end = how; });
        test::WaitUntil([&] { return end.has_value(); }, kWaitMs);
        return end;
    }

    QTemporaryDir dir_;
};

// A naturalSize of {} is a default QSize, -1 by -1, so a sound has to report that invalid size and
// not 0 by 0.
struct FormatCase {
    const char* name;
    const char* file;
    MpvPlayer::Kind kind;
    QSize naturalSize;
};

const FormatCase kFormats[] = {
    {"Wav", "tone.wav", MpvPlayer::Kind::Sound, {}},
    {"Mp3", "tone.mp3", MpvPlayer::Kind::Sound, {}},
    {"Wma", "tone.wma", MpvPlayer::Kind::Sound, {}},
    {"Midi", "note.mid", MpvPlayer::Kind::Sound, {}},
    {"RiffMidi", "note.rmi", MpvPlayer::Kind::Sound, {}},
    {"Avi", "clip.avi", MpvPlayer::Kind::Video, {64, 48}},
    {"Wmv", "clip.wmv", MpvPlayer::Kind::Video, {64, 48}},
    {"Mpeg", "clip.mpg", MpvPlayer::Kind::Video, {64, 48}},
};

class MpvFormatTest : public MpvPlayerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(MpvFormatTest, PlaysToItsEndInRealTime) {
    const FormatCase& c = GetParam();
    const std::string path = Clip(c.file);
    ASSERT_FALSE(path.empty()) << "could not make the clip";
    MpvPlayer player(c.kind);
    bool soundStarted = false;
    // Set before Open, so that a sound started by the opening itself would be noticed too.
    player.SetSoundStartedHandler([&soundStarted] { soundStarted = true; });
    ASSERT_TRUE(player.Open(path));
    EXPECT_EQ(player.FileName(), path);
    EXPECT_EQ(player.NaturalSize(), c.naturalSize);
    // The condition is never true, so this simply runs the event loop for 50 ms and lets an early
    // start of sound be reported.
    test::WaitUntil([] { return false; }, 50);
    EXPECT_FALSE(soundStarted) << "nothing sounds before Play";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    EXPECT_GE(clock.elapsed(), kClipSeconds * 1000 * 0.8) << "the clip did not take its length";
    EXPECT_TRUE(soundStarted);
}

// GoogleTest puts these names into the test names, so each row's name must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, MpvFormatTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return info.param.name; });

// The names of this process's threads.
QStringList ThreadNames() {
    QStringList names;
    // Linux lists one directory here for each thread of the process, with the thread's name in its
    // comm file.
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A thread may end between the listing and this open, so one that has gone is skipped. The
        // trim removes the newline that ends comm.
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names;
}

// A player runs no scripts: each would hold a thread and a growing heap all show long.
TEST_F(MpvPlayerTest, RunsNoScripts) {
    MpvPlayer player(MpvPlayer::Kind::Sound);
    ASSERT_TRUE(player.Open(Clip("tone.mp3")));
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // The player is still alive here, so a script thread that it holds would be in the list.
    const QStringList scripts = ThreadNames().filter(QStringLiteral("lua"));
    EXPECT_TRUE(scripts.isEmpty()) << scripts.join(QStringLiteral(", ")).toStdString();
}

TEST_F(MpvPlayerTest, StopAndCloseAbortAPlay) {
    const std::string path = Clip("long.wav", 1.0);
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "stop");
        MpvPlayer player(MpvPlayer::Kind::Sound);
        ASSERT_TRUE(player.Open(path));
        std::optional<PlayEnd> end;
        player.Play([&end](PlayEnd how) { end = how; });
        test::WaitUntil([] { return false; }, 100);
        close ? player.Close() : player.Stop();
        EXPECT_FALSE(end) << "the end comes through the event loop, not from inside the call";
        test::WaitUntil([&] { return end.has_value(); }, kWaitMs);
        EXPECT_EQ(end, PlayEnd::Aborted);
        // Longer than the whole 1.0 s clip, so a natural end that was still to come would
        // overwrite Aborted and be caught.
        test::WaitUntil([] { return false; }, 1200);
        EXPECT_EQ(end, PlayEnd::Aborted) << "no second end";
    }
}

TEST_F(MpvPlayerTest, OpeningAnotherFileSupersedesThePlayingOne) {
    MpvPlayer player(MpvPlayer::Kind::Sound);
    ASSERT_TRUE(player.Open(Clip("first.wav", 1.0)));
    std::optional<PlayEnd> first;
    player.Play([&first](PlayEnd how) { first = how; });
    ASSERT_TRUE(player.Open(Clip("second.mp3", 0.3)));
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // Checked only after the second play, whose wait also gives the first play's end time to
    // arrive.
    EXPECT_EQ(first, PlayEnd::Superseded);
}

TEST_F(MpvPlayerTest, ADamagedOrMissingFileFails) {
    QByteArray noise(4096, '\0');
    // A fixed pattern of values from 0 to 250, so each run tests the same bytes.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char(i * 7919 % 251);
    const std::string midi = Clip("song.mid");
    // A standard MIDI header chunk takes 14 bytes, so a cut at 20 falls inside the 8-byte head of
    // the chunk after it.
    QFile(QString::fromStdString(midi)).resize(20);
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"noise as MP3", Junk("noise.mp3", noise)},
        {"empty AVI", Junk("empty.avi", {})},
        {"text as WMV", Junk("text.wmv", "not a video at all")},
        {"cut MIDI", midi},
        {"missing", dir_.path().toStdString() + "/missing.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MpvPlayer player(MpvPlayer::Kind::Video);
        EXPECT_FALSE(player.Open(c.path));
        // Play after a failed Open must still report an end, or a caller waiting for one would
        // wait for ever.
        EXPECT_EQ(PlayToEnd(player), PlayEnd::Failed);
    }
}

TEST_F(MpvPlayerTest, MidiFailsWithoutASoundFont) {
    const std::string path = Clip("song.mid");
    // The variable holds for the whole process, so it is unset below. The checks between are
    // EXPECTs, which don't return early and skip that.
    qputenv("SSPLAYER_SOUNDFONT", dir_.path().toLocal8Bit() + "/none.sf2");
    MpvPlayer player(MpvPlayer::Kind::Sound);
    EXPECT_FALSE(player.Open(path));
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Failed);
    qunsetenv("SSPLAYER_SOUNDFONT");
}

TEST_F(MpvPlayerTest, ARewoundVideoPlaysAgainToItsEnd) {
    MpvPlayer player(MpvPlayer::Kind::Video);
    ASSERT_TRUE(player.Open(Clip("loop.avi", 0.4)));
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
        // Matters most after the first pass: a video left at its end by Rewind would finish at
        // once, far below 300 ms of its 400.
        EXPECT_GE(clock.elapsed(), 300);
        player.Rewind();
    }
}

// Moving an opened video to another output loads it anew: it still waits for Play,
// keeps its size and plays all of it.
TEST_F(MpvPlayerTest, AnOpenedVideoGivenAnotherOutputPlaysFromItsStart) {
    MpvPlayer player(MpvPlayer::Kind::Video);
    ASSERT_TRUE(player.Open(Clip("moved.wmv")));
    player.ShowIn(0);
    EXPECT_EQ(player.NaturalSize(), QSize(64, 48));
    // Half the clip's length. Had the video run on without Play, only about 300 ms would be left,
    // short of the 500 ms asked for below.
    test::WaitUntil([] { return false; }, 300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    EXPECT_GE(clock.elapsed(), (kClipSeconds - 0.1) * 1000);
}

TEST_F(MpvPlayerTest, ACancelledEndIsNeverHeard) {
    MpvPlayer player(MpvPlayer::Kind::Sound);
    ASSERT_TRUE(player.Open(Clip("short.wav", 0.3)));
    bool heard = false;
    player.Play([&heard](PlayEnd) { heard = true; });
    // Must come before Close, which would otherwise report the play as Aborted.
    player.CancelEndNotification();
    player.Close();
    // Outlasts the 0.3 s clip as well, so neither the abort nor a natural end goes unnoticed.
    test::WaitUntil([] { return false; }, 800);
    EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace ss
