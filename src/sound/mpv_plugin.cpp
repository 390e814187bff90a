// The entry of the media plugin: the players on libmpv (and FluidSynth for MIDI).
#include "sound/media_plugin.h"
#include "sound/mpv_player.h"

#include <QObject>

namespace ss {

class MpvPlugin final : public QObject, public MediaPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SS_MEDIA_PLUGIN_IID)
    Q_INTERFACES(ss::MediaPlugin)
public:
    std::unique_ptr<MediaPlayer> CreatePlayer(MediaKind kind) override {
        return std::make_unique<MpvPlayer>(kind);
    }
};

}  // namespace ss

#include "mpv_plugin.moc"
