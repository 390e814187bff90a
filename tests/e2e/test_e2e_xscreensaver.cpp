// A saver added to xscreensaver as sspack prints it, run by the real daemon: the
// player starts on the saver's own file, whatever characters its path holds.
#include <gtest/gtest.h>

#include "player_run.h"
#include "support/qt_test_support.h"
#include "xscreensaver_home.h"

namespace ss::e2e {
namespace {

TEST(E2eXscreensaver, TheDaemonPlaysTheSaverOnTheLineSspackPrints) {
    XscreensaverHome home;
    if (const QString reason = home.User().CannotRunPlayer(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ASSERT_NO_FATAL_FAILURE(home.Write(ContentsOf(TestShow{})));
    ASSERT_TRUE(home.StartDaemon()) << home.DaemonOutput().toStdString();
    EXPECT_TRUE(home.Tell("-activate")) << home.DaemonOutput().toStdString();

    // xscreensaver writes the option with two dashes; the player takes both.
    const QStringList expected{SSPLAYER_BIN, "--package", home.Saver(), "--root"};
    QList<PlayerProcess> players;
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            players = RunningPlayers();
            return std::any_of(players.begin(), players.end(),
                               [&](const PlayerProcess& p) { return p.arguments == expected; });
        },
        10000))
        << home.DaemonOutput().toStdString() << "players: " << [&] {
               QStringList lines;
               for (const PlayerProcess& player : players)
                   lines << player.arguments.join(QLatin1Char('|'));
               return lines.join(QLatin1Char('\n')).toStdString();
           }();
}

}  // namespace
}  // namespace ss::e2e
