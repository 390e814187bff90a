// Where the player's plugins are found: one folder rule and one search for every
// plugin, and one message when a plugin is missing.
#pragma once

#include <QString>
#include <QStringList>

namespace ss {

// Where the plugins are looked for, in order: $SSPLAYER_PLUGIN_DIR; the plugin
// folder beside the folder of `executable` (none when it is empty); then, as a
// saver is a copy of the player that can live anywhere, beside the player on PATH
// and in the folder the player installs them in; the build tree.
QStringList PluginFolders(const QString& executable);

// The plugin file a search found, or why none was.
struct FoundPlugin {
    // The file in the first folder that holds one; empty when none does.
    QString File;
    // Empty when found; else one line naming the file and every folder searched.
    QString Problem;
};

// Looks for `fileName` in each of `folders`, in order.
FoundPlugin FindPlugin(const QString& fileName, const QStringList& folders);

}  // namespace ss
