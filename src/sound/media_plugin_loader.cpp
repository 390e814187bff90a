#include "sound/media_plugin_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>

#include <algorithm>
#include <future>
#include <optional>

#include "platform/start_trace.h"
#include "platform/warn.h"
#include "sound/media_plugin.h"

namespace ss {
namespace {

// The plugin file found and its libraries mapped, or why not.
struct Mapped {
    QString file;
    QString problem;
};

QStringList WithoutEmpty(QStringList folders) {
    folders.removeAll(QString());
    return folders;
}

struct ProcessPlugin {
    QStringList folders = WithoutEmpty({qEnvironmentVariable("SSPLAYER_PLUGIN_DIR"),
                                        QStringLiteral(SSPLAYER_PLUGIN_INSTALL_DIR),
                                        QStringLiteral(SSPLAYER_PLUGIN_BUILD_DIR)});
    std::future<Mapped> mapping;
    std::optional<MediaPlugin*> plugin;  // set once loaded or failed
};

ProcessPlugin& Process() {
    static ProcessPlugin process;
    return process;
}

// Runs on the worker: the dynamic linking, the plugin's cost.
Mapped MapLibraries(const QStringList& folders) {
    const QString name = QString::fromLatin1(MediaPluginFileName);
    const auto found = std::find_if(folders.begin(), folders.end(), [&name](const QString& folder) {
        return QFileInfo(QDir(folder).filePath(name)).isFile();
    });
    if (found == folders.end())
        return {{}, QStringLiteral("missing its plugin %1 (looked in %2; set SSPLAYER_PLUGIN_DIR "
                                   "or install the player)")
                        .arg(name, folders.join(QStringLiteral(", ")))};
    Mapped mapped{QDir(*found).filePath(name), {}};
    // The plugin object itself is made on the user-interface thread; the library stays
    // mapped after this handle goes.
    QLibrary library(mapped.file);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) mapped.problem = QStringLiteral("its plugin does not load: ") + library.errorString();
    return mapped;
}

MediaPlugin* LoadedPlugin() {
    ProcessPlugin& process = Process();
    if (process.plugin) return *process.plugin;
    PreloadMediaPlugin();
    Mapped mapped = process.mapping.get();
    MediaPlugin* plugin = nullptr;
    if (mapped.problem.isEmpty()) {
        QPluginLoader loader(mapped.file);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader.instance();
        plugin = qobject_cast<MediaPlugin*>(instance);
        if (!instance)
            mapped.problem = QStringLiteral("its plugin does not load: ") + loader.errorString();
        else if (!plugin)
            mapped.problem = QStringLiteral("%1 is no media plugin").arg(mapped.file);
    }
    if (!plugin)
        Warn("the media player cannot start: %s; no sound or video plays",
             qPrintable(mapped.problem));
    MarkStartStage("media");
    process.plugin = plugin;
    return plugin;
}

}  // namespace

const char* const MediaPluginFileName = SSPLAYER_MEDIA_PLUGIN_FILE;

void SetMediaPluginFolders(QStringList folders) {
    Process().folders = WithoutEmpty(std::move(folders));
}

void PreloadMediaPlugin() {
    ProcessPlugin& process = Process();
    if (process.plugin || process.mapping.valid()) return;
    process.mapping = std::async(std::launch::async, MapLibraries, process.folders);
}

std::unique_ptr<MediaPlayer> CreateMediaPlayer(MediaKind kind) {
    MediaPlugin* plugin = LoadedPlugin();
    return plugin ? plugin->CreatePlayer(kind) : nullptr;
}

}  // namespace ss
