// The player as a user meets it, on a private X server: the show, its ends, the
// exit address, the preview inside another window and the bare player's error box.
#include <gtest/gtest.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <optional>

#include "foreign_windows.h"
#include "platform/x11_display.h"
#include "player_run.h"
#include "pointer_image.h"
#include "render/geometry.h"
#include "support/filled_bitmap.h"
#include "support/qt_test_support.h"
#include "window_manager.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace ss::e2e {
namespace {

void CentrePointer() {
    Xdotool({"mousemove", QString::number(kScreenWidth / 2), QString::number(kScreenHeight / 2)});
}

// Starts a show of `show` and waits until its first item is on screen.
void StartShow(PlayerRun& run, const TestShow& show, const QProcessEnvironment& extra = {}) {
    CentrePointer();
    run.Start({"--package", run.WritePackage(show), "/s"}, extra);
    ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 3000))
        << run.Stderr().toStdString();
}

TEST(E2eShow, ShowsTheFirstItemAtOnceThenTheNextOnes) {
    PlayerRun run;
    StartShow(run, TestShow{});
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[1]); }, 4000));
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[2]); }, 4000));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST(E2eShow, ThePointerIsHiddenFromTheFirstItemOn) {
    for (bool presentation : {false, true}) {
        SCOPED_TRACE(presentation ? "presentation" : "show");
        PlayerRun run;
        PackageContents contents = ContentsOf(TestShow{});
        contents.Header.AllowExeMode = true;
        CentrePointer();
        if (presentation)
            run.Start({}, {}, run.InstallSaver(contents, "talk.EXE"));
        else
            run.Start({"--package", run.WritePackage(contents), "/s"});
        ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 3000))
            << run.Stderr().toStdString();
        EXPECT_FALSE(PointerVisible());
        EXPECT_FALSE(test::WaitUntil(PointerVisible, 500)) << "it stays hidden";
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(run.WaitForExit(4000));
    }
}

// Another program's window has the keyboard when the show starts: the show takes
// it, with a window manager and without one.
TEST(E2eShow, TakesTheKeyboardFromTheWindowThatHadIt) {
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "openbox" : "no window manager");
        std::optional<WindowManager> manager;
        if (managed) manager.emplace();
        QWidget editor;
        editor.setGeometry(50, 50, 200, 100);
        editor.show();
        ASSERT_TRUE(test::WaitUntil([&] { return editor.isVisible(); }, 2000));
        Xdotool({"windowfocus", "--sync", QString::number(editor.winId())});
        PlayerRun run;
        StartShow(run, TestShow{});
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(run.WaitForExit(4000)) << "Esc went elsewhere";
        EXPECT_EQ(run.ExitCode(), 0);
    }
}

TEST(E2eShow, FindsItsOwnPackageWhenStartedThroughPathOrALink) {
    for (const char* name : {"mysaver.scr", "linked.scr"}) {
        SCOPED_TRACE(name);
        PlayerRun run;
        const QString saver = run.InstallSaver(TestShow{}, "mysaver.scr");
        QFile::link(saver, QFileInfo(saver).dir().filePath("linked.scr"));
        CentrePointer();
        // As a shell or an xscreensaver "programs:" line starts it: by its bare name.
        run.Start({"-c", QStringLiteral("exec %1 /s").arg(name)}, {}, QStringLiteral("/bin/sh"));
        ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 3000))
            << run.Stderr().toStdString();
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(run.WaitForExit(4000));
        EXPECT_EQ(run.ExitCode(), 0);
    }
}

// A window of this test program filled with one colour: what the desktop shows.
class ColouredWindow : public QWidget {
public:
    explicit ColouredWindow(const QColor& colour) {
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
        setGeometry(0, 0, kScreenWidth, kScreenHeight);
        show();
        test::WaitUntil([&] { return SameColor(CentreColor(), colour); }, 2000);
    }
};

