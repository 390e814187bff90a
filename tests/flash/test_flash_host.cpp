// The Flash host with the real web engine and player under a private X server.
#include "e2e/xvfb_session.h"
#include "flash/avm1_actions.h"
#include "flash/flash_host.h"
#include "flash/flash_page.h"
#include "flash/flash_scheme.h"
#include "flash/frame_reports.h"
#include "flash/ruffle_files.h"
#include "flash/swf_writer.h"
#include "support/qt_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace ss {
namespace {

using test::SwfWriter;
using test::WaitUntil;

// The host has the same 4:3 shape as the 200 x 150 stage and is twice its size, so the movie can
// fill it without bars and the centre pixel belongs to the rectangle.
constexpr int HostWidth = 400;
constexpr int HostHeight = 300;
constexpr test::SwfRgb Red{255, 0, 0};

// Blocks until xdotool has ended, so calls in a row keep their order. The application handles the
// resulting events once its event loop runs again.
void Xdotool(const QStringList& arguments) {
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// The whole stage covered by one red rectangle on a blue background.
SwfWriter RedStage(double frameRate) {
    // A pixel is 20 twips, so the stage is 4000 x 3000. The blue behind the rectangle tells a
    // stage without its shape from a correct one. No frame is closed here: callers add their
    // actions and ShowFrame calls.
    SwfWriter writer(200 * 20, 150 * 20, frameRate);
    writer.Background({0, 0, 255}).SolidRect(1, 200 * 20, 150 * 20, Red).Place(1, 1);
    return writer;
}

// Proportional memory of this process and every process below it, in MiB.
double TreePssMiB() {
    const auto parentOf = [](const QString& pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return QString();
        const QByteArray text = stat.readAll();
        // The process name stands in parentheses and may itself contain spaces or parentheses, so
        // splitting starts after the last one. From "42 (a b) S 7" this leaves "S 7", whose second
        // field is the parent. A process that has ended gives an empty string, which is not in the
        // tree.
        return QString::fromLatin1(text.mid(text.lastIndexOf(')') + 2).split(' ').value(1));
    };
    const auto pss = [](const QString& pid) {
        // The proportional figure divides shared pages among the processes using them, so adding
        // up the tree does not count them repeatedly. The kernel reports it in kB; a process that
        // is gone or unreadable adds zero.
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly)) return 0.0;
        for (const QByteArray& line : rollup.readAll().split('\n'))
            if (line.startsWith("Pss:"))
                return line.simplified().split(' ').value(1).toDouble() / 1024;
        return 0.0;
    };
    QStringList tree{QString::number(QCoreApplication::applicationPid())};
    const QStringList all =
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    // A child can be listed before its parent, so the passes repeat until one of them adds
    // nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& pid : all)
            if (!tree.contains(pid) && tree.contains(parentOf(pid))) tree << pid, grew = true;
    }
    double total = 0;
    for (const QString& pid : tree) total += pss(pid);
    return total;
}

class FlashHostTest : public testing::Test {
public:
    static void SetUpTestSuite() {
        const QString problem = FlashHostProblem();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        std::printf("memory before the host: %.0f MiB\n", TreePssMiB());
        host_ = new FlashHost;
        host_->setGeometry(0, 0, HostWidth, HostHeight);
        host_->show();
    }
    static void TearDownTestSuite() {
        // This runs inside RUN_ALL_TESTS, while the QApplication in main still exists, as a
        // widget's destruction requires.
        delete host_;
        host_ = nullptr;
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(host_);
        frames_.clear();
        traces_.clear();
        drawn_ = false;
        connections_ = {QObject::connect(host_, &FlashHost::FrameReported,
                                         [this](int frame) {
                                             if (frames_.empty()) firstFrameMs_ = clock_.elapsed();
                                             frames_.push_back(frame);
                                         }),
                        QObject::connect(host_, &FlashHost::Traced,
                                         [this](const QString& text) { traces_ << text; })};
        host_->OnFirstFrameDrawn = [this] { drawn_ = true; };
    }
    void TearDown() override {
        for (const auto& connection : connections_) QObject::disconnect(connection);
        host_->OnFirstFrameDrawn = nullptr;
        host_->SetMovie(QStringLiteral("none"));
    }

