/*
 * Stands in front of two players and passes playback calls to the one last asked to open a file.
 * The caller's end handler stays here in end_, which is told of a stop before the inner player is,
 * while play_ numbers the plays so that the inner player's own later report is dropped. Volume,
 * muting and the started handler are kept here too, for a fallback made later.
 */
#include "sound/fallback_sound_player.h"

namespace ss {

FallbackSoundPlayer::FallbackSoundPlayer(std::unique_ptr<MediaPlayer> first, Factory makeFallback)
    : first_(std::move(first)), makeFallback_(std::move(makeFallback)) {}

MediaPlayer* FallbackSoundPlayer::Fallback() {
    if (!fallback_ && makeFallback_) {
        // The factory is emptied before it runs, so it is tried once: if it yields no player,
        // later files get none either.
        fallback_ = std::exchange(makeFallback_, nullptr)();
        if (fallback_) Configure(*fallback_);
    }
    return fallback_.get();
}

void FallbackSoundPlayer::Configure(MediaPlayer& player) const {
    player.SetVolume(volume_);
    player.SetMuted(muted_);
    player.SetSoundStartedHandler(onSoundStarted_);
}

bool FallbackSoundPlayer::Open(const std::string& path) {
    end_.Report(PlayEnd::Superseded);
    ++play_;
    fileName_ = path;
    MediaPlayer* previous = current_;
    // Each file is tried with the first player again, even after one that needed the fallback.
    bool opened = first_ && first_->Open(path);
    current_ = first_.get();
    // With no fallback current_ becomes null, and Play then reports Failed.
    if (!opened && (current_ = Fallback())) opened = current_->Open(path);
    // The other player falls silent; its play's end is already told above.
    if (previous && previous != current_) previous->Close();
    return opened;
}

void FallbackSoundPlayer::Play(EndHandler onEnd) {
    end_.Report(PlayEnd::Superseded);
    end_.Arm(std::move(onEnd));
    const uint64_t play = ++play_;
    if (!current_) {
        end_.Report(PlayEnd::Failed);
        return;
    }
    // The player's end comes through the event loop already.
    current_->Play([this, play](PlayEnd end) {
        // Stop during play 3 makes play_ 4, so an end tagged 3 is ignored.
        if (play != play_) return;
        end_.Report(end);
    });
}

void FallbackSoundPlayer::CancelEndNotification() {
    end_.Cancel();
    if (current_) current_->CancelEndNotification();
}

void FallbackSoundPlayer::Stop() {
    end_.Report(PlayEnd::Aborted);
    ++play_;
    if (current_) current_->Stop();
}

void FallbackSoundPlayer::Close() {
    end_.Report(PlayEnd::Aborted);
    ++play_;
    if (current_) current_->Close();
}

void FallbackSoundPlayer::Rewind() {
    if (current_) current_->Rewind();
}

void FallbackSoundPlayer::SetVolume(int percent) {
    volume_ = percent;
    for (MediaPlayer* player : {first_.get(), fallback_.get()})
        if (player) player->SetVolume(percent);
}

void FallbackSoundPlayer::SetMuted(bool muted) {
    muted_ = muted;
    for (MediaPlayer* player : {first_.get(), fallback_.get()})
        if (player) player->SetMuted(muted);
}

void FallbackSoundPlayer::SetSoundStartedHandler(std::function<void()> onStarted) {
    onSoundStarted_ = std::move(onStarted);
    for (MediaPlayer* player : {first_.get(), fallback_.get()})
        if (player) player->SetSoundStartedHandler(onSoundStarted_);
}

}  // namespace ss
