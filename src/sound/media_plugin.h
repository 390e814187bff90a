// The media plugin's interface. The players on libmpv and FluidSynth live in a plugin
// because those libraries bring a few hundred more with them, which cost every process
// that maps them tens of milliseconds and megabytes from its start: only what plays
// sound or video loads it (see media_plugin_loader.h).
#pragma once

#include <QtPlugin>

#include <memory>

#include "sound/media_player.h"

namespace ss {

class MediaPlugin {
public:
    virtual ~MediaPlugin() = default;

    // A new player, on the user-interface thread, whose events it reads there.
    virtual std::unique_ptr<MediaPlayer> CreatePlayer(MediaKind kind) = 0;
};

}  // namespace ss

#define SS_MEDIA_PLUGIN_IID "org.ssplayer.MediaPlugin/1"
Q_DECLARE_INTERFACE(ss::MediaPlugin, SS_MEDIA_PLUGIN_IID)
