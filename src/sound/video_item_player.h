// A video item of the show: opened from its extracted file, played in the display
// panel, repeated when it is the package's only item, and otherwise closed and deleted
// at its end so that the next item follows at once.
#pragma once

#include "sound/media_player.h"

#include <QSize>

#include <functional>
#include <optional>
#include <string>

namespace ss {

class VideoItemPlayer {
public:
    // The player must outlive this object.
    explicit VideoItemPlayer(MediaPlayer& player);

    // Opens the extracted file, its sound off when `muteSound`, its picture filling
    // the panel whatever their shapes when `stretched`, without drawing it anywhere
    // yet. The video's natural size (to place the panel), or nothing when it
    // cannot be opened: then one line on stderr and the file is deleted.
    std::optional<QSize> Open(const std::string& path, bool muteSound, bool stretched);

    // Starts the opened video in `panel`, a native window already placed and shown
    // (the picture fills it, and follows it when it is resized). At its end the only
    // item of a package starts over; otherwise the player closes, the file is
    // deleted and `onFinished` runs (hide the panel, show the next item now).
    void Play(WId panel, bool onlyItem, std::function<void()> onFinished);

    // A video item is playing (set by Play, cleared at its end and by Finish).
    bool Playing() const { return playing_; }

    // The show finishes: the video stops and its file is deleted.
    void Finish();

private:
    void OnEnd(PlayEnd end);

    MediaPlayer& player_;
    bool playing_ = false;
    bool onlyItem_ = false;
    std::function<void()> onFinished_;
};

}  // namespace ss
