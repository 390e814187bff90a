#include "panel/media_sound_preview.h"

#include "platform/warn.h"

#include <utility>

namespace ss {

void MediaSoundPreview::Play(const std::string& path) {
    // Without a player the loader has said why; there is nothing to play on.
    if (!player_ && makePlayer_) player_ = std::exchange(makePlayer_, nullptr)();
    if (!player_) return;
    player_->Close();
    // The editor has already told the user about a missing file; anything else that
    // cannot play is a damaged or unknown format.
    if (!player_->Open(path)) {
        Warn("cannot play %s", path.c_str());
        return;
    }
    player_->Play(nullptr);
}

}  // namespace ss
