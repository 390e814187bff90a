// A user's home with a saver added to xscreensaver as sspack prints it, and the
// real xscreensaver daemon running there, for the tests of xscreensaver's programs.
#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "sspack/package_writer.h"

namespace ss::e2e {

// A running player: its process id and arguments.
struct PlayerProcess {
    qint64 pid = 0;
    QStringList arguments;
};

// Every running player, by /proc.
QList<PlayerProcess> RunningPlayers();

// xscreensaver runs no display modes as root: there it runs as nobody, in a home of
// nobody's own.
struct DaemonUser {
    DaemonUser();
    void Own(const QString& path) const;
    QStringList Command(const QStringList& command) const;
    // Why that user cannot run the player, or "" when it can.
    QString CannotRunPlayer() const;
    bool isRoot;
};

class XscreensaverHome {
public:
    XscreensaverHome() = default;
    // Stops the daemon when it runs.
    ~XscreensaverHome();
    XscreensaverHome(const XscreensaverHome&) = delete;
    XscreensaverHome& operator=(const XscreensaverHome&) = delete;

    // Writes `contents` as the saver, whose path holds a quote and a backslash, and
    // ~/.xscreensaver with only that saver, selected, listed as sspack prints it.
    // Fails the test fatally when that cannot be done.
    void Write(const PackageContents& contents);
    // Starts the daemon; true once it answers.
    bool StartDaemon();
    // Runs xscreensaver-command with `order`; true when the daemon took it.
    static bool Tell(const QString& order);

    QString Saver() const { return saver_; }
    const DaemonUser& User() const { return user_; }
    // The session's environment with HOME and the player's folders here.
    QProcessEnvironment Environment() const;
    // Everything the daemon wrote so far.
    QString DaemonOutput();

private:
    DaemonUser user_;
    QTemporaryDir home_;
    QString saver_;
    QProcess daemon_;
    QString daemonOutput_;
};

}  // namespace ss::e2e
