// The media players' shared contract on real files made at test time, as a table over
// the libmpv player, the sound file player and the sound player that falls back from
// the one to the other; all with the null audio output (which keeps real time, so
// every clip takes its length). Then what only the libmpv player does.
#include "sound/fallback_sound_player.h"
#include "sound/mpv_player.h"
#include "sound/sound_file_player.h"

#include "sound/generated_media.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ss {
namespace {

constexpr double kClipSeconds = 0.6;
constexpr int kWaitMs = 8000;

// Makes clips in a folder of its own and plays them. The suite set-up is inherited by the
// parameterised fixtures below, so the output is chosen before their first player is made.
class MediaPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("SSPLAYER_AUDIO", "null"); }

    // A clip of kClipSeconds in the format the extension names.
    std::string Clip(const std::string& name, double seconds = kClipSeconds) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        const QString suffix = QString::fromStdString(name).section('.', -1);
        if (suffix == "wav") return test::WriteWav(path, seconds);
        // Both extensions hold the same single note; .rmi adds the RIFF wrapper.
        if (suffix == "mid" || suffix == "rmi")
            return test::WriteMidi(path, seconds, suffix == "rmi");
        return test::EncodeWithFfmpeg(path, seconds);
    }

    // Writes the bytes as they are, whatever the extension promises, for files that a player must
    // refuse.
    std::string Junk(const std::string& name, const QByteArray& bytes) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Plays the open file and waits for its end.
    std::optional<PlayEnd> PlayToEnd(MediaPlayer& player) {
        // Stays empty if no end comes within kWaitMs, so a comparison with a PlayEnd fails instead
        // of the test hanging.
        std::optional<PlayEnd> end;
        player.Play([&end](PlayEnd how) { end = how; });
        test::WaitUntil([&] { return end.has_value(); }, kWaitMs);
        return end;
    }

    QTemporaryDir dir_;
};

// One row of the contract table: how to make a player and what it can be asked to play. The flags
// decide which formats it is paired with in PlayedFormats and which kind the damaged files are
// opened as.
struct PlayerCase {
    const char* name;
    std::function<std::unique_ptr<MediaPlayer>(MediaKind)> make;
    bool playsAnySound;  // not only what libsndfile decodes
    bool playsVideo;
    // A file and its kind that the rewind test plays again and again.
    const char* loopFile;
    MediaKind loopKind;
};

// GoogleTest finds this by its name and prints the case with it; without it a failure would show
// the struct's raw bytes.
void PrintTo(const PlayerCase& c, std::ostream* os) { *os << c.name; }

const PlayerCase kPlayers[] = {
    {"Mpv", [](MediaKind kind) { return std::make_unique<MpvPlayer>(kind); }, true, true,
     "loop.avi", MediaKind::Video},
    {"SoundFile", [](MediaKind) { return std::make_unique<SoundFilePlayer>(); }, false, false,
     "loop.wav", MediaKind::Sound},
    {"Fallback",
     [](MediaKind) {
         // The second player is made for sound, which is why this row plays any sound but no
         // video.
         return std::make_unique<FallbackSoundPlayer>(std::make_unique<SoundFilePlayer>(), [] {
             return std::make_unique<MpvPlayer>(MediaKind::Sound);
         });
     },
     true, false, "loop.mp3", MediaKind::Sound},
};

class PlayerContractTest : public MediaPlayerTest,
                           public ::testing::WithParamInterface<PlayerCase> {
protected:
    std::unique_ptr<MediaPlayer> Make(MediaKind kind = MediaKind::Sound) {
        return GetParam().make(kind);
    }
};

INSTANTIATE_TEST_SUITE_P(Players, PlayerContractTest, ::testing::ValuesIn(kPlayers),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
    const char* name;
    const char* file;
    MediaKind kind;
    // Left as {} for sound, which is Qt's invalid size of -1 by -1, not 0 by 0.
    QSize naturalSize;
    bool decodedBySndfile;
};

const FormatCase kFormats[] = {
    {"Wav", "tone.wav", MediaKind::Sound, {}, true},
    {"Mp3", "tone.mp3", MediaKind::Sound, {}, true},
    {"Wma", "tone.wma", MediaKind::Sound, {}, false},
    {"Midi", "note.mid", MediaKind::Sound, {}, true},
    {"RiffMidi", "note.rmi", MediaKind::Sound, {}, true},
    {"Avi", "clip.avi", MediaKind::Video, {64, 48}, false},
    {"Wmv", "clip.wmv", MediaKind::Video, {64, 48}, false},
    {"Mpeg", "clip.mpg", MediaKind::Video, {64, 48}, false},
};

// Each player with each format it plays.
std::vector<std::pair<PlayerCase, FormatCase>> PlayedFormats() {
    std::vector<std::pair<PlayerCase, FormatCase>> played;
    for (const PlayerCase& player : kPlayers) {
        for (const FormatCase& format : kFormats) {
            // Video depends on the player alone. A sound is played if libsndfile decodes it or the
            // player takes any sound, so .wma skips the SoundFile row. With the tables above that
            // makes 8 pairs for Mpv, 4 for SoundFile and 5 for Fallback.
            const bool plays = format.kind == MediaKind::Video
                                   ? player.playsVideo
                                   : format.decodedBySndfile || player.playsAnySound;
            if (plays) played.emplace_back(player, format);
        }
    }
    return played;
}

