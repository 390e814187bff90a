// xscreensaver's own settings program previews the selected saver in its pane: the
// player it starts there shows the saver's preview picture and ends with the program.
#include <gtest/gtest.h>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <optional>

#include "foreign_windows.h"
#include "player_run.h"
#include "support/qt_test_support.h"
#include "window_manager.h"
#include "xscreensaver_home.h"

namespace ss::e2e {
namespace {

// The environment a running process started with, as NAME=value words.
QStringList EnvironmentOf(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    for (const QByteArray& word : file.readAll().split('\0'))
        if (!word.isEmpty()) words << QString::fromLocal8Bit(word);
    return words;
}

// The player previewing `saver` in a window, once one runs.
std::optional<PlayerProcess> PreviewPlayer(const QString& saver) {
    for (const PlayerProcess& player : RunningPlayers())
        if (player.arguments.contains(saver) &&
            player.arguments.contains(QStringLiteral("--window-id")))
            return player;
    return std::nullopt;
}

// The ids of the mapped windows of this class.
QStringList VisibleWindowsOfClass(const QString& windowClass) {
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--class", windowClass});
    search.waitForFinished();
    return QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(E2eXscreensaverSettings, PreviewsTheSaverInItsPaneUntilTheProgramCloses) {
    const QString program = QStandardPaths::findExecutable("xscreensaver-settings");
    if (program.isEmpty())
        GTEST_SKIP() << "xscreensaver-settings is not installed (scripts/setup-deps installs it "
                        "with the xscreensaver package)";
    XscreensaverHome home;
    if (const QString reason = home.User().CannotRunPlayer(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QColor colour(0, 128, 255);
    QImage picture(38, 28, QImage::Format_RGB32);
    picture.fill(colour);
    PackageContents contents = ContentsOf(TestShow{});
    contents.Preview = PackFile{{}, Encoded(picture, "BMP")};
    ASSERT_NO_FATAL_FAILURE(home.Write(contents));
    // Without the daemon the program first asks in a box whether to start it.
    ASSERT_TRUE(home.StartDaemon()) << home.DaemonOutput().toStdString();
    WindowManager manager;
    QProcess settings;
    settings.setProcessEnvironment(home.Environment());
    const QStringList command = home.User().Command({program});
    settings.start(command.front(), command.mid(1));

    // The saver ~/.xscreensaver selects is previewed at once.
    std::optional<PlayerProcess> player;
    ASSERT_TRUE(
        test::WaitUntil([&] { return (player = PreviewPlayer(home.Saver())).has_value(); }, 5000))
        << settings.readAllStandardError().toStdString();
    const QString pane = VisibleWindowTitled("XScreenSaver Settings Preview");
    ASSERT_FALSE(pane.isEmpty());
    const QStringList arguments = player->arguments;
    ASSERT_EQ(arguments.size(), 6) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments.mid(0, 5),
              (QStringList{SSPLAYER_BIN, "--package", home.Saver(), "--root", "--window-id"}))
        << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments[5].toULong(nullptr, 16), pane.toULong()) << arguments[5].toStdString();
    const QStringList named =
        EnvironmentOf(player->pid).filter(QRegularExpression("^XSCREENSAVER_WINDOW="));
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].section('=', 1).toULong(nullptr, 16), pane.toULong())
        << named[0].toStdString();

    // The player's window fills the pane, and the pane shows the saver's picture.
    const QRect paneRect = ScreenRectOf(pane.toULong());
    ASSERT_TRUE(GetsChild(pane.toULong(), QRect(QPoint(0, 0), paneRect.size())))
        << paneRect.width() << "x" << paneRect.height();
    const QRect seen = paneRect & QRect(0, 0, kScreenWidth, kScreenHeight);
    ASSERT_GT(seen.width(), 20);
    ASSERT_GT(seen.height(), 20);
    const QPoint points[] = {seen.topLeft() + QPoint(2, 2), seen.center(),
                             seen.bottomRight() - QPoint(2, 2)};
    QImage shot;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            return std::all_of(std::begin(points), std::end(points),
                               [&](QPoint p) { return SameColor(shot.pixelColor(p), colour); });
        },
        4000))
        << "the pane's centre shows " << shot.pixelColor(seen.center()).name().toStdString();

    // Closed from its title bar (out of sight on this small screen): the program ends
    // its preview too.
    const QStringList windows = VisibleWindowsOfClass("xscreensaver-settings");
    ASSERT_EQ(windows.size(), 1) << windows.join(' ').toStdString();
    AskToClose(windows[0].toULong());
    // A sanitizer's own teardown at the exit takes seconds.
    EXPECT_TRUE(test::WaitUntil([&] { return !PreviewPlayer(home.Saver()); },
                                test::kUnderSanitizer ? 3000 : 1500))
        << "the preview outlives its host";
    ASSERT_TRUE(settings.waitForFinished(3000 * test::WaitScale()));
    // Everything the program and its preview wrote: only the program's own notes.
    const QStringList lines =
        QString::fromLocal8Bit(settings.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression("^xscreensaver-settings: ")), lines)
        << lines.join('\n').toStdString();
}

}  // namespace
}  // namespace ss::e2e