// File names are bytes: a saver whose name is not UTF-8 (Latin-1 here) plays, named
// with --package or run as a program of its own. The shell passes the bytes, which a
// QProcess argument could not.
TEST(E2eShow, PlaysASaverWhoseNameIsNotUtf8) {
    const struct {
        bool ownFile;
        const char* command;
    } cases[] = {
        {false, "exec \"$0\" --package \"$(printf '%s/Gr\\374\\337e.scr' \"$1\")\" /s"},
        {true, "exec \"$(printf '%s/Gr\\374\\337e.scr' \"$1\")\" /s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        PlayerRun run;
        const std::string latin1 = run.Folder().toStdString() +
                                   "/Gr\xfc\xdf"
                                   "e.scr";
        const QString written =
            c.ownFile ? run.InstallSaver(TestShow{}, "saver.scr") : run.WritePackage(TestShow{});
        std::filesystem::rename(written.toStdString(), latin1);
        CentrePointer();
        run.Start({"-c", c.command, SSPLAYER_BIN, run.Folder()}, {}, "/bin/sh");
        EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 3000))
            << run.Stderr().toStdString();
        run.Terminate();
        EXPECT_TRUE(run.WaitForExit(test::kUnderSanitizer ? 3000 : 1000));
    }
}

TEST(E2eShow, DesktopStartWithNoItemShowsTheDesktopCopy) {
    const QColor desktop(200, 150, 50);
    std::optional<ColouredWindow> desktopWindow(std::in_place, desktop);
    TestShow show;
    show.itemCount = 0;
    show.desktopStart = true;
    PlayerRun run;
    run.Start({"--package", run.WritePackage(show), "/s"});
    ASSERT_TRUE(test::WaitUntil([] { return !VisibleWindowTitled("e2e show").isEmpty(); }, 4000))
        << run.Stderr().toStdString();
    // The copy stays on the show's own window once the desktop underneath changes.
    desktopWindow.reset();
    EXPECT_TRUE(test::WaitUntil([&] { return SameColor(CentreColor(), desktop); }, 2000))
        << "centre shows " << CentreColor().name().toStdString();
    EXPECT_FALSE(test::WaitUntil([&] { return !SameColor(CentreColor(), desktop); }, 500));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

// Whether the screen shows dark and light pixels in turn over `area`.
bool ScreenShowsCheckerboard(const QRect& area) {
    QImage grab = QGuiApplication::primaryScreen()
                      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                      .toImage()
                      .convertToFormat(QImage::Format_ARGB32);
    // Whichever colour the area starts with.
    if (grab.pixel(0, 0) == test::kCheckerLight) grab.invertPixels();
    return grab == test::Checkerboard(area.width(), area.height());
}

// On a screen scaled x2 the show draws in device pixels: a picture at its own size
// keeps its one-pixel checkerboard.
TEST(E2eShow, AScaledScreenShowsPicturesPixelForPixel) {
    PlayerRun run;
    PackageContents contents = ContentsOf(TestShow{});
    contents.Items[0].File.Bytes = test::Png(test::Checkerboard(64, 64));
    contents.Items[0].Record.Stretch = kNaturalCentred;
    QProcessEnvironment env;
    env.insert("QT_SCALE_FACTOR", "2");
    CentrePointer();
    run.Start({"--package", run.WritePackage(contents), "/s"}, env);
    const QRect centre(kScreenWidth / 2 - 8, kScreenHeight / 2 - 8, 16, 16);
    EXPECT_TRUE(test::WaitUntil([&] { return ScreenShowsCheckerboard(centre); }, 3000))
        << run.Stderr().toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

// The first item is a photo of the screen's size, which the show decodes straight
// into its window's store: the screen shows every pixel of it as decoded, and the
// next item comes over it.
TEST(E2eShow, AScreenSizedPhotoIsTheFirstFramePixelForPixel) {
    QImage photo(kScreenWidth, kScreenHeight, QImage::Format_RGB32);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPG", 90));
    const QImage decoded = QImage::fromData(jpeg).convertToFormat(QImage::Format_RGB32);
    PackageContents contents = ContentsOf(TestShow{});
    contents.Items[0].File.Bytes = jpeg.toStdString();
    contents.Items[0].Record.Extension = ".jpg";
    PlayerRun run;
    CentrePointer();
    run.Start({"--package", run.WritePackage(contents), "/s"});
    const auto screen = [] {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
            QImage::Format_RGB32);
    };
    EXPECT_TRUE(test::WaitUntil([&] { return screen() == decoded; }, 3000))
        << run.Stderr().toStdString();
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[1]); }, 4000));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
}