class FormatTest : public MediaPlayerTest,
                   public ::testing::WithParamInterface<std::pair<PlayerCase, FormatCase>> {};

TEST_P(FormatTest, PlaysToItsEndInRealTime) {
    const auto& [p, c] = GetParam();
    const std::string path = Clip(c.file);
    ASSERT_FALSE(path.empty()) << "could not make the clip";
    const std::unique_ptr<MediaPlayer> made = p.make(c.kind);
    MediaPlayer& player = *made;
    bool soundStarted = false;
    player.SetSoundStartedHandler([&soundStarted] { soundStarted = true; });
    ASSERT_TRUE(player.Open(path));
    EXPECT_EQ(player.FileName(), path);
    EXPECT_EQ(player.NaturalSize(), c.naturalSize);
    // A condition that stays false just runs the event loop for the given time, so an early start
    // of the sound would have its chance to be reported.
    test::WaitUntil([] { return false; }, 50);
    EXPECT_FALSE(soundStarted) << "nothing sounds before Play";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // At least 480 ms for the 0.6 s clip. There is no upper bound here, so a slow machine does not
    // fail the test.
    EXPECT_GE(clock.elapsed(), kClipSeconds * 1000 * 0.8) << "the clip did not take its length";
    EXPECT_TRUE(soundStarted);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, ::testing::ValuesIn(PlayedFormats()),
                         [](const auto& info) {
                             // Test names must be unique within the suite; player and format
                             // together are, as in MpvWav.
                             return std::string(info.param.first.name) + info.param.second.name;
                         });

// The names of this process's threads.
QStringList ThreadNames() {
    QStringList names;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A thread may end between the listing and this open; it is then left out. The name is
        // read with a line break at its end, hence the trimming.
        if (comm.open(QIODevice::ReadOnly)) names << QString::fromUtf8(comm.readAll().trimmed());
    }
    return names;
}

// A player runs no scripts: each would hold a thread and a growing heap all show long.
TEST_F(MediaPlayerTest, MpvRunsNoScripts) {
    MpvPlayer player(MediaKind::Sound);
    ASSERT_TRUE(player.Open(Clip("tone.mp3")));
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // Looked up while the player is still alive, since threads it had started could be gone after
    // its destruction.
    const QStringList scripts = ThreadNames().filter(QStringLiteral("lua"));
    EXPECT_TRUE(scripts.isEmpty()) << scripts.join(QStringLiteral(", ")).toStdString();
}

TEST_P(PlayerContractTest, StopAndCloseAbortAPlay) {
    const std::string path = Clip("long.wav", 1.0);
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "stop");
        const std::unique_ptr<MediaPlayer> made = Make();
        MediaPlayer& player = *made;
        ASSERT_TRUE(player.Open(path));
        std::optional<PlayEnd> end;
        player.Play([&end](PlayEnd how) { end = how; });
        // Lets the play get going, far short of the clip's 1 s, so that the call below interrupts
        // it.
        test::WaitUntil([] { return false; }, 100);
        close ? player.Close() : player.Stop();
        EXPECT_FALSE(end) << "the end comes through the event loop, not from inside the call";
        test::WaitUntil([&] { return end.has_value(); }, kWaitMs);
        EXPECT_EQ(end, PlayEnd::Aborted);
        // Longer than the whole clip: had the play gone on unnoticed, its natural end would arrive
        // in this time and overwrite the value.
        test::WaitUntil([] { return false; }, 1200);
        EXPECT_EQ(end, PlayEnd::Aborted) << "no second end";
    }
}

TEST_P(PlayerContractTest, OpeningAnotherFileSupersedesThePlayingOne) {
    const std::unique_ptr<MediaPlayer> made = Make();
    MediaPlayer& player = *made;
    ASSERT_TRUE(player.Open(Clip("first.wav", 1.0)));
    std::optional<PlayEnd> first;
    player.Play([&first](PlayEnd how) { first = how; });
    ASSERT_TRUE(player.Open(Clip("second.mp3", 0.3)));
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // Checked last because the first play's end is delivered by the event loop, which runs while
    // the second clip plays.
    EXPECT_EQ(first, PlayEnd::Superseded);
}

