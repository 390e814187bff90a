/*
 * Locates a plugin file: PluginFolders builds the ordered list and FindPlugin takes the first
 * folder that holds a file of that name, so an earlier folder wins over a later one.
 */
#include "plugins/plugin_search.h"

#include <QDir>
#include <QFileInfo>

#include "plugins/installed_player.h"

namespace ss {

QStringList PluginFolders(const QString& executable) {
    const QString besideBin = QStringLiteral("../" SSPLAYER_PLUGIN_SUBDIR);
    // For /opt/p/bin/ssplayer this is the plugin subfolder of /opt/p; links in the path are not
    // resolved.
    const QString besideProgram =
        executable.isEmpty() ? QString()
                             : QDir::cleanPath(QFileInfo(executable).dir().filePath(besideBin));
    return PlayerFileFolders(qEnvironmentVariable("SSPLAYER_PLUGIN_DIR"), besideProgram, besideBin,
                             QStringLiteral(SSPLAYER_PLUGIN_INSTALL_DIR),
                             QStringLiteral(SSPLAYER_PLUGIN_BUILD_DIR));
}

FoundPlugin FindPlugin(const QString& fileName, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(fileName);
        if (QFileInfo(file).isFile()) return {file, {}};
    }
    // Both values go in with one arg call, so a %1 in a folder's name stays plain text.
    return {{},
            QStringLiteral("missing its plugin %1 (looked in %2; set SSPLAYER_PLUGIN_DIR or "
                           "install the player)")
                .arg(fileName, folders.join(QStringLiteral(", ")))};
}

}  // namespace ss
