// The media plugin of this process, loaded at most once and kept: ahead of need on a
// worker thread (PreloadMediaPlugin), else when the first player is made. Both are
// called on the user-interface thread.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "sound/media_player.h"

namespace ss {

// The plugin's file name inside each of its folders.
extern const char* const MediaPluginFileName;

// Where the plugin is looked for, in order, set by main() before anything plays; until
// then PluginFolders without the program's own folder.
void SetMediaPluginFolders(QStringList folders);

// Starts loading the plugin's libraries on a worker thread, unless that has begun;
// returns at once.
void PreloadMediaPlugin();

// A new player from the plugin, waiting for a preload under way. Nothing when the plugin
// cannot be loaded: the first time, one line on stderr says why.
std::unique_ptr<MediaPlayer> CreateMediaPlayer(MediaKind kind);

}  // namespace ss