TEST_P(PlayerContractTest, ADamagedOrMissingFileFails) {
    QByteArray noise(4096, '\0');
    // The same bytes on every run: the values lie between 0 and 250 and repeat after 251 bytes.
    for (int i = 0; i < noise.size(); ++i) noise[i] = char(i * 7919 % 251);
    const std::string midi = Clip("song.mid");
    // Twenty bytes keep the 14-byte file header, "MTrk" and half of the track's four-byte length,
    // so the file still starts like MIDI but has no track to play.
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
        // A player that can show video is asked for it, so that the broken AVI and WMV are opened
        // as what they claim to be.
        const std::unique_ptr<MediaPlayer> player =
            Make(GetParam().playsVideo ? MediaKind::Video : MediaKind::Sound);
        EXPECT_FALSE(player->Open(c.path));
        // Play after a failed Open must still report an end, or a caller waiting for one would be
        // stuck.
        EXPECT_EQ(PlayToEnd(*player), PlayEnd::Failed);
    }
}

TEST_P(PlayerContractTest, MidiFailsWithoutASoundFont) {
    const std::string path = Clip("song.mid");
    // Names a file that does not exist in the test's own folder. It is set before the player is
    // made, so it holds from the player's construction on.
    qputenv("SSPLAYER_SOUNDFONT", dir_.path().toLocal8Bit() + "/none.sf2");
    const std::unique_ptr<MediaPlayer> player = Make();
    EXPECT_FALSE(player->Open(path));
    EXPECT_EQ(PlayToEnd(*player), PlayEnd::Failed);
    // The environment belongs to the whole process, so the MIDI tests that run later need it
    // cleared.
    qunsetenv("SSPLAYER_SOUNDFONT");
}

TEST_P(PlayerContractTest, ARewoundFilePlaysAgainToItsEnd) {
    const std::unique_ptr<MediaPlayer> made = Make(GetParam().loopKind);
    MediaPlayer& player = *made;
    ASSERT_TRUE(player.Open(Clip(GetParam().loopFile, 0.4)));
    // The first pass plays from Open, the next two from Rewind. A rewind that left the file at its
    // end would finish at once and miss the 300 ms, three quarters of the 0.4 s clip.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
        EXPECT_GE(clock.elapsed(), 300);
        player.Rewind();
    }
}

// Moving an opened video to another output loads it anew: it still waits for Play,
// keeps its size and plays all of it.
TEST_F(MediaPlayerTest, AnOpenedMpvVideoGivenAnotherOutputPlaysFromItsStart) {
    MpvPlayer player(MediaKind::Video);
    ASSERT_TRUE(player.Open(Clip("moved.wmv")));
    player.ShowIn(0);
    EXPECT_EQ(player.NaturalSize(), QSize(64, 48));
    // If the reloaded video started without Play, these 300 ms would be missing afterwards: about
    // 300 ms would remain of 600, below the 500 ms asked for.
    test::WaitUntil([] { return false; }, 300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    EXPECT_GE(clock.elapsed(), (kClipSeconds - 0.1) * 1000);
}

TEST_P(PlayerContractTest, ACancelledEndIsNeverHeard) {
    const std::unique_ptr<MediaPlayer> made = Make();
    MediaPlayer& player = *made;
    ASSERT_TRUE(player.Open(Clip("short.wav", 0.3)));
    bool heard = false;
    player.Play([&heard](PlayEnd) { heard = true; });
    // Comes before Close, which would otherwise report the play as Aborted. The 800 ms that follow
    // also outlast the 0.3 s clip, so a natural end would show up too.
    player.CancelEndNotification();
    player.Close();
    test::WaitUntil([] { return false; }, 800);
    EXPECT_FALSE(heard);
}

// Play after Stop goes on where the play stopped: the rest still takes its time, the
// end is the file's own, and the sound is said to start again.
TEST_P(PlayerContractTest, AStoppedPlayGoesOnWhereItStopped) {
    const std::unique_ptr<MediaPlayer> made = Make();
    MediaPlayer& player = *made;
    int starts = 0;
    player.SetSoundStartedHandler([&starts] { ++starts; });
    ASSERT_TRUE(player.Open(Clip("paused.wav", 1.5)));
    std::optional<PlayEnd> stopped;
    player.Play([&stopped](PlayEnd how) { stopped = how; });
    // Waits for the reported start instead of a fixed time, so that the time taken to start does
    // not count towards the half second played.
    ASSERT_TRUE(test::WaitUntil([&starts] { return starts == 1; }, 2000));
    // Half a second of real time, however slow the build: a third of the clip.
    QElapsedTimer clock;
    clock.start();
    test::WaitUntil([&clock] { return clock.elapsed() >= 500; }, 2000);
    player.Stop();
    // Time for the Aborted end to arrive, and for a play that had not really stopped to show
    // itself.
    test::WaitUntil([] { return false; }, 400);
    EXPECT_EQ(stopped, PlayEnd::Aborted);
    EXPECT_EQ(starts, 1);
    clock.restart();
    EXPECT_EQ(PlayToEnd(player), PlayEnd::Successful);
    // About 1 s of the 1.5 s clip is left. Starting over would take 1500 ms, above the limit of
    // 1350; jumping to the end would fall below 700.
    EXPECT_LE(clock.elapsed(), 1350) << "it started over";
    EXPECT_GE(clock.elapsed(), 700) << "the rest took no time";
    EXPECT_EQ(starts, 2);
}

}  // namespace
}  // namespace ss
