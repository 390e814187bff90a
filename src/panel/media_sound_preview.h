// The playlist editor's Sound Preview on a media player of the sound subsystem.
#pragma once

#include "panel/sound_preview.h"
#include "sound/media_player.h"

namespace ss {

class MediaSoundPreview final : public SoundPreview {
public:
    explicit MediaSoundPreview(MediaPlayer& player) : player_(player) {}

    void Play(const QString& path) override;
    void Stop() override { player_.Stop(); }

private:
    MediaPlayer& player_;
};

}  // namespace ss
