/*
 * Lists the folders where files that come with the player may lie, one of them found through the
 * copy on PATH.
 */
#include "plugins/installed_player.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ss {

QString BesideInstalledPlayer(const QString& relative) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ssplayer"));
    if (program.isEmpty()) return {};
    return QDir::cleanPath(QFileInfo(program).canonicalPath() + QLatin1Char('/') + relative);
}

QStringList PlayerFileFolders(const QString& chosen, const QString& besideProgram,
                              const QString& relative, const QString& installed,
                              const QString& built) {
    QStringList folders{chosen, besideProgram, BesideInstalledPlayer(relative), installed, built};
    // A null QString equals an empty one, so unset places and a failed PATH lookup are both
    // dropped here.
    folders.removeAll(QString());
    folders.removeDuplicates();
    return folders;
}

}  // namespace ss
