// The entry of the sound plugin: the player of sound files on libsndfile, libpulse and
// FluidSynth, without libmpv.
#include "sound/media_plugin.h"
#include "sound/sound_file_player.h"

#include <QObject>

namespace ss {

class SoundFilePlugin final : public QObject, public MediaPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID SS_MEDIA_PLUGIN_IID)
    Q_INTERFACES(ss::MediaPlugin)
public:
    std::unique_ptr<MediaPlayer> CreatePlayer(MediaKind kind) override {
        if (kind != MediaKind::Sound) return nullptr;
        return std::make_unique<SoundFilePlayer>();
    }
};

}  // namespace ss

#include "sound_file_plugin.moc"
