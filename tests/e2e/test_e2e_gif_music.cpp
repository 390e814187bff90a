// An animated GIF item and the show's music, as the user sees and hears them: the
// GIF's colours at the centre of the screen, the music through the --verbose log and
// the track files in the temporary folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <cstring>
#include <filesystem>

#include "platform/registry.h"
#include "player_run.h"
#include "sound/generated_media.h"
#include "support/gif_writer.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

// One stretch of time the centre of the screen showed one colour of a palette.
struct ColourRun {
    int colour;  // index into the palette
    qint64 lengthMs;
};

// The runs seen at the screen's centre for `ms`. Colours outside the palette (a
// transition's blends) end a run and are left out.
std::vector<ColourRun> WatchCentre(const std::vector<QColor>& palette, int ms) {
    std::vector<ColourRun> runs;
    QElapsedTimer clock;
    clock.start();
    int current = -1;
    qint64 since = 0;
    for (qint64 now = 0; now < ms; now = clock.elapsed()) {
        const QColor seen = CentreColor();
        int colour = -1;
        for (size_t i = 0; i < palette.size(); ++i)
            if (SameColor(seen, palette[i])) colour = int(i);
        if (colour != current) {
            if (current >= 0) runs.push_back({current, now - since});
            current = colour;
            since = now;
        }
        test::WaitUntil([] { return false; }, 5);
    }
    if (current >= 0) runs.push_back({current, clock.elapsed() - since});
    return runs;
}

TEST(E2eGif, ALoopingGifCyclesItsColoursWithItsDelaysUntilTheNextItem) {
    // Red, green, blue for 300, 500 and 700 ms. A frame stays on screen for the delay
    // of the frame after it: red 500, green 700, blue 300.
    const std::vector<QColor> palette = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    const qint64 shownMs[] = {500, 700, 300};
    TestShow show;
    show.itemCount = 2;  // then item 1, green, for long
    show.seconds = 60;
    show.gifItem = test::SolidFramesGif(QSize(8, 6), {0xFF0000, 0x00FF00, 0x0000FF}, {30, 50, 70});
    show.gifSeconds = 5;
    PlayerRun run;
    Xdotool({"mousemove", "400", "300"});
    run.Start({"--package", run.WritePackage(show), "/s"});
    ASSERT_TRUE(test::WaitUntil([&] { return SameColor(CentreColor(), palette[0]); }, 3000))
        << run.Stderr().toStdString();

    const std::vector<ColourRun> runs = WatchCentre(palette, 8000);
    ASSERT_GE(runs.size(), 6u) << run.Stderr().toStdString();
    EXPECT_EQ(runs.back().colour, 1) << "the next item";
    EXPECT_GE(runs.back().lengthMs, 2500) << "the animation stopped with the next item";
    // The first run began before the watch; the last GIF run ends in the transition.
    const std::vector<ColourRun> whole(runs.begin() + 1, runs.end() - 2);
    EXPECT_GE(whole.size(), 4u) << "the GIF loops";
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole[i].colour, (runs[0].colour + 1 + int(i)) % 3);
        // A shared machine delays timers and screen grabs: generous bounds. A sanitizer's
        // slower run cannot keep the pace, only the frames' order and shortest lengths.
        EXPECT_GE(whole[i].lengthMs, shownMs[whole[i].colour] - 120);
        if (!test::kUnderSanitizer) {
            EXPECT_LE(whole[i].lengthMs, shownMs[whole[i].colour] + 300);
        }
    }
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
}

// When each "playing melody" line of the log appeared, and what it named.
struct TrackStart {
    int melody;
    QString file;
    qint64 atMs;
};

// Where nothing is heard, the tracks still take their length: with the null output
// asked for, and on a machine with no sound server or device at all, which costs
// one line on stderr.
struct SilentOutput {
    const char* name;
    std::vector<std::pair<QString, QString>> environment;  // under the run's folder
    int linesSaid;                                         // that there is no audio output
};

void PrintTo(const SilentOutput& output, std::ostream* os) { *os << output.name; }

const SilentOutput kSilentOutputs[] = {
    {"NullOutput", {{"SSPLAYER_AUDIO", "null"}}, 0},
    {"NoSoundServer",
     {{"PULSE_SERVER", "unix:%1/no-pulse"}, {"PIPEWIRE_REMOTE", "%1/no-pipewire"}},
     1},
};

class E2eSilentMusic : public ::testing::TestWithParam<SilentOutput> {};

