/*
 * Gives a test a throwaway home in which the real xscreensaver daemon runs one packaged saver. The
 * order of calls matters: the saver and settings file are written first, then the daemon starts
 * with an environment pointing at that home, and after that it takes orders through
 * xscreensaver-command. As root, the daemon's command line is wrapped to run as uid 65534, and the
 * folders that user must own are handed over. Players are found by reading /proc.
 */
#include "xscreensaver_home.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include "support/qt_test_support.h"

namespace ss::e2e {

// A process that ends between the listing and the open is skipped, as are /proc folders without a
// command line.
QList<PlayerProcess> RunningPlayers() {
    QList<PlayerProcess> players;
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        const QString folder = processes.next();
        QFile file(folder + QStringLiteral("/cmdline"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        QStringList words;
        QByteArray text = file.readAll();
        // "a\0b\0" becomes "a\0b", so the split gives two words and no empty third one, which
        // would spoil comparisons with an expected argument list.
        text.chop(1);  // each word ends with a NUL
        for (const QByteArray& word : text.split('\0')) words << QString::fromLocal8Bit(word);
        if (words.size() > 1 && words.front() == QStringLiteral(SSPLAYER_BIN))
            players << PlayerProcess{QFileInfo(folder).fileName().toLongLong(), words};
    }
    return players;
}

DaemonUser::DaemonUser() : isRoot(::geteuid() == 0) {}

// Changes this one path, not what lies below it, and does nothing unless the tests run as root.
void DaemonUser::Own(const QString& path) const {
    if (isRoot) {
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
}

// Callers start front() with mid(1) as its arguments, so `command` must not be empty.
QStringList DaemonUser::Command(const QStringList& command) const {
    if (!isRoot) return command;
    return QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"} + command;
}

// Runs the check as the daemon's user, because root's own access would say nothing about what that
// user can reach.
QString DaemonUser::CannotRunPlayer() const {
    const QStringList reach = Command({"test", "-x", SSPLAYER_BIN});
    if (QProcess::execute(reach.front(), reach.mid(1)) == 0) return {};
    return QStringLiteral(
               "nobody cannot run %1 (a folder on its way is closed to others), and "
               "xscreensaver runs no display modes as root")
        .arg(SSPLAYER_BIN);
}

// Asks first and kills only after five seconds. daemon_ is declared after home_, so it is
// destroyed before the temporary folder is removed.
XscreensaverHome::~XscreensaverHome() {
    if (daemon_.state() == QProcess::NotRunning) return;
    Tell(QStringLiteral("-exit"));
    if (!daemon_.waitForFinished(5000)) daemon_.kill();
}

// The assertions only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE. It works
// once per object: mkdir fails on a runtime folder that already exists.
void XscreensaverHome::Write(const PackageContents& contents) {
    ASSERT_TRUE(home_.isValid());
    user_.Own(home_.path());
    // A quote and a backslash, which the shell and the resource reader both take.
    const QString folder = home_.filePath("my savers");
    ASSERT_TRUE(QDir().mkpath(folder));
    saver_ = folder + "/it's a\\b.scr";
    ss::WritePackage(contents, saver_.toStdString());
    const QString runtime = home_.filePath("runtime");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    user_.Own(runtime);

    QProcess sspack;
    sspack.start(SSPACK_BIN,
                 {"xscreensaver", saver_, "--dir", home_.path(), "--player", SSPLAYER_BIN});
    ASSERT_TRUE(sspack.waitForFinished(10000));
    ASSERT_EQ(sspack.exitCode(), 0) << sspack.readAllStandardError().toStdString();
    QFile settings(home_.filePath(".xscreensaver"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // "selected: 0" is the first entry of the list, here the only one. The backslash before the
    // line break continues the resource, so the line from sspack becomes its value.
    settings.write(
        "mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
        "fade: False\nunfade: False\nprograms: \\\n" +
        sspack.readAllStandardOutput() + "\n");
}

QProcessEnvironment XscreensaverHome::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("XDG_RUNTIME_DIR", home_.filePath("runtime"));
    env.insert("SSPLAYER_CONFIG_DIR", home_.filePath("config"));
    env.insert("SSPLAYER_AUDIO", "null");
    return env;
}

// Returns without waiting for the process itself: a daemon that never comes up shows as a false
// result once the polling gives up.
bool XscreensaverHome::StartDaemon() {
    daemon_.setProcessEnvironment(Environment());
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList command = user_.Command({"xscreensaver", "-no-splash", "-verbose"});
    daemon_.start(command.front(), command.mid(1));
    // The daemon answers once it has set up.
    return test::WaitUntil([] { return Tell(QStringLiteral("-version")); }, 10000);
}

// Blocks for up to five seconds. It runs in the test's own environment, not the one from
// Environment().
bool XscreensaverHome::Tell(const QString& order) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.setStandardOutputFile(QProcess::nullDevice());
    command.start(QStringLiteral("xscreensaver-command"), {order});
    return command.waitForFinished(5000) && command.exitCode() == 0;
}

// readAll() empties the process's buffer, so the text is gathered in a member and repeated calls
// still return the earlier part.
QString XscreensaverHome::DaemonOutput() {
    daemonOutput_ += QString::fromLocal8Bit(daemon_.readAll());
    return daemonOutput_;
}

}  // namespace ss::e2e
