// The media plugins of this process, each loaded at most once and kept: ahead of need
// on a worker thread (PreloadMediaPlugin), else when its first player is made. Both are
// called on the user-interface thread.
//
// Two plugins: the light one plays sound files (libsndfile, libpulse, FluidSynth), the
// one on libmpv plays videos, and the sound files the light one cannot (a format it
// does not decode, a machine without a sound server); it loads only then.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "sound/media_player.h"

namespace ss {

// Where the plugins are looked for, in order, set by main() before anything plays; until
// then PluginFolders without the program's own folder.
void SetMediaPluginFolders(QStringList folders);

// Starts loading the libraries of the plugin that plays `kind` first on a worker thread,
// unless that has begun; returns at once.
void PreloadMediaPlugin(MediaKind kind);

// A new player for `kind`, waiting for a preload under way. Nothing when no plugin that
// plays it can be loaded: the first time, one line on stderr says why.
std::unique_ptr<MediaPlayer> CreateMediaPlayer(MediaKind kind);

}  // namespace ss