    static QString SuiteMovie(const char* name) {
        return QDir(QStringLiteral(SSPLAYER_FLASH_TEST_DATA)).filePath(QString::fromLatin1(name));
    }

    QString Write(const QString& name, const std::vector<uint8_t>& bytes) {
        const QString path = dir_.filePath(name);
        test::WriteFile(path.toStdString(), bytes);
        return path;
    }

    // Loads a movie and waits for its first frame report; the milliseconds it took.
    qint64 LoadAndWaitForFirstFrame(const QString& path) {
        // `frames_` has to be empty on entry, or the wait ends at once and an earlier movie's time
        // is returned. Tests that load a second movie therefore clear it first.
        clock_.start();
        host_->SetMovie(path);
        host_->Play();
        EXPECT_TRUE(WaitUntil([&] { return !frames_.empty(); }, 30000));
        return firstFrameMs_;
    }

    // Reads one pixel from the screen itself, so the check covers what the web engine has really
    // displayed.
    QColor ScreenColourAt(QPoint point) const {
        const QPoint global = host_->mapToGlobal(point);
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, global.x(), global.y(), 1, 1)
            .toImage()
            .pixelColor(0, 0);
    }

    static FlashHost* host_;
    QTemporaryDir dir_;
    std::vector<int> frames_;
    QStringList traces_;
    bool drawn_ = false;
    QElapsedTimer clock_;
    qint64 firstFrameMs_ = 0;
    std::vector<QMetaObject::Connection> connections_;
};

FlashHost* FlashHostTest::host_ = nullptr;

TEST_F(FlashHostTest, PlaysThreeFramesThenStopsAndShowsTheMovie) {
    // Slow enough that a busy machine does not stretch a frame past the quiet time.
    SwfWriter movie = RedStage(4);
    movie.ShowFrame().ShowFrame().Stop().ShowFrame();
    const qint64 firstFrame =
        LoadAndWaitForFirstFrame(Write("three.swf", movie.Build(test::SwfEncoding::Zlib)));
    std::printf("cold host: first frame %lld ms after load; memory %.0f MiB\n",
                static_cast<long long>(firstFrame), TreePssMiB());

    // A busy machine can hold reports back past the quiet time, so wait for the
    // last one before judging the stop.
    ASSERT_TRUE(WaitUntil([&] { return frames_.size() >= 3; }, 10000));
    ASSERT_TRUE(WaitUntil([&] { return !host_->TimelineRunning(); }, 2000));
    EXPECT_EQ(frames_, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host_->LastFrame(), 3);
    EXPECT_TRUE(host_->PlayerRunning());  // the player runs; the timeline has stopped
    // The page's drawing may trail its frame reports on a slow run.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return ScreenColourAt({HostWidth / 2, HostHeight / 2}) == QColor(Qt::red);
        },
        2000))
        << ScreenColourAt({HostWidth / 2, HostHeight / 2}).name().toStdString();
}

TEST_F(FlashHostTest, ReusedHostPlaysALoopingMovieUntilClosed) {
    SwfWriter warmUp = RedStage(20);
    warmUp.ShowFrame().Stop();
    LoadAndWaitForFirstFrame(Write("warm-up.swf", warmUp.Build()));
    frames_.clear();

    SwfWriter movie = RedStage(20);
    movie.ShowFrame().ShowFrame();
    const qint64 firstFrame =
        LoadAndWaitForFirstFrame(Write("loop.swf", movie.Build(test::SwfEncoding::Lzma)));
    std::printf("warm host: first frame %lld ms after load; memory %.0f MiB\n",
                static_cast<long long>(firstFrame), TreePssMiB());

    ASSERT_TRUE(WaitUntil([&] { return frames_.size() >= 10; }, 5000));
    EXPECT_TRUE(host_->TimelineRunning());
    EXPECT_EQ(std::count(frames_.begin(), frames_.end(), 2),
              std::count(frames_.begin(), frames_.end(), 1) - (frames_.back() == 1 ? 1 : 0));

    host_->SetMovie(QStringLiteral("none"));
    EXPECT_EQ(host_->Movie(), QStringLiteral("none"));
    EXPECT_FALSE(host_->TimelineRunning());
    const size_t reports = frames_.size();
    WaitUntil([] { return false; }, 500);
    EXPECT_LE(frames_.size(), reports + 2);  // at most what was already on its way
}

