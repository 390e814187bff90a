#include "sound/media_plugin_loader.h"

#include <QLibrary>
#include <QPluginLoader>

#include <future>
#include <optional>
#include <utility>

#include "platform/start_trace.h"
#include "platform/warn.h"
#include "plugins/plugin_search.h"
#include "sound/media_plugin.h"

namespace ss {
namespace {

struct ProcessPlugin {
    QStringList Folders = PluginFolders({});
    // The plugin file found and its libraries mapped, or why not.
    std::future<FoundPlugin> Mapping;
    std::optional<MediaPlugin*> Plugin;  // set once loaded or failed
};

ProcessPlugin& Process() {
    static ProcessPlugin process;
    return process;
}

// Runs on the worker: the dynamic linking, the plugin's cost.
FoundPlugin MapLibraries(const QStringList& folders) {
    FoundPlugin mapped = FindPlugin(QString::fromLatin1(MediaPluginFileName), folders);
    if (!mapped.Problem.isEmpty()) return mapped;
    // The plugin object itself is made on the user-interface thread; the library stays
    // mapped after this handle goes.
    QLibrary library(mapped.File);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        mapped.Problem = QStringLiteral("its plugin does not load: ") + library.errorString();
    return mapped;
}

MediaPlugin* LoadedPlugin() {
    ProcessPlugin& process = Process();
    if (process.Plugin) return *process.Plugin;
    PreloadMediaPlugin();
    FoundPlugin mapped = process.Mapping.get();
    MediaPlugin* plugin = nullptr;
    if (mapped.Problem.isEmpty()) {
        QPluginLoader loader(mapped.File);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader.instance();
        plugin = qobject_cast<MediaPlugin*>(instance);
        if (!instance)
            mapped.Problem = QStringLiteral("its plugin does not load: ") + loader.errorString();
        else if (!plugin)
            mapped.Problem = QStringLiteral("%1 is no media plugin").arg(mapped.File);
    }
    if (!plugin)
        Warn("the media player cannot start: %s; no sound or video plays",
             qPrintable(mapped.Problem));
    MarkStartStage("media");
    process.Plugin = plugin;
    return plugin;
}

}  // namespace

const char* const MediaPluginFileName = SSPLAYER_MEDIA_PLUGIN_FILE;

void SetMediaPluginFolders(QStringList folders) { Process().Folders = std::move(folders); }

void PreloadMediaPlugin() {
    ProcessPlugin& process = Process();
    if (process.Plugin || process.Mapping.valid()) return;
    process.Mapping = std::async(std::launch::async, MapLibraries, process.Folders);
}

std::unique_ptr<MediaPlayer> CreateMediaPlayer(MediaKind kind) {
    MediaPlugin* plugin = LoadedPlugin();
    return plugin ? plugin->CreatePlayer(kind) : nullptr;
}

}  // namespace ss