// True when this client could grab Print Screen (with `modifiers`) itself, which
// X refuses while another program holds that grab.
bool CanGrabPrintScreen(unsigned int modifiers) {
    Display* display = X11Display();
    const KeyCode key = XKeysymToKeycode(display, XK_Print);
    const Window root = DefaultRootWindow(display);
    const bool grabbed = WithoutXErrors(display, [&] {
        XGrabKey(display, key, modifiers, root, False, GrabModeAsync, GrabModeAsync);
    });
    if (grabbed) WithoutXErrors(display, [&] { XUngrabKey(display, key, modifiers, root); });
    return grabbed;
}

TEST(E2eShow, HoldsPrintScreenKeysOnlyWhileItRuns) {
    PlayerRun run;
    StartShow(run, TestShow{});
    EXPECT_FALSE(CanGrabPrintScreen(0));
    EXPECT_FALSE(CanGrabPrintScreen(ControlMask | Mod1Mask));
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_TRUE(CanGrabPrintScreen(0));
    EXPECT_TRUE(CanGrabPrintScreen(ControlMask | Mod1Mask));
}

struct ExitCase {
    const char* name;
    TestShow show;
    QStringList input;  // xdotool arguments
    bool ends;
};

// Test listings show the case by its name.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

TestShow Exits(bool mouseMove, bool mouseButton, bool keyboard, bool esc) {
    TestShow show;
    show.exitMouseMove = mouseMove;
    show.exitMouseButton = mouseButton;
    show.exitKeyboard = keyboard;
    show.exitEsc = esc;
    return show;
}

const ExitCase kExitCases[] = {
    {"MoveEndsWithMoveExit", Exits(true, false, false, false), {"mousemove", "20", "20"}, true},
    {"MoveKeepsShowWhenOnlyEsc",
     Exits(false, false, false, true),
     {"mousemove", "20", "20"},
     false},
    {"KeyKeepsShowWhenOnlyEsc", Exits(false, false, false, true), {"key", "a"}, false},
    {"EscEndsWhenOnlyEsc", Exits(false, false, false, true), {"key", "Escape"}, true},
    {"ClickEndsWithButtonExit", Exits(false, true, false, false), {"click", "1"}, true},
    {"ClickKeepsShowWhenOnlyEsc", Exits(false, false, false, true), {"click", "3"}, false},
    {"KeyEndsWithKeyboardExit", Exits(false, false, true, false), {"key", "a"}, true},
};

class E2eExit : public testing::TestWithParam<ExitCase> {};

