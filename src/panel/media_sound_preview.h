// The playlist editor's Sound Preview on a media player of the sound subsystem, made
// when the first file is previewed: a panel that previews nothing never loads the
// media stack.
#pragma once

#include <functional>
#include <memory>

#include "panel/sound_preview.h"
#include "sound/media_player.h"

namespace ss {

class MediaSoundPreview final : public SoundPreview {
public:
    // Makes the player; nothing when there can be none.
    using PlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

    explicit MediaSoundPreview(PlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

    void Play(const std::string& path) override;
    void Stop() override {
        if (player_) player_->Stop();
    }

private:
    PlayerFactory makePlayer_;
    std::unique_ptr<MediaPlayer> player_;
};

}  // namespace ss
