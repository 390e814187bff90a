/*
 * Loads a plugin in two steps: a worker finds the file and maps its libraries, then the calling
 * thread makes the plugin object and keeps it in a process-wide record. A preload runs only the
 * first step; creating a player starts it if need be, waits for it and does the second. The record
 * has no lock, so the functions that use it must be called on one thread.
 */
#include "sound/media_plugin_loader.h"

#include <QLibrary>
#include <QPluginLoader>

#include <future>
#include <optional>
#include <utility>

#include "platform/start_trace.h"
#include "platform/warn.h"
#include "plugins/plugin_search.h"
#include "sound/fallback_sound_player.h"
#include "sound/media_plugin.h"

namespace ss {
namespace {

enum class PluginFile { SoundFiles, Mpv };

// Untouched, Mapping is invalid and Plugin empty; Mapping is valid from the start of the worker
// until its result is taken; after that Plugin is set, to null if loading failed.
struct ProcessPlugin {
    const char* FileName;
    // The plugin file found and its libraries mapped, or why not.
    std::future<FoundPlugin> Mapping;
    std::optional<MediaPlugin*> Plugin;  // set once loaded or failed
};

struct ProcessPlugins {
    QStringList Folders = PluginFolders({});
    ProcessPlugin SoundFiles{SSPLAYER_SOUND_PLUGIN_FILE, {}, {}};
    ProcessPlugin Mpv{SSPLAYER_MEDIA_PLUGIN_FILE, {}, {}};

    ProcessPlugin& operator[](PluginFile file) {
        return file == PluginFile::Mpv ? Mpv : SoundFiles;
    }
};

ProcessPlugins& Process() {
    static ProcessPlugins process;
    return process;
}

PluginFile FirstPluginFor(MediaKind kind) {
    return kind == MediaKind::Sound ? PluginFile::SoundFiles : PluginFile::Mpv;
}

// Runs on the worker: the dynamic linking, the plugin's cost.
FoundPlugin MapLibraries(const QString& fileName, const QStringList& folders) {
    FoundPlugin mapped = FindPlugin(fileName, folders);
    if (!mapped.Problem.isEmpty()) return mapped;
    // The plugin object itself is made on the user-interface thread; the library stays
    // mapped after this handle goes.
    QLibrary library(mapped.File);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load())
        mapped.Problem = QStringLiteral("its plugin does not load: ") + library.errorString();
    return mapped;
}

void Preload(PluginFile file) {
    ProcessPlugins& process = Process();
    ProcessPlugin& plugin = process[file];
    if (plugin.Plugin || plugin.Mapping.valid()) return;
    // std::async copies the folders, so a later SetMediaPluginFolders neither disturbs the worker
    // nor changes where this plugin is looked for.
    plugin.Mapping = std::async(std::launch::async, MapLibraries,
                                QString::fromLatin1(plugin.FileName), process.Folders);
}

MediaPlugin* LoadedPlugin(PluginFile file) {
    ProcessPlugin& process = Process()[file];
    if (process.Plugin) return *process.Plugin;
    Preload(file);
    // Waits for the worker. The result can be taken just once, which is why the outcome is stored
    // in Plugin below.
    FoundPlugin mapped = process.Mapping.get();
    MediaPlugin* plugin = nullptr;
    if (mapped.Problem.isEmpty()) {
        QPluginLoader loader(mapped.File);
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader.instance();
        // A null instance casts to null, so the tests below tell a failed load from an object of
        // another type.
        plugin = qobject_cast<MediaPlugin*>(instance);
        if (!instance)
            mapped.Problem = QStringLiteral("its plugin does not load: ") + loader.errorString();
        else if (!plugin)
            mapped.Problem = QStringLiteral("%1 is no media plugin").arg(mapped.File);
    }
    if (!plugin) {
        Warn(file == PluginFile::Mpv ? "the media player cannot start: %s; no sound or video plays"
                                     : "the sound file player cannot start: %s; sound plays "
                                       "through the media player",
             qPrintable(mapped.Problem));
    }
    MarkStartStage("media");
    // A failure is stored as well: later calls return null without another search or warning.
    process.Plugin = plugin;
    return plugin;
}

std::unique_ptr<MediaPlayer> CreatePlayer(PluginFile file, MediaKind kind) {
    MediaPlugin* plugin = LoadedPlugin(file);
    return plugin ? plugin->CreatePlayer(kind) : nullptr;
}

}  // namespace

void SetMediaPluginFolders(QStringList folders) { Process().Folders = std::move(folders); }

void PreloadMediaPlugin(MediaKind kind) { Preload(FirstPluginFor(kind)); }

std::unique_ptr<MediaPlayer> CreateMediaPlayer(MediaKind kind) {
    if (kind == MediaKind::Video) return CreatePlayer(PluginFile::Mpv, kind);
    // The one rule for sound: the light player where it can, mpv for the rest.
    std::unique_ptr<MediaPlayer> light = CreatePlayer(PluginFile::SoundFiles, kind);
    if (!light) return CreatePlayer(PluginFile::Mpv, kind);
    // The lambda runs at the first file the light player cannot open, so sound alone does not load
    // mpv before then.
    return std::make_unique<FallbackSoundPlayer>(
        std::move(light), [] { return CreatePlayer(PluginFile::Mpv, MediaKind::Sound); });
}

}  // namespace ss