TEST_P(E2eSilentMusic, ThreeMelodiesPlayInOrderEachForItsLengthThenTheMusicEnds) {
    if (GetParam().linesSaid > 0 && !QDir("/dev/snd").entryList({"pcm*"}, QDir::System).isEmpty())
        GTEST_SKIP() << "this machine has a sound card, which ALSA would play on";
    constexpr double kSeconds = 0.6;
    TestShow show;
    show.itemCount = 1;
    show.melodyCount = 3;
    show.melodySeconds = kSeconds;
    show.mute = false;
    PlayerRun run;
    Xdotool({"mousemove", "400", "300"});
    QProcessEnvironment audio;
    for (const auto& [name, value] : GetParam().environment)
        audio.insert(name, value.arg(run.Folder()));
    run.Start({"--verbose", "--package", run.WritePackage(show), "/s"}, audio);

    const QRegularExpression line(QStringLiteral("ssplayer: playing melody (\\d+): (.*)\\n"));
    std::vector<TrackStart> starts;
    bool trackFileWhilePlaying = true;
    QElapsedTimer clock;
    clock.start();
    test::WaitUntil(
        [&] {
            const QString log = run.Stderr();
            auto matches = line.globalMatch(log);
            for (size_t seen = 0; matches.hasNext(); ++seen) {
                const QRegularExpressionMatch match = matches.next();
                if (seen < starts.size()) continue;
                starts.push_back({match.captured(1).toInt(), match.captured(2), clock.elapsed()});
                trackFileWhilePlaying =
                    trackFileWhilePlaying && !run.LeftoverFiles().filter("SSSND.wav").isEmpty();
            }
            return clock.elapsed() > 1000 * (3 * kSeconds + 2) * test::WaitScale();
        },
        10000);

    ASSERT_EQ(starts.size(), 3u) << run.Stderr().toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i].melody, i);
        EXPECT_TRUE(starts[i].file.endsWith("/SSSND.wav")) << starts[i].file.toStdString();
    }
    EXPECT_TRUE(trackFileWhilePlaying) << "each track plays from its extracted file";
    for (int i = 1; i < 3; ++i) {
        const qint64 gap = starts[i].atMs - starts[i - 1].atMs;
        EXPECT_GE(gap, 1000 * kSeconds - 60) << "track " << i - 1 << " played to its end";
        if (!test::kUnderSanitizer) {
            EXPECT_LE(gap, 1000 * kSeconds + 1000);
        }
    }
    EXPECT_TRUE(
        test::WaitUntil([&] { return run.LeftoverFiles().filter("SSSND").isEmpty(); }, 3000))
        << "the last track's file is deleted when it ends";
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
    EXPECT_EQ(int(run.Stderr().count("no audio output")), GetParam().linesSaid)
        << run.Stderr().toStdString();
    EXPECT_EQ(run.Stderr()
                  .split('\n', Qt::SkipEmptyParts)
                  .filter(QRegularExpression("^(?!ssplayer: )"))
                  .join('\n')
                  .toStdString(),
              "")
        << "nothing but the player's own lines";
}

INSTANTIATE_TEST_SUITE_P(Outputs, E2eSilentMusic, ::testing::ValuesIn(kSilentOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's own playlist names a file whose name is not UTF-8 (Latin-1 "café"):
// the show plays it from the bytes the store holds.
TEST(E2eMusic, AnOwnTrackWhoseNameIsNotUtf8Plays) {
    TestShow show;
    show.itemCount = 1;
    show.mute = false;
    PlayerRun run;
    const std::string song = test::WriteWav(run.Folder().toStdString() + "/caf\xe9.wav", 5);
    ASSERT_FALSE(song.empty());
    Registry(run.RegistryFile().toStdString()).Modify([&](RegistryTree& tree) {
        tree.Write("Software\\Quorvane\\e2e show", "UseCustomPlaylist",
                   RegistryValue::FromNumber(1));
        tree.Write("Software\\Quorvane\\e2e show\\PlayList", "item0",
                   RegistryValue::FromString(song));
    });
    QProcessEnvironment audio;
    audio.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    Xdotool({"mousemove", "400", "300"});
    run.Start({"--verbose", "--package", run.WritePackage(show), "/s"}, audio);
    const QString played = "ssplayer: playing melody 0: " + QString::fromLocal8Bit(song);
    EXPECT_TRUE(test::WaitUntil([&] { return run.Stderr().contains(played); }, 4000))
        << run.Stderr().toStdString();
    // The music starts before the show's window is on screen to take the key.
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 3000));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(run.WaitForExit(4000)) << run.Stderr().toStdString();
    std::filesystem::remove(song);  // a name QTemporaryDir cannot spell
}

// A session manager, xscreensaver and a closing terminal each stop the player with
// a signal of their own: every one ends the show in order, the track file deleted.
TEST(E2eMusic, EachTerminationSignalEndsTheShowAndDeletesTheTrackFile) {
    TestShow show;
    show.itemCount = 1;
    show.melodyCount = 1;
    show.melodySeconds = 20;
    show.mute = false;
    QProcessEnvironment audio;
    audio.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        PlayerRun run;
        run.Start({"--package", run.WritePackage(show), "/s"}, audio);
        ASSERT_TRUE(
            test::WaitUntil([&] { return !run.LeftoverFiles().filter("SSSND").isEmpty(); }, 4000))
            << run.Stderr().toStdString();
        ::kill(static_cast<pid_t>(run.Pid()), signal);
        ASSERT_TRUE(run.WaitForExit(4000));
        EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
        EXPECT_EQ(run.LeftoverFiles(), QStringList{});
    }
}

}  // namespace
}  // namespace ss::e2e
