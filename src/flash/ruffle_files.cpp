/*
 * Finds the folder that holds ruffle.js and tells in one line why the Flash host could not start.
 * RuffleFolderCandidates gathers the places to look, FindRuffleFolder takes the first that passes
 * HoldsRuffle, and FlashHostProblem adds a check of the web engine's helper program. Nothing is
 * cached, so each call looks at the environment and the disk again.
 */
#include "flash/ruffle_files.h"

#include "plugins/installed_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

namespace ss {

namespace {

bool HoldsRuffle(const QString& folder) {
    // An empty folder name must fail here: QDir would take it for the current directory and accept
    // a stray ruffle.js there.
    return !folder.isEmpty() &&
           QFileInfo(QDir(folder).filePath(QStringLiteral("ruffle.js"))).isFile();
}

QString WebEngineProcessPath() {
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
        .filePath(QStringLiteral("QtWebEngineProcess"));
}

}  // namespace

QStringList RuffleFolderCandidates() {
    const QString besideBin = QStringLiteral("../share/ssplayer/ruffle");
    // applicationDirPath() needs the application object; before one exists this candidate stays
    // empty.
    const QString besideProgram =
        QCoreApplication::instance()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(besideBin)
            : QString();
    return PlayerFileFolders(qEnvironmentVariable("SSPLAYER_RUFFLE_DIR"), besideProgram, besideBin,
                             QStringLiteral(SSPLAYER_RUFFLE_INSTALL_DIR),
                             QStringLiteral(SSPLAYER_RUFFLE_BUILD_DIR));
}

QString FindRuffleFolder(const QStringList& candidates) {
    // The order of the list is the priority; canonicalPath() resolves links and the ".." of the
    // "../share" candidates.
    for (const QString& folder : candidates)
        if (HoldsRuffle(folder)) return QDir(folder).canonicalPath();
    return {};
}

QString FlashHostProblem(const QStringList& ruffleCandidates) {
    QStringList missing;
    const QString process = WebEngineProcessPath();
    if (!QFileInfo(process).isExecutable())
        missing << QStringLiteral("the web engine's helper %1").arg(process);
    if (FindRuffleFolder(ruffleCandidates).isEmpty()) {
        missing << QStringLiteral(
                       "Ruffle's ruffle.js (looked in %1; set SSPLAYER_RUFFLE_DIR or run "
                       "scripts/setup-deps)")
                       .arg(ruffleCandidates.join(QStringLiteral(", ")));
    }
    if (missing.isEmpty()) return {};
    return QStringLiteral("the Flash host cannot start: missing %1")
        .arg(missing.join(QStringLiteral(" and ")));
}

}  // namespace ss
