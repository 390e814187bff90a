#include "flash/flash_plugin_loader.h"

#include "flash/flash_player.h"
#include "flash/installed_player.h"

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <optional>
#include <utility>

namespace ss {

namespace {

const QString CannotStart = QStringLiteral("the Flash host cannot start: ");

std::optional<FlashPluginLoader>& ProcessLoader() {
    static std::optional<FlashPluginLoader> loader;
    return loader;
}

}  // namespace

const char* const FlashPluginFileName = SSPLAYER_FLASH_PLUGIN_FILE;

QStringList FlashPluginFolders(const QString& executable) {
    const QString besideBin = QStringLiteral("../" SSPLAYER_PLUGIN_SUBDIR);
    const QString besideProgram =
        executable.isEmpty() ? QString()
                             : QDir::cleanPath(QFileInfo(executable).dir().filePath(besideBin));
    return PlayerFileFolders(qEnvironmentVariable("SSPLAYER_PLUGIN_DIR"), besideProgram, besideBin,
                             QStringLiteral(SSPLAYER_PLUGIN_INSTALL_DIR),
                             QStringLiteral(SSPLAYER_PLUGIN_BUILD_DIR));
}

FlashPlugin* FlashPluginLoader::Load() {
    if (std::exchange(tried_, true)) return plugin_;
    const QString name = QString::fromLatin1(FlashPluginFileName);
    QString file;
    for (const QString& folder : std::as_const(folders_)) {
        if (QFileInfo(QDir(folder).filePath(name)).isFile()) {
            file = QDir(folder).filePath(name);
            break;
        }
    }
    if (file.isEmpty()) {
        problem_ = CannotStart + QStringLiteral(
                                     "missing its plugin %1 (looked in %2; set "
                                     "SSPLAYER_PLUGIN_DIR or install the player)")
                                     .arg(name, folders_.join(QStringLiteral(", ")));
        return nullptr;
    }
    QPluginLoader loader(file);
    // The web engine cannot be unloaded once started.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* instance = loader.instance();
    plugin_ = qobject_cast<FlashPlugin*>(instance);
    if (!instance)
        problem_ =
            CannotStart + QStringLiteral("its plugin does not load: ") + loader.errorString();
    else if (!plugin_)
        problem_ = CannotStart + QStringLiteral("%1 is no Flash host plugin").arg(file);
    return plugin_;
}

void PrepareFlashHost(const QStringList& pluginFolders) {
    std::optional<FlashPluginLoader>& loader = ProcessLoader();
    loader.emplace(pluginFolders);
    if (FlashPlugin* plugin = loader->Load()) plugin->PrepareProcess();
}

FlashPlugin* PreparedFlashHost(QString& problem) {
    std::optional<FlashPluginLoader>& loader = ProcessLoader();
    if (!loader) {
        problem = CannotStart + QStringLiteral("its plugin was not loaded at program start");
        return nullptr;
    }
    FlashPlugin* plugin = loader->Load();
    problem = plugin ? plugin->Problem() : loader->Problem();
    return problem.isEmpty() ? plugin : nullptr;
}

}  // namespace ss