TEST_P(E2eExit, EndsAsTheSettingsSay) {
    const ExitCase& c = GetParam();
    PlayerRun run;
    StartShow(run, c.show);
    Xdotool(c.input);
    if (c.ends) {
        ASSERT_TRUE(run.WaitForExit(4000));
        EXPECT_EQ(run.ExitCode(), 0);
    } else {
        EXPECT_FALSE(run.WaitForExit(1500));
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, E2eExit, testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The browser runs with the user's environment, not with the allocator bound the
// player gives its own helpers.
TEST(E2eShow, OpensTheExitAddressOnceWithTheUsersEnvironmentAndLeavesNoFiles) {
    // Shell syntax in the address must reach the opener as plain text.
    const std::string url = "https://example.org/bye?a=1&b=$(touch /tmp/ssplayer-e2e-pwned);c";
    TestShow show;
    show.exitUrl = url;
    PlayerRun run;
    QProcessEnvironment user;
    user.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("5"));
    user.insert(QStringLiteral("GLIBC_TUNABLES"), QString());  // removed
    StartShow(run, show, user);
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    ASSERT_TRUE(test::WaitUntil([&] { return !run.OpenedAddresses().isEmpty(); }, 3000));
    test::WaitUntil([] { return false; }, 500);  // a second opening would show up by now
    EXPECT_EQ(run.OpenedAddresses(), QStringList{"1|" + QString::fromStdString(url)});
    const QStringList opener = run.OpenerEnvironment();
    EXPECT_TRUE(opener.contains(QStringLiteral("MALLOC_ARENA_MAX=5")))
        << opener.join(' ').toStdString();
    EXPECT_TRUE(opener.filter(QRegularExpression(QStringLiteral("^GLIBC_TUNABLES="))).isEmpty())
        << opener.join(' ').toStdString();
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

TEST(E2eShow, F1EndsTheShowAtTheF1Address) {
    TestShow show;
    show.exitKeyboard = true;
    show.exitUrl = "https://example.org/bye";
    show.f1Url = "https://example.org/help";
    PlayerRun run;
    StartShow(run, show);
    Xdotool({"key", "F1"});
    ASSERT_TRUE(run.WaitForExit(4000));
    ASSERT_TRUE(test::WaitUntil([&] { return !run.OpenedAddresses().isEmpty(); }, 3000));
    test::WaitUntil([] { return false; }, 500);  // a second opening would show up by now
    EXPECT_EQ(run.OpenedAddresses(), QStringList{"1|https://example.org/help"});
}

// A window of this test program that another program's window can live in.
class HostWindow : public QWidget {
public:
    HostWindow() {
        resize(400, 300);
        show();
        test::WaitUntil([&] { return isVisible(); }, 2000);
    }
    QString Id() { return QString::number(winId()); }
};

TEST(E2ePreview, EmbedsASmallChildIntoTheGivenWindow) {
    HostWindow host;
    PlayerRun run;
    run.Start({"--package", run.WritePackage(TestShow{}), "/p", host.Id()});
    EXPECT_TRUE(GetsChild(host.winId(), QRect(0, 0, 152, 112))) << run.Stderr().toStdString();
}

TEST(E2eXscreensaver, RootFillsTheWindowXscreensaverGives) {
    HostWindow host;
    QProcessEnvironment env;
    env.insert("XSCREENSAVER_WINDOW", host.Id());
    PlayerRun run;
    run.Start({"--package", run.WritePackage(TestShow{}), "-root"}, env);
    EXPECT_TRUE(GetsChild(host.winId(), QRect(0, 0, 400, 300))) << run.Stderr().toStdString();
}

// A Wayland compositor without a screen, for a session as GNOME's and KDE's are:
// its socket is what WAYLAND_DISPLAY names.
class HeadlessWayland {
public:
    explicit HeadlessWayland(const QString& folder) : socket_(folder + "/wayland-test") {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", folder);
        compositor_.setProcessEnvironment(env);
        compositor_.setProcessChannelMode(QProcess::MergedChannels);
        compositor_.setStandardOutputFile(QProcess::nullDevice());
        compositor_.start("weston", {"--backend=headless-backend.so", "--socket=wayland-test",
                                     "--idle-time=0", "--no-config"});
    }
    ~HeadlessWayland() {
        compositor_.terminate();
        compositor_.waitForFinished(3000);
    }
    // The socket, once the compositor listens on it; "" when it never does.
    QString Socket() {
        return test::WaitUntil([&] { return QFileInfo::exists(socket_); }, 5000) ? socket_
                                                                                 : QString();
    }

private:
    QString socket_;
    QProcess compositor_;
};

// The window xscreensaver gives lives on X: in a Wayland session, where Qt would
// pick Wayland by itself, the player still runs on X (through Xwayland there).
TEST(E2eXscreensaver, AWaylandSessionStillShowsOnX) {
    HostWindow host;
    PlayerRun run;
    const QString runtime = QDir(run.Folder()).filePath("wayland");
    ASSERT_TRUE(QDir().mkdir(runtime));
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    HeadlessWayland wayland(runtime);
    const QString socket = wayland.Socket();
    ASSERT_FALSE(socket.isEmpty()) << "weston did not start";
    QProcessEnvironment env;
    env.insert("XSCREENSAVER_WINDOW", host.Id());
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DISPLAY", socket);
    env.insert("QT_QPA_PLATFORM", "");
    run.Start({"--package", run.WritePackage(TestShow{}), "-root"}, env);
    EXPECT_TRUE(GetsChild(host.winId(), QRect(0, 0, 400, 300))) << run.Stderr().toStdString();
}

// xscreensaver's settings program previews a saver with "-root -window-id ID" in its
// pane: the host ends the preview, never the user's input, and no address opens.
TEST(E2eXscreensaver, TheSettingsPreviewFillsItsPaneAndOnlyTheHostEndsIt) {
    HostWindow host;
    QProcessEnvironment env;
    env.insert("XSCREENSAVER_WINDOW", QStringLiteral("0x%1").arg(host.winId(), 0, 16));
    TestShow show;
    show.exitMouseButton = true;
    show.exitKeyboard = true;
    show.exitUrl = "https://example.org/bye";
    PlayerRun run;
    run.Start({"--package", run.WritePackage(show), "-root", "-window-id",
               QStringLiteral("0x%1").arg(host.winId(), 0, 16)},
              env);
    ASSERT_TRUE(GetsChild(host.winId(), QRect(0, 0, 400, 300))) << run.Stderr().toStdString();
    const QPoint inside = host.mapToGlobal(QPoint(200, 150));
    Xdotool({"mousemove", "--sync", QString::number(inside.x()), QString::number(inside.y()),
             "click", "1", "key", "a"});
    EXPECT_FALSE(run.WaitForExit(500)) << "input in the pane ends nothing";
    run.Terminate();
    ASSERT_TRUE(run.WaitForExit(test::kUnderSanitizer ? 3000 : 800));
    EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
    test::WaitUntil([] { return false; }, 300);  // an opening would show up by now
    EXPECT_EQ(run.OpenedAddresses(), QStringList{});
}

struct EmbeddedCase {
    const char* name;
    QStringList mode;      // before the host window's id
    bool idInEnvironment;  // the id in XSCREENSAVER_WINDOW instead
    bool hostDestroyed;    // else SIGTERM
};

// Test listings show the case by its name.
void PrintTo(const EmbeddedCase& c, std::ostream* os) { *os << c.name; }

const EmbeddedCase kEmbeddedCases[] = {
    {"PreviewOnSigterm", {"/p"}, false, false},
    {"PreviewWithItsHost", {"/p"}, false, true},
    {"WindowIdOnSigterm", {"-window-id"}, false, false},
    {"WindowIdWithItsHost", {"-window-id"}, false, true},
    {"RootOnSigterm", {"-root"}, true, false},
    {"RootWithItsHost", {"-root"}, true, true},
};

class E2eEmbedded : public testing::TestWithParam<EmbeddedCase> {};

// xscreensaver ends its display modes with SIGTERM on every unblank, and a
// settings dialog destroys its preview's window: each would otherwise leave a
// process behind.
TEST_P(E2eEmbedded, EndsPromptlyAndCleanly) {
    const EmbeddedCase& c = GetParam();
    auto host = std::make_unique<HostWindow>();
    const unsigned long hostId = host->winId();
    QProcessEnvironment env;
    PlayerRun run;
    QStringList arguments = QStringList{"--package", run.WritePackage(TestShow{})} + c.mode;
    if (c.idInEnvironment)
        env.insert("XSCREENSAVER_WINDOW", host->Id());
    else
        arguments << host->Id();
    run.Start(arguments, env);
    ASSERT_TRUE(test::WaitUntil([&] { return !ChildWindows(hostId).empty(); }, 4000))
        << run.Stderr().toStdString();
    test::WaitUntil([] { return false; }, 300);  // the show under way
    if (c.hostDestroyed)
        host.reset();
    else
        run.Terminate();
    // A sanitizer's own teardown at the exit takes seconds.
    ASSERT_TRUE(run.WaitForExit(test::kUnderSanitizer ? 3000 : 800)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Ends, E2eEmbedded, testing::ValuesIn(kEmbeddedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2ePreview, AMissingWindowIsReportedWithStatusTwo) {
    PlayerRun run;
    run.Start({"--package", run.WritePackage(TestShow{}), "/p", "4194303"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_NE(run.Stderr().indexOf("does not exist"), -1);
}

TEST(E2eBarePlayer, ShowsTheErrorBoxAndEndsWithAFailure) {
    PlayerRun run;
    run.Start({"/s"});  // the player's own file carries no package
    QString box;
    ASSERT_TRUE(test::WaitUntil(
        [&] { return !(box = VisibleWindowTitled("Screen Saver")).isEmpty(); }, 4000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(run.WaitForExit(300)) << "the box waits for the user";
    // The box's words are for the user; stderr says the real reason once.
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            return run.Stderr().contains(QStringLiteral("ssplayer: %1: no package at the end of "
                                                        "the file\n")
                                             .arg(SSPLAYER_BIN));
        },
        2000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(run.Stderr().contains("Windows error")) << run.Stderr().toStdString();
    Xdotool({"windowfocus", "--sync", box});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 1);
}

}  // namespace
}  // namespace ss::e2e
