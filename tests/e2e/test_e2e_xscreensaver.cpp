// A saver added to xscreensaver as sspack prints it, run by the real daemon: the
// player starts on the saver's own file, whatever characters its path holds.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "player_run.h"
#include "support/qt_test_support.h"

namespace ss::e2e {
namespace {

// The arguments of every running player, by /proc.
QList<QStringList> PlayerCommandLines() {
    QList<QStringList> lines;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        QFile file(processes.next() + QStringLiteral("/cmdline"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QStringList words;
        QByteArray text = file.readAll();
        text.chop(1);  // each word ends with a NUL
        for (const QByteArray& word : text.split('\0')) words << QString::fromLocal8Bit(word);
        if (words.size() > 1 && words.front() == QStringLiteral(SSPLAYER_BIN)) lines << words;
    }
    return lines;
}

// xscreensaver runs no display modes as root: there it runs as nobody, in a home of
// nobody's own.
struct DaemonUser {
    DaemonUser() : isRoot(::geteuid() == 0) {}
    void Own(const QString& path) const {
        if (isRoot) {
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
    }
    QStringList Command(const QStringList& command) const {
        if (!isRoot) return command;
        return QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} + command;
    }
    bool isRoot;
};

TEST(E2eXscreensaver, TheDaemonPlaysTheSaverOnTheLineSspackPrints) {
    const DaemonUser user;
    const QStringList reach = user.Command({"test", "-x", SSPLAYER_BIN});
    if (QProcess::execute(reach.front(), reach.mid(1)) != 0)
        GTEST_SKIP() << "nobody cannot run " << SSPLAYER_BIN
                     << " (a folder on its way is closed to others), and the daemon runs no "
                        "display modes as root";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    user.Own(home.path());
    // A quote and a backslash, which the shell and the resource reader both take.
    const QString folder = home.filePath("my savers");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString saver = folder + "/it's a\\b.scr";
    ss::WritePackage(ContentsOf(TestShow{}), saver.toStdString());
    const QString runtime = home.filePath("runtime");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    user.Own(runtime);

    QProcess sspack;
    sspack.start(SSPACK_BIN,
                 {"xscreensaver", saver, "--dir", home.path(), "--player", SSPLAYER_BIN});
    ASSERT_TRUE(sspack.waitForFinished(10000));
    ASSERT_EQ(sspack.exitCode(), 0) << sspack.readAllStandardError().toStdString();
    QFile settings(home.filePath(".xscreensaver"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
        "fade: False\nunfade: False\nprograms: \\\n" +
        sspack.readAllStandardOutput() + "\n");
    settings.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("SSPLAYER_CONFIG_DIR", home.filePath("config"));
    env.insert("SSPLAYER_AUDIO", "null");
    QProcess daemon;
    daemon.setProcessEnvironment(env);
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList command = user.Command({"xscreensaver", "-no-splash", "-verbose"});
    daemon.start(command.front(), command.mid(1));
    const auto tell = [&](const QString& order) {
        return QProcess::execute("xscreensaver-command", {order}) == 0;
    };
    // The daemon answers once it has set up.
    EXPECT_TRUE(test::WaitUntil([&] { return tell("-activate"); }, 10000))
        << daemon.readAll().toStdString();

    // xscreensaver writes the option with two dashes; the player takes both.
    const QStringList expected{SSPLAYER_BIN, "--package", saver, "--root"};
    QList<QStringList> players;
    EXPECT_TRUE(
        test::WaitUntil([&] { return (players = PlayerCommandLines()).contains(expected); }, 10000))
        << daemon.readAll().toStdString() << "players: " << [&] {
               QStringList lines;
               for (const QStringList& words : players) lines << words.join(QLatin1Char('|'));
               return lines.join(QLatin1Char('\n')).toStdString();
           }();
    tell("-exit");
    if (!daemon.waitForFinished(5000)) daemon.kill();
}

}  // namespace
}  // namespace ss::e2e
