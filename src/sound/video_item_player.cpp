#include "sound/video_item_player.h"

#include "platform/warn.h"
#include "sound/media_files.h"

namespace ss {

VideoItemPlayer::VideoItemPlayer(MediaPlayer& player) : player_(player) {}

std::optional<QSize> VideoItemPlayer::Open(const std::string& path, bool muteSound,
                                           bool stretched) {
    player_.CancelEndNotification();
    player_.Close();
    // A window that is hidden or about to be resized while the video opens keeps the
    // picture from showing, so the window is given only once it has been placed.
    player_.ShowIn(0);
    if (!player_.Open(path)) {
        Warn("cannot play the video %s", path.c_str());
        player_.Close();
        RemoveFile(path);
        return std::nullopt;
    }
    player_.SetMuted(muteSound);
    player_.SetStretched(stretched);
    return player_.NaturalSize();
}

void VideoItemPlayer::Play(WId panel, bool onlyItem, std::function<void()> onFinished) {
    player_.ShowIn(panel);
    onlyItem_ = onlyItem;
    onFinished_ = std::move(onFinished);
    playing_ = true;
    player_.Play([this](PlayEnd end) { OnEnd(end); });
}

void VideoItemPlayer::OnEnd(PlayEnd end) {
    // A video that fails while it plays ends its item as its end would.
    if (end != PlayEnd::Successful && end != PlayEnd::Failed) return;
    player_.CancelEndNotification();
    if (!playing_) {
        player_.Close();
        return;
    }
    if (onlyItem_ && end == PlayEnd::Successful) {
        player_.Rewind();
        player_.Play([this](PlayEnd next) { OnEnd(next); });
        return;
    }
    const std::string file = player_.FileName();
    player_.Close();
    RemoveFile(file);
    playing_ = false;
    if (onFinished_) onFinished_();
}

void VideoItemPlayer::Finish() {
    player_.CancelEndNotification();
    player_.Close();
    RemoveFile(player_.FileName());
    playing_ = false;
}

}  // namespace ss
