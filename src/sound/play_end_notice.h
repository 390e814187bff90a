// A player's pending end notification: handed to its handler through the event loop,
// never from inside a call on the player, and dropped when cancelled on its way.
#pragma once

#include "sound/media_player.h"

#include <QObject>

#include <cstdint>

namespace ss {

class PlayEndNotice {
public:
    // `context` is the player, on the user-interface thread; an end on its way when it
    // goes is dropped with it.
    explicit PlayEndNotice(QObject* context) : context_(context) {}

    void Arm(MediaPlayer::EndHandler onEnd) { onEnd_ = std::move(onEnd); }
    bool Armed() const { return bool(onEnd_); }
    // The pending end, if any, goes to its handler through the event loop.
    void Report(PlayEnd end);
    // The pending end goes nowhere, nor does one already posted.
    void Cancel();

private:
    QObject* context_;
    MediaPlayer::EndHandler onEnd_;
    uint64_t generation_ = 0;  // ends posted before a cancel are dropped
};

}  // namespace ss
