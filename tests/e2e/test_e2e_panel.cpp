// The configuration panel as a user meets it: `/c` opens it, keys change the
// settings, Enter or Esc closes it, the store holds the sixteen values, and the
// next show plays by them.
#include <gtest/gtest.h>
#include <QMap>
#include <QPalette>
#include <QProcess>

#include "panel/design_scale.h"

#include "platform/registry.h"
#include "player_run.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

const char* const kValueNames[] = {
    "Seconds",      "Stretch",       "DisplayOrder",      "DesktopStart",
    "Loop",         "Mute",          "ShuffleMelody",     "Effect",
    "EffectSpeed",  "PlayOneRandom", "ExitMouseMove",     "ExitMouseButton",
    "ExitKeyboard", "ExitESC",       "UseCustomPlaylist", "DisableTwoMonitors"};
const char kKey[] = "Software\\Quorvane\\e2e show";

// Opens the panel on a package whose items stay a minute each and runs the
// key strokes, in one xdotool call, once the panel has the focus. (xdotool's
// "type" would take every later argument as text, so digits go as keys.)
void EditInPanel(PlayerRun& run, const QString& package, const QStringList& keys) {
    run.Start({"--package", package, "/c"});
    // A moment after the focus, so the panel has taken it before the first key.
    Xdotool(QStringList{"search", "--sync", "--onlyvisible", "--name", "^e2e show$", "windowfocus",
                        "--sync", "sleep", "0.3"} +
            keys);
}

TEST(E2ePanel, EnterSavesTheChangesAndTheNextShowPlaysByThem) {
    PlayerRun run;
    TestShow show;
    show.seconds = 60;
    const QString package = run.WritePackage(show);
    // Display time 1 s (Alt+D reaches the spin box), Random order (Alt+R), then
    // on the Effects page untick nothing and tick effects 1 and 3, and Enter.
    EditInPanel(run, package,
                {"key", "alt+d", "ctrl+a", "1", "alt+r", "ctrl+Tab", "ctrl+Tab", "ctrl+Home",
                 "space", "Down", "Down", "space", "Return"});
    ASSERT_TRUE(run.WaitForExit(8000)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0);

    const RegistryTree store = Registry(run.RegistryFile().toStdString()).Load();
    for (const char* name : kValueNames) EXPECT_TRUE(store.Read(kKey, name).has_value()) << name;
    EXPECT_EQ(store.Read(kKey, "Seconds"), RegistryValue::FromNumber(1));
    EXPECT_EQ(store.Read(kKey, "DisplayOrder"), RegistryValue::FromNumber(1));
    EXPECT_EQ(store.Read(kKey, "Effect"), RegistryValue::FromString("\x01\x03\x73"));
    EXPECT_EQ(store.Read(kKey, "ExitESC"), RegistryValue::FromNumber(1))
        << "unchanged values are saved too";

    // The package says a minute per item; the stored second changes the picture soon.
    run.Start({"--package", package, "/s"});
    QColor first;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            first = CentreColor();
            return SameColor(first, kItemColors[0]) || SameColor(first, kItemColors[1]) ||
                   SameColor(first, kItemColors[2]);
        },
        3000))
        << run.Stderr().toStdString();
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            const QColor now = CentreColor();
            return !SameColor(now, first) &&
                   (SameColor(now, kItemColors[0]) || SameColor(now, kItemColors[1]) ||
                    SameColor(now, kItemColors[2]));
        },
        5000));
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(run.WaitForExit(4000));
}

TEST(E2ePanel, EscClosesAndSavesToo) {
    PlayerRun run;
    EditInPanel(run, run.WritePackage(TestShow{}), {"key", "alt+d", "ctrl+a", "2", "Escape"});
    ASSERT_TRUE(run.WaitForExit(8000)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0);
    const RegistryTree store = Registry(run.RegistryFile().toStdString()).Load();
    EXPECT_EQ(store.Read(kKey, "Seconds"), RegistryValue::FromNumber(2));
    for (const char* name : kValueNames) EXPECT_TRUE(store.Read(kKey, name).has_value()) << name;
}

// The geometry of X window `id` on the screen.
QRect WindowRect(const QString& id) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id});
    xdotool.waitForFinished();
    QMap<QString, int> values;
    for (const QString& line : QString::fromLatin1(xdotool.readAllStandardOutput()).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) values[line.left(equals)] = line.mid(equals + 1).toInt();
    }
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

// The id of the visible window titled `title`, once there is one.
QString WaitForWindow(const QString& title) {
    QString id;
    test::WaitUntil([&] { return !(id = VisibleWindowTitled(title)).isEmpty(); }, 4000);
    return id;
}

void ClickAt(QPoint p) {
    Xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

// What the user sees of the panel and its About window on the screen itself: the
// desktop's window colour, Enter on a focused button, and the About window's link.
TEST(E2ePanel, LooksLikeADialogAndEnterPressesTheFocusedButton) {
    PlayerRun run;
    PackageContents contents = ContentsOf(TestShow{});
    contents.Strings.Strings[StringBlock::kWebsiteUrl] = "www.example.invalid/site";
    run.Start({"--package", run.WritePackage(contents), "/c"});
    const QString panel = WaitForWindow("e2e show");
    ASSERT_FALSE(panel.isEmpty()) << run.Stderr().toStdString();
    test::WaitUntil([] { return false; }, 300);  // painted
    const QRect place = WindowRect(panel);
    const DesignScale dp;
    // Left of the tab pages, below the banner's place (hidden without a banner).
    const QPoint margin = place.topLeft() + QPoint(dp(4), dp(150));
    const QColor window = QPalette().color(QPalette::Window);
    EXPECT_TRUE(SameColor(ScreenColor(margin.x(), margin.y()), window))
        << "around the pages: " << ScreenColor(margin.x(), margin.y()).name().toStdString()
        << ", the desktop's window colour " << window.name().toStdString();

    // A click on "About..." opens the About window and leaves the focus on the button.
    const QPoint about = place.topLeft() + QPoint(dp(418 + 41), dp(28 + 12));
    ClickAt(about);
    const QString aboutWindow = WaitForWindow("About");
    ASSERT_FALSE(aboutWindow.isEmpty());
    Xdotool({"windowfocus", "--sync", aboutWindow, "key", "Escape"});
    ASSERT_TRUE(test::WaitUntil([] { return VisibleWindowTitled("About").isEmpty(); }, 3000));
    Xdotool({"windowfocus", "--sync", panel, "key", "Return"});
    EXPECT_FALSE(WaitForWindow("About").isEmpty()) << "Enter pressed the focused About...";
    ASSERT_FALSE(run.WaitForExit(200)) << "Enter closed the panel";

    // The link's address has no scheme: it opens as a web address.
    const QPoint link = WindowRect(VisibleWindowTitled("About")).topLeft() + QPoint(dp(70), dp(144));
    ClickAt(link);
    EXPECT_TRUE(test::WaitUntil([&] { return !run.OpenedAddresses().isEmpty(); }, 3000));
    EXPECT_EQ(run.OpenedAddresses(), QStringList{"1|http://www.example.invalid/site"});
    Xdotool({"windowfocus", "--sync", VisibleWindowTitled("About"), "key", "Escape"});
    Xdotool({"windowfocus", "--sync", panel, "key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
}

}  // namespace
}  // namespace ss::e2e