TEST_F(FlashHostTest, StopPausesAndPlayResumes) {
    SwfWriter movie = RedStage(20);
    movie.ShowFrame().ShowFrame();
    LoadAndWaitForFirstFrame(Write("pause.swf", movie.Build()));
    host_->Stop();
    EXPECT_FALSE(host_->PlayerRunning());
    EXPECT_FALSE(host_->TimelineRunning());
    WaitUntil([] { return false; }, 300);
    const size_t reports = frames_.size();
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(frames_.size(), reports);
    host_->Play();
    EXPECT_TRUE(WaitUntil([&] { return frames_.size() >= reports + 5; }, 5000));
    EXPECT_TRUE(host_->TimelineRunning());
}

TEST_F(FlashHostTest, FileThatIsNoMovieFailsAtOnce) {
    // Text, and a real movie whose header claims a length shorter than its header.
    for (const QString& path :
         {Write("text.swf", {'h', 'e', 'l', 'l', 'o'}), SuiteMovie("lzma_malformed_length.swf")}) {
        SCOPED_TRACE(path.toStdString());
        std::optional<QString> failure;
        host_->OnMovieFailed = [&](const QString& why) { failure = why; };
        host_->SetMovie(path);
        host_->Play();
        host_->OnMovieFailed = nullptr;
        EXPECT_TRUE(failure);
        EXPECT_FALSE(host_->TimelineRunning());
    }
}

// Movies from a public test suite, each with the trace output the suite recorded:
// served with frame reports, they trace as the suite says and stop or loop as
// they would unchanged. A movie cut short after its last frame, before its End tag
// (as a broken download leaves it), plays its frames once and stops there, as the
// player does with the file itself: an End tag would make it loop.
struct SuiteCase {
    const char* Name;
    const char* File;
    bool CutBeforeEnd;
    bool Stops;
    const char* Trace;       // the suite's trace file; the trace must begin with it
    QStringList WholeTrace;  // when not empty: all the movie may trace
};

void PrintTo(const SuiteCase& c, std::ostream* os) { *os << c.Name; }

class SuiteMovieTest : public FlashHostTest, public testing::WithParamInterface<SuiteCase> {};

