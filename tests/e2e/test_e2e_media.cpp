// Video and Flash items in a running show: each plays in the panel placed from
// its natural size, over the background, and hands over to the next item at its
// end as the item's Duration says.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "flash/swf_writer.h"
#include "platform/helper_environment.h"
#include "player_run.h"
#include "sound/generated_media.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

const QColor kMagenta(255, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);

// An item of natural size, centred: its panel is (width + 1) x (height + 1).
constexpr int kNaturalCentred = 2;
// An item stretched over the whole screen.
constexpr int kStretched = 1;

// A point inside the centred panel of an item `width` x `height`, and one just outside it.
QColor InsidePanel(int width, int height) {
    return ScreenColor(kScreenWidth / 2 - width / 2 + 3, kScreenHeight / 2 - height / 2 + 3);
}
QColor OutsidePanel(int width, int height) {
    return ScreenColor(kScreenWidth / 2 - width / 2 - 6, kScreenHeight / 2 - height / 2 - 6);
}

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

struct VideoFormat {
    const char* extension;
    QStringList codecs;  // ffmpeg's arguments choosing them
};

void PrintTo(const VideoFormat& format, std::ostream* os) { *os << format.extension; }

const VideoFormat kAvi{".avi", {"-c:v", "mpeg4", "-q:v", "2"}};

// A 64x48 video: 0.75 s magenta, then 0.75 s cyan, with a tone when `withSound`.
// Empty when ffmpeg fails.
std::string TwoColourVideo(const VideoFormat& format = kAvi, bool withSound = false) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("video") + format.extension);
    const QString half = QStringLiteral(":s=64x48:r=25:d=0.75");
    QStringList arguments{"-v",
                          "error",
                          "-y",
                          "-f",
                          "lavfi",
                          "-i",
                          "color=c=magenta" + half,
                          "-f",
                          "lavfi",
                          "-i",
                          "color=c=cyan" + half};
    if (withSound)
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=frequency=440:duration=1.5";
    arguments << "-filter_complex"
              << "[0:v][1:v]concat=n=2:v=1:a=0" << format.codecs << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) return {};
    return ReadAll(path);
}

// A 200x150 movie filled with `colour` from its first frame on, over a dark blue
// background (on screen before the movie runs): three frames, the last one
// stopping it when `stops`, else it loops.
std::string SolidMovie(test::SwfRgb colour, bool stops) {
    test::SwfWriter movie(200 * 20, 150 * 20, 12);
    movie.Background({0, 0, 96}).SolidRect(1, 200 * 20, 150 * 20, colour).Place(1, 1);
    movie.ShowFrame().ShowFrame();
    if (stops) movie.Stop();
    movie.ShowFrame();
    const std::vector<uint8_t> bytes = movie.Build();
    return std::string(bytes.begin(), bytes.end());
}

QProcessEnvironment NullAudio() {
    QProcessEnvironment env;
    env.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    return env;
}

void StartMediaShow(PlayerRun& run, const TestShow& show,
                    const QProcessEnvironment& env = NullAudio()) {
    Xdotool({"mousemove", QString::number(kScreenWidth / 2), QString::number(kScreenHeight / 2)});
    run.Start({"--package", run.WritePackage(show), "/s"}, env);
}

// Every file below `folder`, relative to it.
QStringList FilesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// Fails with the colour the centre shows instead.
testing::AssertionResult CentreBecomes(const QColor& colour, int ms) {
    if (test::WaitUntil([&] { return SameColor(CentreColor(), colour); }, ms))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the centre shows " << CentreColor().name().toStdString()
                                       << ", not " << colour.name().toStdString();
}

