/*
 * Resolves a path against the real folder of the installed player, following links, without
 * checking that the result exists.
 */
#include "flash/installed_player.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ss {

QString BesideInstalledPlayer(const QString& relative) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ssplayer"));
    if (program.isEmpty()) return {};
    return QDir::cleanPath(QFileInfo(program).canonicalPath() + QLatin1Char('/') + relative);
}

}  // namespace ss