TEST_P(SuiteMovieTest, TracesAsTheSuiteRecordsAndStopsOrLoopsAsUnchanged) {
    const SuiteCase& c = GetParam();
    QString path = SuiteMovie(c.File);
    if (c.CutBeforeEnd) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        auto movie =
            DecodeSwf({reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
        ASSERT_TRUE(movie);
        const SwfTagList tags = ReadSwfTags(movie->Bytes, movie->FirstTagOffset);
        ASSERT_TRUE(tags.Complete);
        std::vector<uint8_t> cut(
            movie->Bytes.begin(),
            movie->Bytes.begin() + std::ptrdiff_t(tags.Tags.back().HeaderOffset));
        std::copy(bytes.begin() + 4, bytes.begin() + 8, cut.begin() + 4);  // the whole length
        path = Write("cut.swf", cut);
    }
    QFile traceFile(SuiteMovie(c.Trace));
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(traceFile.readAll()).split(QLatin1Char('\n'));
    while (!expected.isEmpty() && expected.back().isEmpty()) expected.removeLast();
    if (!c.WholeTrace.isEmpty()) expected = c.WholeTrace;

    LoadAndWaitForFirstFrame(path);
    EXPECT_TRUE(WaitUntil([&] { return drawn_; }, 5000));
    if (c.Stops) {
        EXPECT_TRUE(WaitUntil([&] { return !host_->TimelineRunning(); }, 5000));
        WaitUntil([] { return false; }, 500);
    } else {
        EXPECT_TRUE(WaitUntil([&] { return traces_.size() >= expected.size(); }, 5000));
        WaitUntil([] { return false; }, 500);
        EXPECT_TRUE(host_->TimelineRunning());
    }
    ASSERT_GE(traces_.size(), expected.size()) << traces_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(traces_.mid(0, expected.size()), expected);
    if (!c.WholeTrace.isEmpty()) {
        EXPECT_EQ(traces_, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Movies, SuiteMovieTest,
    testing::Values(SuiteCase{"Loops", "looping.swf", false, false, "looping.trace", {}},
                    SuiteCase{"Stops", "closure_scope.swf", false, true, "closure_scope.trace", {}},
                    SuiteCase{"CutShort", "looping.swf", true, true, "looping.trace", {"1", "2"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The host's page with a movie served as given, as nothing but the player draws it.
class PlainPage {
public:
    PlainPage()
        : scheme_(new FlashSchemeHandler(FindRuffleFolder(), FlashHostPage(), &profile_)),
          page_(new FlashPage(&profile_, nullptr)) {
        profile_.installUrlSchemeHandler(FlashSchemeName, scheme_);
        QObject::connect(page_, &FlashPage::ConsoleLine, [this](const QString& line) {
            const auto message = ParseFlashPageMessage(line);
            if (!message || message->Serial != serial_) return;
            if (message->Type == FlashPageMessage::Kind::Drawn) drawn_ = true;
            if (message->Type == FlashPageMessage::Kind::Trace) traces_ << message->Text;
        });
        QObject::connect(page_, &QWebEnginePage::loadFinished, [this](bool ok) { loaded_ = ok; });
        view_.setPage(page_);
        view_.setGeometry(0, 0, HostWidth, HostHeight);
        view_.show();
        page_->load(FlashHostPageUrl());
    }
    ~PlainPage() { delete page_; }

    // What the page shows `settleMs` after the movie's first frame.
    QImage Draw(const std::vector<uint8_t>& movie, int settleMs) {
        EXPECT_TRUE(WaitUntil([&] { return loaded_; }, 30000));
        drawn_ = false;
        traces_.clear();
        const QUrl url = scheme_->SetMovie(
            QByteArray(reinterpret_cast<const char*>(movie.data()), qsizetype(movie.size())));
        page_->runJavaScript(
            QStringLiteral("ssLoad(%1, \"%2\", null, 0)").arg(++serial_).arg(url.toString()));
        EXPECT_TRUE(WaitUntil([&] { return drawn_; }, 30000));
        WaitUntil([] { return false; }, settleMs);
        return view_.grab().toImage();
    }
    // What the movie traced since it was loaded.
    const QStringList& Traces() const { return traces_; }

private:
    QWebEngineProfile profile_;
    FlashSchemeHandler* scheme_;
    FlashPage* page_;
    QWebEngineView view_;
    bool loaded_ = false;
    bool drawn_ = false;
    QStringList traces_;
    int serial_ = 0;
};

// Served with frame reports, every movie of the suite draws what it draws served as
// its file has it: at its first frame and once it has played a while (the ones that
// animate are served unchanged).
TEST(FlashRewriting, EverySuiteMovieDrawsWhatTheFileDraws) {
    PlainPage page;
    for (const char* name : {"looping.swf", "closure_scope.swf", "button_key_events.swf",
                             "acid_small.swf", "lzma.swf"}) {
        SCOPED_TRACE(name);
        QFile file(
            QDir(QStringLiteral(SSPLAYER_FLASH_TEST_DATA)).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::vector<uint8_t> original(bytes.begin(), bytes.end());
        const auto prepared = PrepareMovie(original);
        ASSERT_TRUE(prepared);
        if (!prepared->ReportsFrames) {
            EXPECT_EQ(prepared->Bytes, original);
            continue;
        }
        for (const int settleMs : {0, 500}) {
            SCOPED_TRACE(settleMs);
            const QImage asFiled = page.Draw(original, settleMs);
            const QImage asServed = page.Draw(prepared->Bytes, settleMs);
            EXPECT_EQ(asServed, asFiled);
        }
    }
}

// Actions that trace what _root.<method>() returns.
std::vector<uint8_t> TraceRootMethod(const std::string& method) {
    using namespace avm1_op;
    return Avm1Actions()
        .PushInteger(0)
        .PushString("_root")
        .Op(GetVariable)
        .PushString(method)
        .Op(CallMethod)
        .Op(Trace)
        .Bytes();
}

// Actions that set the variable "own" and then trace every name a for-in loop over
// _root finds.
std::vector<uint8_t> TraceRootNames() {
    using namespace avm1_op;
    constexpr uint8_t SetVariable = 0x1d, Enumerate2 = 0x55, StoreRegister = 0x87, Equals2 = 0x49,
                      If = 0x9d, Jump = 0x99, Push = 0x96, PushNull = 2, PushRegister = 4;
    std::vector<uint8_t> actions = Avm1Actions()
                                       .PushString("own")
                                       .PushInteger(1)
                                       .Op(SetVariable)
                                       .PushString("_root")
                                       .Op(GetVariable)
                                       .Op(Enumerate2)
                                       .Bytes();
    const auto add = [&](std::initializer_list<uint8_t> bytes) {
        actions.insert(actions.end(), bytes);
    };
    // The names, then null, are on the stack; the loop is 25 bytes, its body 11.
    add({StoreRegister, 1, 0, 0});  // register 0 := the name
    add({Push, 1, 0, PushNull, Equals2});
    add({If, 2, 0, 11, 0});  // at null, out of the loop
    add({Push, 2, 0, PushRegister, 0, Trace});
    add({Jump, 2, 0, 0xe7, 0xff});  // back by 25
    return actions;
}

// What a movie says its byte counts are, at its first frame and at its last, is
// what it says served as its file has it: the uncompressed length its header
// states, whatever the encoding, and all of it loaded by the end; and what it finds
// on its root clip is what it put there.
TEST(FlashRewriting, AMovieCountsTheBytesOfItsFile) {
    PlainPage page;
    SwfWriter movie = RedStage(30);
    movie.DoAction(TraceRootNames());
    const auto traceCounts = [&] {
        movie.DoAction(TraceRootMethod("getBytesTotal"))
            .DoAction(TraceRootMethod("getBytesLoaded"));
    };
    traceCounts();
    for (int frame = 0; frame < 10; ++frame) movie.ShowFrame();
    traceCounts();
    movie.DoAction(Avm1Actions().PushString("done").Op(avm1_op::Trace).Bytes()).Stop().ShowFrame();
    const auto counts = [&] {
        QStringList lines = page.Traces();
        lines.removeIf(
            [](const QString& line) { return ParseFrameReport(line.toStdString()).has_value(); });
        return lines;
    };
    const auto countsTraced = [&](const std::vector<uint8_t>& file) {
        page.Draw(file, 0);
        EXPECT_TRUE(WaitUntil([&] { return counts().contains(QStringLiteral("done")); }, 5000));
        return counts().join(QLatin1Char(' ')).toStdString();
    };
    for (const auto encoding :
         {test::SwfEncoding::Plain, test::SwfEncoding::Zlib, test::SwfEncoding::Lzma}) {
        SCOPED_TRACE(int(encoding));
        const auto file = movie.Build(encoding);
        const auto prepared = PrepareMovie(file);
        ASSERT_TRUE(prepared);
        const std::string asFiled = countsTraced(file);
        const std::string stated = std::to_string(movie.Build().size());
        EXPECT_TRUE(asFiled.starts_with("own ")) << asFiled;
        EXPECT_TRUE(asFiled.ends_with(" " + stated + " " + stated + " done")) << asFiled;
        EXPECT_EQ(countsTraced(prepared->Bytes), asFiled);
    }
}

// Movies made in ActionScript 3, which cannot report frames: an LZMA-compressed one
// whose stage stands still counts as stopped once the quiet time has passed after its
// first frame, one animated by a movie clip on a single frame plays on.
TEST_F(FlashHostTest, ActionScript3MoviesPlayWhileTheirStageChanges) {
    for (const auto& [name, stops] :
         {std::pair{"lzma.swf", true}, std::pair{"acid_small.swf", false}}) {
        SCOPED_TRACE(name);
        drawn_ = false;
        std::optional<QString> failure;
        host_->OnMovieFailed = [&](const QString& why) { failure = why; };
        host_->SetMovie(SuiteMovie(name));
        host_->Play();
        EXPECT_TRUE(WaitUntil([&] { return drawn_; }, 10000));
        if (stops) {
            EXPECT_TRUE(WaitUntil([&] { return !host_->TimelineRunning(); }, 3000));
        } else {
            EXPECT_TRUE(test::HoldsFor([&] { return host_->TimelineRunning(); }, 1500));
        }
        host_->OnMovieFailed = nullptr;
        EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
    }
}

// A still movie that plays a sound plays while the sound does, though muted, and
// stops once the sound is over.
TEST_F(FlashHostTest, AStillMovieMakingSoundPlaysUntilTheSoundIsOverEvenMuted) {
    constexpr int SampleRate = 11025;
    std::vector<int16_t> tone(size_t(SampleRate) * 2);  // 2 s of 440 Hz
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = int16_t(8000 * std::sin(2 * M_PI * 440 * double(i) / SampleRate));
    SwfWriter movie = RedStage(12);
    movie.Sound(2, tone).StartSound(2).Stop().ShowFrame();
    host_->SetMuted(true);
    LoadAndWaitForFirstFrame(Write("sound.swf", movie.Build()));
    EXPECT_TRUE(test::HoldsFor([&] { return host_->TimelineRunning(); }, 1200));
    EXPECT_TRUE(WaitUntil([&] { return !host_->TimelineRunning(); }, 3000));
    host_->SetMuted(false);
}

// One timeline frame whose movie clip swaps a red and a green rectangle every frame:
// the timeline stands still at once, the stage does not. At 20 frames a second the
// clip's colours repeat every 100 ms, which a look at the stage every 100 ms misses.
TEST_F(FlashHostTest, AOneFrameMovieAnimatedByItsMovieClipPlaysWhileTheClipMoves) {
    for (const auto& [clipStops, frameRate] :
         {std::pair{false, 12.0}, std::pair{false, 20.0}, std::pair{true, 12.0}}) {
        SCOPED_TRACE(clipStops ? "the clip stops" : "the clip loops");
        SCOPED_TRACE(frameRate);
        SwfWriter clip(200 * 20, 150 * 20);
        clip.Place(1, 1).ShowFrame().Remove(1).Place(2, 1);
        if (clipStops) clip.Stop();
        clip.ShowFrame();
        SwfWriter movie(200 * 20, 150 * 20, frameRate);
        movie.Background({0, 0, 255})
            .SolidRect(1, 200 * 20, 150 * 20, Red)
            .SolidRect(2, 200 * 20, 150 * 20, {0, 255, 0})
            .Sprite(3, clip)
            .Place(3, 1)
            .ShowFrame();
        frames_.clear();
        LoadAndWaitForFirstFrame(Write("clip.swf", movie.Build()));
        if (clipStops) {
            EXPECT_TRUE(WaitUntil([&] { return !host_->TimelineRunning(); }, 3000));
        } else {
            EXPECT_TRUE(test::HoldsFor([&] { return host_->TimelineRunning(); }, 1500));
        }
        EXPECT_EQ(frames_, std::vector<int>{1});
    }
}

// Without a click into it: the movie has the keys from its start.
TEST_F(FlashHostTest, AMovieGetsTheKeysWithoutAClick) {
    LoadAndWaitForFirstFrame(SuiteMovie("button_key_events.swf"));
    ASSERT_TRUE(WaitUntil([&] { return drawn_; }, 5000));
    host_->activateWindow();
    WaitUntil([] { return false; }, 200);
    Xdotool({QStringLiteral("key"), QStringLiteral("a")});
    EXPECT_TRUE(WaitUntil([&] { return traces_.contains(QStringLiteral("keyPress a")); }, 3000))
        << traces_.join(QLatin1Char('|')).toStdString();
}

TEST_F(FlashHostTest, DamagedMovieEndsWithinTheStartUpLimitAndTheNextOnePlays) {
    std::vector<uint8_t> damaged = RedStage(12).ShowFrame().Build();
    damaged.resize(damaged.size() - 2);
    for (int i = 0; i < 64; ++i)
        damaged.push_back(uint8_t(0xff - i));  // a long tag running past the end
    host_->SetMovie(Write("damaged.swf", damaged));
    host_->Play();
    EXPECT_TRUE(
        WaitUntil([&] { return !host_->TimelineRunning(); }, FlashEndWatch::StartUpLimitMs + 2000));

    SwfWriter good = RedStage(12);
    good.ShowFrame().Stop();
    frames_.clear();
    LoadAndWaitForFirstFrame(Write("good.swf", good.Build()));
    EXPECT_EQ(frames_.front(), 1);
}

TEST_F(FlashHostTest, MovieCannotReachTheNetworkNorLeaveThePage) {
    QTcpServer server;
    // Port 0 by default, so the system picks a free one. The server accepts nothing by itself: an
    // attempt by the movie would stay visible as a pending connection.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string url = "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/";
    constexpr uint8_t ActionGetUrl = 0x83;
    // The URL and an empty target (this window), each ending in a zero.
    std::vector<uint8_t> getUrl(3 + url.size() + 2, 0);
    getUrl[0] = ActionGetUrl;
    getUrl[1] = uint8_t(url.size() + 2);
    std::copy(url.begin(), url.end(), getUrl.begin() + 3);
    SwfWriter movie = RedStage(20);
    // The action sits in the first frame, so it has run early in the movie and comes round again
    // with each loop.
    movie.DoAction(getUrl).ShowFrame().ShowFrame();
    LoadAndWaitForFirstFrame(Write("net.swf", movie.Build()));

    WaitUntil([] { return false; }, 1500);
    EXPECT_FALSE(server.hasPendingConnections());
    const size_t reports = frames_.size();
    // Frame reports come from the page, so more of them show that it was not replaced by the
    // address.
    EXPECT_TRUE(WaitUntil([&] { return frames_.size() > reports + 3; }, 3000))
        << "the page went away";
}

// Counts input reaching the application-wide filter from inside the host.
class InputCounter : public QObject {
public:
    explicit InputCounter(QWidget* host) : host_(host) {}
    int Moves = 0, Keys = 0, RightPresses = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(receiver);
        // An application-wide filter also sees objects that are not widgets, such as native
        // windows; these and widgets outside the host are passed over. One event may be seen again
        // as it travels to parent widgets, so the counts suit only a test for more than zero.
        if (!widget || (widget != host_ && !host_->isAncestorOf(widget))) return false;
        switch (event->type()) {
            case QEvent::MouseMove:
                ++Moves;
                break;
            case QEvent::KeyPress:
                ++Keys;
                break;
            case QEvent::MouseButtonPress:
                RightPresses += static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
                break;
            default:
                break;
        }
        // False lets the event continue to its receiver, so counting does not change what the
        // movie or the host does with it.
        return false;
    }

private:
    QWidget* host_;
};

TEST_F(FlashHostTest, InputOverTheMovieReachesTheApplicationFilterAndOpensNoMenu) {
    SwfWriter movie = RedStage(12);
    movie.ShowFrame().ShowFrame();
    LoadAndWaitForFirstFrame(Write("input.swf", movie.Build()));
    // Key events go to the active window, so the host is activated before the key is sent.
    host_->activateWindow();
    InputCounter counter(host_);
    qApp->installEventFilter(&counter);
    const QPoint centre = host_->mapToGlobal(QPoint(HostWidth / 2, HostHeight / 2));
    Xdotool(
        {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    // The first move may find the pointer already at the centre and cause no motion; this step of
    // five pixels does.
    Xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("5"), QStringLiteral("5")});
    Xdotool({QStringLiteral("key"), QStringLiteral("a")});
    Xdotool({QStringLiteral("click"), QStringLiteral("3")});
    // The result is not used: the three checks below show which kind of input failed to arrive.
    WaitUntil([&] { return counter.Moves > 0 && counter.Keys > 0 && counter.RightPresses > 0; },
              3000);
    // Gives a context menu time to appear after the right click, before its absence is judged.
    WaitUntil([] { return false; }, 300);
    qApp->removeEventFilter(&counter);
    EXPECT_GT(counter.Moves, 0);
    EXPECT_GT(counter.Keys, 0);
    EXPECT_GT(counter.RightPresses, 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // A menu might open as a window of its own and not as the active popup, so the host must also
    // be the only visible top-level window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(
        std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }),
        1);
}

// A page process that grew starts afresh between movies, and the next movie plays
// in the new one. A limit below zero has it start afresh at every close after the
// first, which measures it.
TEST(FlashHostRecycling, APageProcessThatGrewStartsAfreshBetweenMovies) {
    FlashHost host(nullptr, -(int64_t(1) << 40));
    host.setGeometry(0, 0, HostWidth, HostHeight);
    std::vector<int> frames;
    QObject::connect(&host, &FlashHost::FrameReported, [&](int frame) { frames.push_back(frame); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.swf"));
    SwfWriter movie = RedStage(20);
    movie.ShowFrame().Stop();
    test::WriteFile(path.toStdString(), movie.Build());
    const auto playOnce = [&] {
        frames.clear();
        host.show();
        host.SetMovie(path);
        host.Play();
        EXPECT_TRUE(WaitUntil([&] { return !frames.empty(); }, 30000));
        host.hide();
        host.SetMovie(QStringLiteral("none"));
    };
    playOnce();
    const qint64 first = host.RendererPid();
    ASSERT_GT(first, 0);
    playOnce();
    EXPECT_TRUE(WaitUntil([&] { return host.PageReady() && host.RendererPid() != first; }, 15000))
        << "the page process stayed";
    EXPECT_TRUE(
        WaitUntil([&] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(first)); }, 10000))
        << "the old page process lives on";
    playOnce();
    EXPECT_EQ(frames, std::vector<int>{1});
}

// Media threads read the environment while a Flash host starts; a variable added then
// would reallocate the environment under them.
TEST(FlashHostStart, AddsNoVariableToTheEnvironment) {
    // Counted before the host is constructed, so a variable added by its constructor is noticed
    // too.
    const int before = QProcessEnvironment::systemEnvironment().keys().size();
    FlashHost host;
    host.setGeometry(0, 0, HostWidth, HostHeight);
    host.show();
    ASSERT_TRUE(WaitUntil([&] { return host.isVisible(); }, 5000));
    // Runs start-up work that showing the host has queued, so that its effect is included in the
    // second count.
    QCoreApplication::processEvents();
    EXPECT_EQ(QProcessEnvironment::systemEnvironment().keys().size(), before);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it works on a machine without Xvfb.
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    // Has to come before the QApplication, which reads DISPLAY when it is constructed. Being
    // declared first it is also destroyed last, so the application closes its connection before
    // the server stops.
    ss::e2e::XvfbSession server(800, 600);
    // Qt WebEngine requires custom URL schemes to be registered before the application object
    // exists.
    ss::RegisterFlashScheme();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