TEST(E2eVideo, PlaysInItsPanelAndTheNextItemFollowsAtItsEnd) {
    const std::string video = TwoColourVideo();
    ASSERT_FALSE(video.empty()) << "ffmpeg could not make the video";
    TestShow show;
    show.media = {{".avi", video, kNaturalCentred, 0}};
    show.itemCount = 2;  // red, green
    show.seconds = 2;
    PlayerRun run;
    QElapsedTimer clock;
    clock.start();
    StartMediaShow(run, show);
    ASSERT_TRUE(CentreBecomes(kMagenta, 8000)) << run.Stderr().toStdString();
    const qint64 firstFrame = clock.elapsed();
    EXPECT_TRUE(SameColor(InsidePanel(64, 48), kMagenta));
    EXPECT_FALSE(SameColor(OutsidePanel(64, 48), kMagenta))
        << "the panel covers more than the video";
    ASSERT_TRUE(CentreBecomes(kCyan, 2000));
    ASSERT_TRUE(CentreBecomes(kItemColors[0], 2500)) << run.Stderr().toStdString();
    // The slide timer takes over again: the picture stays its Seconds, then the next comes.
    const qint64 nextItem = clock.elapsed();
    EXPECT_TRUE(CentreBecomes(kItemColors[1], 4000));
    RecordProperty("start_to_first_video_frame_ms", int(firstFrame));
    RecordProperty("video_start_to_next_item_ms", int(nextItem - firstFrame));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

TEST(E2eVideo, TheOnlyItemOfAPackageLoops) {
    const std::string video = TwoColourVideo();
    ASSERT_FALSE(video.empty()) << "ffmpeg could not make the video";
    TestShow show;
    show.media = {{".avi", video, kNaturalCentred, 0}};
    show.itemCount = 0;
    PlayerRun run;
    StartMediaShow(run, show);
    ASSERT_TRUE(CentreBecomes(kMagenta, 8000)) << run.Stderr().toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(CentreBecomes(kCyan, 2000));
        ASSERT_TRUE(CentreBecomes(kMagenta, 2000)) << "the video did not start over";
    }
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

// Each showing loads the video anew into the panel shown once more; the output
// used to come up only now and then on a later showing, so several are watched.
class E2eVideoShowings : public testing::TestWithParam<VideoFormat> {};

TEST_P(E2eVideoShowings, EveryShowingComesOnScreen) {
    const std::string video = TwoColourVideo(GetParam(), true);
    ASSERT_FALSE(video.empty()) << "ffmpeg could not make the video";
    TestShow show;
    show.media = {{GetParam().extension, video, kNaturalCentred, 0}};
    show.itemCount = 1;  // red
    show.seconds = 1;
    PlayerRun run;
    StartMediaShow(run, show);
    constexpr int kShowings = 6;
    for (int showing = 0; showing < kShowings; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(CentreBecomes(kMagenta, 8000)) << run.Stderr().toStdString();
        ASSERT_TRUE(CentreBecomes(kItemColors[0], 8000)) << run.Stderr().toStdString();
    }
    // A showing that stands still is left out after a while, and the next one may
    // come up: the colours alone would miss it.
    const QString stderrText = run.Stderr();
    EXPECT_FALSE(stderrText.contains(QStringLiteral("stands still"))) << stderrText.toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Formats, E2eVideoShowings,
                         testing::Values(VideoFormat{".wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}},
                                         VideoFormat{".mpg",
                                                     {"-c:v", "mpeg1video", "-c:a", "mp2"}}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

// A damaged movie from a public test suite: its header claims a length of 1.
std::string DamagedSuiteMovie() {
    return ReadAll(QDir(QStringLiteral(SSPLAYER_FLASH_TEST_DATA))
                       .filePath(QStringLiteral("lzma_malformed_length.swf")));
}

// The web engine's cold start takes seconds: each run shows several movies.
TEST(E2eFlash, AStoppedMovieEndsItsItemALoopingOneEndsByItsDurationAndADamagedOneIsSkipped) {
    TestShow show;
    const std::string damaged = DamagedSuiteMovie();
    ASSERT_FALSE(damaged.empty());
    show.media = {{".swf", SolidMovie({255, 255, 0}, true), kNaturalCentred, -1},
                  {".SWF", SolidMovie({0, 255, 255}, false), kNaturalCentred, 2},
                  {".swf", damaged, kNaturalCentred, -2}};
    show.itemCount = 2;  // red, green
    show.seconds = 1;
    PlayerRun run;
    QElapsedTimer clock;
    clock.start();
    StartMediaShow(run, show);
    ASSERT_TRUE(CentreBecomes(kYellow, 15000)) << run.Stderr().toStdString();
    const qint64 coldFrame = clock.elapsed();
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(InsidePanel(200, 150), kYellow); }, 500))
        << "the movie's first frame fills its panel";
    EXPECT_FALSE(SameColor(OutsidePanel(200, 150), kYellow))
        << "the panel covers more than the movie";

    // Three frames at 12 a second, the end watch notices within about 400 ms, and
    // the next movie loads into the warm host.
    clock.restart();
    ASSERT_TRUE(CentreBecomes(kCyan, 1500)) << run.Stderr().toStdString();
    const qint64 toNextMovie = clock.elapsed();

    // Duration 2 beats "Seconds" 1; the movie itself never ends. Under a sanitizer the
    // movie's first frame comes late in its item's time, so how long it stays is not judged.
    clock.restart();
    if (!test::kUnderSanitizer) {
        EXPECT_TRUE(test::HoldsFor([] { return SameColor(CentreColor(), kCyan); }, 1300));
    }
    ASSERT_TRUE(test::WaitUntil([] { return !SameColor(CentreColor(), kCyan); }, 2500));
    const qint64 loopingOnScreen = clock.elapsed();
    // The damaged movie, Duration -2 or not, leaves no panel behind: it is skipped,
    // and what was on screen stays the time of the item before it.
    ASSERT_TRUE(CentreBecomes(kItemColors[0], 3000)) << run.Stderr().toStdString();
    EXPECT_TRUE(run.Stderr().contains(QStringLiteral("the Flash movie cannot play")));
    RecordProperty("start_to_first_movie_frame_cold_ms", int(coldFrame));
    RecordProperty("stopping_movie_first_frame_to_next_movie_frame_ms", int(toNextMovie));
    RecordProperty("looping_movie_on_screen_ms", int(loopingOnScreen));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

// The file in the run's folder where the player started with `env` writes its start trace.
QString TraceStart(const PlayerRun& run, QProcessEnvironment& env) {
    const QString trace = QDir(run.Folder()).filePath(QStringLiteral("start.txt"));
    env.insert(QStringLiteral("SSPLAYER_START_TRACE"), trace);
    return trace;
}

// The stages the player wrote to its start trace, in the order reached.
QStringList StagesIn(const QString& trace) {
    QStringList stages;
    for (const QString& line : QString::fromStdString(ReadAll(trace)).split(QLatin1Char('\n')))
        if (const qsizetype space = line.lastIndexOf(QLatin1Char(' ')); space > 0)
            stages << line.left(space);
    return stages;
}

// Setting up the web engine holds the player's UI thread for some 50 ms: a show
// whose first item is a picture sets it up only once that picture is on screen and
// its music sounds, in the window the picture went to, and its movie still plays.
TEST(E2eFlash, APictureAndMusicFirstAreOutBeforeTheFlashHostIsSetUpAndItsWindowStays) {
    TestShow show;
    show.media = {{".swf", SolidMovie({255, 255, 0}, true), kNaturalCentred, -2}};
    show.itemCount = 1;
    show.melodyCount = 1;
    show.melodySeconds = 5;
    show.mute = false;
    PlayerRun run;
    PackageContents contents = ContentsOf(show, run.Folder());
    std::rotate(contents.Items.begin(), contents.Items.begin() + 1, contents.Items.end());
    QProcessEnvironment env = NullAudio();
    const QString trace = TraceStart(run, env);
    Xdotool({"mousemove", QString::number(kScreenWidth / 2), QString::number(kScreenHeight / 2)});
    run.Start({"--package", run.WritePackage(contents), "/s"}, env);
    ASSERT_TRUE(CentreBecomes(kItemColors[0], 15000)) << run.Stderr().toStdString();
    const QString window = VisibleWindowTitled(QStringLiteral("e2e show"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(CentreBecomes(kYellow, 15000)) << run.Stderr().toStdString();
    EXPECT_EQ(VisibleWindowTitled(QStringLiteral("e2e show")), window);
    const QStringList stages = StagesIn(trace);
    ASSERT_TRUE(stages.contains(QStringLiteral("flash host"))) << stages.join(", ").toStdString();
    EXPECT_LT(stages.indexOf(QStringLiteral("painted")),
              stages.indexOf(QStringLiteral("flash host")))
        << stages.join(", ").toStdString();
    ASSERT_TRUE(stages.contains(QStringLiteral("music"))) << stages.join(", ").toStdString();
    EXPECT_LT(stages.indexOf(QStringLiteral("music")), stages.indexOf(QStringLiteral("flash host")))
        << stages.join(", ").toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

// A movie first that fills the screen is the show's first frame: the view under it
// is not painted before the next picture, and the music starts with the movie.
TEST(E2eFlash, AMovieFirstStartsTheMusicWithIt) {
    TestShow show;
    show.media = {{".swf", SolidMovie({255, 255, 0}, false), kStretched, 2}};
    show.itemCount = 1;
    show.melodyCount = 1;
    show.melodySeconds = 10;
    show.mute = false;
    PlayerRun run;
    QProcessEnvironment env = NullAudio();
    const QString trace = TraceStart(run, env);
    StartMediaShow(run, show, env);
    ASSERT_TRUE(CentreBecomes(kYellow, 15000)) << run.Stderr().toStdString();
    ASSERT_TRUE(CentreBecomes(kItemColors[0], 15000)) << run.Stderr().toStdString();
    // Its sound is out before the web engine draws the movie, some 300 ms after.
    const QStringList stages = StagesIn(trace);
    ASSERT_TRUE(stages.contains(QStringLiteral("music"))) << stages.join(", ").toStdString();
    EXPECT_LT(stages.indexOf(QStringLiteral("music")), stages.indexOf(QStringLiteral("flash drawn")))
        << stages.join(", ").toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

// The show, web engine included, writes nothing in the user's home: no caches. Some
// libraries find the home in the password database, so the cache folder they
// would use is given by name.
TEST(E2eFlash, AMovieWithDurationMinusTwoStaysUntilARightClickEndsTheShowAndTheHomeStaysEmpty) {
    TestShow show;
    show.media = {{".swf", SolidMovie({255, 255, 0}, true), kNaturalCentred, -2}};
    show.itemCount = 1;
    show.seconds = 1;
    show.exitMouseButton = true;
    show.exitEsc = false;
    PlayerRun run;
    const QString home = QDir(run.Folder()).filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QProcessEnvironment env = NullAudio();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "MESA_SHADER_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE"})
        env.insert(QString::fromLatin1(name), QString());  // removed
    StartMediaShow(run, show, env);
    ASSERT_TRUE(CentreBecomes(kYellow, 15000)) << run.Stderr().toStdString();
    EXPECT_FALSE(test::WaitUntil([] { return !SameColor(CentreColor(), kYellow); }, 2500));
    Xdotool({"click", "3"});
    ASSERT_TRUE(run.WaitForExit(4000)) << "a right click over the movie did not end the show";
    EXPECT_EQ(run.ExitCode(), 0);
    const QStringList written = FilesBelow(home);
    EXPECT_TRUE(written.isEmpty()) << written.join(QStringLiteral(", ")).toStdString();
}

// Whether the process maps a library whose file name starts with `name`.
bool MapsLibrary(qint64 pid, const QByteArray& name) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/" + name);
}

// The processes below `pid`.
QList<qint64> Descendants(qint64 pid) {
    QList<qint64> found{pid};
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QFileInfo& task : QDir(QStringLiteral("/proc/%1/task").arg(found[i]))
                                         .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(task.filePath() + QStringLiteral("/children"));
            if (!children.open(QIODevice::ReadOnly)) continue;
            for (const QByteArray& child : children.readAll().split(' '))
                if (!child.trimmed().isEmpty()) found << child.trimmed().toLongLong();
        }
    }
    found.removeFirst();
    return found;
}

// The environment a process started with, as NAME=value entries.
QByteArrayList EnvironmentOf(qint64 pid) {
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    return environ.open(QIODevice::ReadOnly) ? environ.readAll().split('\0') : QByteArrayList{};
}

struct WebEngineCase {
    const char* name;
    bool flashItem;
    const char* mode;
    QColor firstFrame;  // invalid: no show to wait for
    bool mapped;
};

void PrintTo(const WebEngineCase& c, std::ostream* os) { *os << c.name; }

const WebEngineCase kWebEngineCases[] = {
    {"ShowWithoutFlash", false, "/s", kItemColors[0], false},
    {"ShowWithFlash", true, "/s", kYellow, true},
    {"ConfigurationOfAPackageWithFlash", true, "/c", QColor(), false},
};

class E2eFlashCost : public testing::TestWithParam<WebEngineCase> {};

// The web engine costs every process that maps it a lot of memory, from start on.
TEST_P(E2eFlashCost, OnlyAShowWithFlashItemsMapsTheWebEngine) {
    const WebEngineCase& c = GetParam();
    TestShow show;
    if (c.flashItem) show.media = {{".swf", SolidMovie({255, 255, 0}, true), kNaturalCentred, -2}};
    PlayerRun run;
    run.Start({"--package", run.WritePackage(show), c.mode}, NullAudio());
    // The plugin is loaded, if at all, before Qt's platform plugin.
    ASSERT_TRUE(test::WaitUntil([&] { return MapsLibrary(run.Pid(), "libQt6XcbQpa"); }, 10000))
        << run.Stderr().toStdString();
    if (c.firstFrame.isValid()) {
        ASSERT_TRUE(CentreBecomes(c.firstFrame, 15000)) << run.Stderr().toStdString();
    }
    EXPECT_EQ(MapsLibrary(run.Pid(), "libQt6WebEngineCore"), c.mapped);
    if (c.mapped) {
        // Its processes (zygotes, renderer, GPU) bound their allocator's pools as the
        // player sets for them, or their memory grows with their threads' own pools.
        const QList<qint64> helpers = Descendants(run.Pid());
        EXPECT_FALSE(helpers.isEmpty());
        for (qint64 pid : helpers)
            EXPECT_TRUE(EnvironmentOf(pid).contains("GLIBC_TUNABLES=glibc.malloc.arena_max=" +
                                                    QByteArray::number(kHelperAllocatorPools)))
                << "process " << pid;
    }
    run.Terminate();
    EXPECT_TRUE(run.WaitForExit(4000));
}

INSTANTIATE_TEST_SUITE_P(Packages, E2eFlashCost, testing::ValuesIn(kWebEngineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct MediaStackCase {
    const char* name;
    int melodyCount;
    const char* melody;  // a melody of this format instead, encoded by ffmpeg
    bool mute;
    const char* mode;
    bool mapsSoundFilePlayer;  // libsndfile and libpulse
    bool mapsMpv;              // libmpv
};

void PrintTo(const MediaStackCase& c, std::ostream* os) { *os << c.name; }

const MediaStackCase kMediaStackCases[] = {
    {"ShowWithoutSound", 0, nullptr, false, "/s", false, false},
    {"MutedShowWithMusic", 1, nullptr, true, "/s", false, false},
    {"ShowWithMusic", 1, nullptr, false, "/s", true, false},
    {"ShowWithMp3Music", 0, "mp3", false, "/s", true, false},
    // libsndfile does not decode it: mpv plays it.
    {"ShowWithWmaMusic", 0, "wma", false, "/s", true, true},
    {"ConfigurationOfAPackageWithMusic", 1, nullptr, false, "/c", false, false},
};

class E2eMediaStackCost : public testing::TestWithParam<MediaStackCase> {};

// libmpv brings a few hundred libraries, which cost every process that maps them time
// and memory from its start: only what plays sound maps a sound player's libraries, and
// only what the light player cannot play maps libmpv.
TEST_P(E2eMediaStackCost, OnlyAShowThatPlaysSoundMapsTheMediaLibraries) {
    const MediaStackCase& c = GetParam();
    TestShow show;
    show.melodyCount = c.melodyCount;
    show.melodySeconds = 3;
    show.mute = c.mute;
    PlayerRun run;
    if (c.melody) {
        show.melodyFiles = {test::EncodeWithFfmpeg(
            QDir(run.Folder()).filePath(QStringLiteral("melody.") + c.melody).toStdString(), 3)};
        ASSERT_FALSE(show.melodyFiles[0].empty()) << "could not make the melody";
    }
    run.Start({"--package", run.WritePackage(show), c.mode}, NullAudio());
    ASSERT_TRUE(test::WaitUntil([&] { return MapsLibrary(run.Pid(), "libQt6XcbQpa"); }, 10000))
        << run.Stderr().toStdString();
    const auto mapsSoundFilePlayer = [&] {
        return MapsLibrary(run.Pid(), "libsndfile") && MapsLibrary(run.Pid(), "libpulse.so");
    };
    const auto mapsAnySoundLibrary = [&] {
        return MapsLibrary(run.Pid(), "libsndfile") || MapsLibrary(run.Pid(), "libpulse.so") ||
               MapsLibrary(run.Pid(), "libfluidsynth");
    };
    const auto mapsMpv = [&] { return MapsLibrary(run.Pid(), "libmpv"); };
    if (c.mapsSoundFilePlayer) {
        EXPECT_TRUE(test::WaitUntil(mapsSoundFilePlayer, 10000));
    }
    if (c.mapsMpv) {
        EXPECT_TRUE(test::WaitUntil(mapsMpv, 10000));
    }
    // Long enough for the show's second item, or for the panel to be up.
    if (std::string(c.mode) == "/s")
        ASSERT_TRUE(CentreBecomes(kItemColors[1], 15000)) << run.Stderr().toStdString();
    else
        ASSERT_TRUE(test::WaitUntil(
            [] { return !VisibleWindowTitled(QStringLiteral("e2e show")).isEmpty(); }, 10000));
    if (!c.mapsSoundFilePlayer) {
        EXPECT_FALSE(mapsAnySoundLibrary());
    }
    EXPECT_EQ(mapsMpv(), c.mapsMpv);
    run.Terminate();
    EXPECT_TRUE(run.WaitForExit(4000));
}

INSTANTIATE_TEST_SUITE_P(Packages, E2eMediaStackCost, testing::ValuesIn(kMediaStackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2eFlash, ABrokenPluginLeavesTheFlashItemsOutAndSaysSo) {
    TestShow show;
    show.media = {{".swf", SolidMovie({255, 255, 0}, true), kNaturalCentred, -1}};
    PlayerRun run;
    const QString plugins = QDir(run.Folder()).filePath(QStringLiteral("plugins"));
    QDir().mkpath(plugins);
    QFile broken(QDir(plugins).filePath(QStringLiteral("flash-host.so")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library\n");
    broken.close();
    QProcessEnvironment env = NullAudio();
    env.insert(QStringLiteral("SSPLAYER_PLUGIN_DIR"), plugins);
    run.Start({"--package", run.WritePackage(show), "/s"}, env);

    ASSERT_TRUE(CentreBecomes(kItemColors[0], 10000)) << run.Stderr().toStdString();
    const QString stderrText = run.Stderr();
    EXPECT_EQ(stderrText.count(QStringLiteral("the Flash host cannot start")), 1)
        << stderrText.toStdString();
    EXPECT_TRUE(stderrText.contains(broken.fileName())) << stderrText.toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

}  // namespace
}  // namespace ss::e2e
