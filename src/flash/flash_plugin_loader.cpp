/*
 * Loads the Flash plugin at most once per loader and keeps the reason when that fails.
 * PrepareFlashHost must come first: it fills the process-wide loader and has the plugin prepare
 * the process. PreparedFlashHost then asks the same loader, which answers from memory.
 */
#include "flash/flash_plugin_loader.h"

#include "flash/flash_player.h"
#include "plugins/plugin_search.h"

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

FlashPlugin* FlashPluginLoader::Load() {
    // The flag is set before the outcome is known, so a failed first attempt is final too: later
    // calls return null and problem_ keeps its reason.
    if (std::exchange(tried_, true)) return plugin_;
    const FoundPlugin found = FindPlugin(QString::fromLatin1(FlashPluginFileName), folders_);
    if (!found.Problem.isEmpty()) {
        problem_ = CannotStart + found.Problem;
        return nullptr;
    }
    QPluginLoader loader(found.File);
    // The web engine cannot be unloaded once started.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* instance = loader.instance();
    // A null instance casts to null as well, so the tests below look at `instance` first to tell
    // the two failures apart.
    plugin_ = qobject_cast<FlashPlugin*>(instance);
    if (!instance)
        problem_ =
            CannotStart + QStringLiteral("its plugin does not load: ") + loader.errorString();
    else if (!plugin_)
        problem_ = CannotStart + QStringLiteral("%1 is no Flash host plugin").arg(found.File);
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
    // A plugin that loaded may still name something missing; its pointer is then held back.
    problem = plugin ? plugin->Problem() : loader->Problem();
    return problem.isEmpty() ? plugin : nullptr;
}

}  // namespace ss
