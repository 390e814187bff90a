/*
 * Plays one sound file at a time by letting the output pull decoded samples on its own thread,
 * while the player's state changes on the player's thread. StartStream opens a source and hands
 * the output its callbacks: Pull feeds samples, and the others pass through Tell and the news
 * queue to TakeNews, which runs OnStarted, OnDrained or OnBroke. Each stream has a number, so late
 * news of a replaced one is dropped. Play can sound only after a successful Open, and the end of a
 * play is reported through end_.
 */
#include "sound/sound_file_player.h"

#include "sound/sound_output.h"
#include "sound/sound_source.h"
#include "sound/volume_curve.h"

#include <algorithm>
#include <mutex>

namespace ss {

namespace {

// Once no server answered, later players do not ask again.
bool gNoSoundServer = false;

std::unique_ptr<SoundOutput> MakeOutput() {
    if (qgetenv("SSPLAYER_AUDIO") == "null") return MakeClockOutput();
    if (gNoSoundServer) return nullptr;
    std::unique_ptr<SoundOutput> output = ConnectSoundServer();
    gNoSoundServer = !output;
    return output;
}

}  // namespace

SoundFilePlayer::SoundFilePlayer(QObject* parent) : QObject(parent), output_(MakeOutput()) {}

// Members are destroyed in reverse order of declaration, so output_, declared first, would
// otherwise go last, after the source, the queue and the mutex its thread uses.
SoundFilePlayer::~SoundFilePlayer() {
    // No stream may pull from the source or post news once the player is going.
    output_.reset();
}

bool SoundFilePlayer::Open(const std::string& path) {
    end_.Report(PlayEnd::Superseded);
    awaitingSound_ = false;
    playing_ = false;
    fileName_ = path;
    loaded_ = StartStream();
    return loaded_;
}

bool SoundFilePlayer::StartStream() {
    EndStream();
    if (!output_ || !(source_ = OpenSoundSource(fileName_))) return false;
    const uint64_t stream = stream_;
    SoundOutput::Stream format;
    format.Rate = source_->Rate();
    format.Channels = source_->Channels();
    format.Pull = [this](float* samples, int64_t frames) { return Pull(samples, frames); };
    format.Started = [this, stream] { Tell(&SoundFilePlayer::OnStarted, stream); };
    format.Drained = [this, stream] { Tell(&SoundFilePlayer::OnDrained, stream); };
    format.Broke = [this, stream] { Tell(&SoundFilePlayer::OnBroke, stream); };
    if (output_->Start(std::move(format))) return true;
    source_.reset();
    return false;
}

void SoundFilePlayer::EndStream() {
    ++stream_;
    if (output_) output_->Finish();
    // Only after Finish: until that returns, the output's thread may still be in Pull, reading
    // from the source.
    source_.reset();
    atEnd_ = false;
    streamStarted_ = false;
}

void SoundFilePlayer::Tell(NewsHandler handler, uint64_t stream) {
    {
        std::lock_guard lock(newsMutex_);
        news_.push_back({handler, stream});
    }
    // By name: the news itself passes through the lock above, not through Qt's queue.
    QMetaObject::invokeMethod(this, "TakeNews", Qt::QueuedConnection);
}

void SoundFilePlayer::TakeNews() {
    for (;;) {
        News news;
        {
            // Released before the handler runs: a handler may call Finish while the output's
            // thread, holding the stream's lock, waits in Tell for this mutex.
            std::lock_guard lock(newsMutex_);
            if (news_.empty()) return;
            news = news_.front();
            news_.pop_front();
        }
        (this->*news.Handler)(news.Stream);
    }
}

int64_t SoundFilePlayer::Pull(float* samples, int64_t frames) {
    int64_t done = 0;
    while (done < frames) {
        // A source may give fewer frames than asked, so reading goes on until the block is full or
        // the source ends. In stereo, a first read of 600 frames out of 1024 puts the next at
        // samples + 1200, for 424 frames.
        const int64_t read = source_->Read(samples + done * source_->Channels(), frames - done);
        if (read <= 0) break;
        done += read;
    }
    const float gain = gain_.load(std::memory_order_relaxed);
    if (gain != 1) {
        std::for_each(samples, samples + done * source_->Channels(),
                      [gain](float& sample) { sample *= gain; });
    }
    return done;
}

void SoundFilePlayer::Play(EndHandler onEnd) {
    end_.Report(PlayEnd::Superseded);
    end_.Arm(std::move(onEnd));
    // After a drain loaded_ is still true though the source is gone; atEnd_ is what brings a fresh
    // stream here.
    if (atEnd_) loaded_ = StartStream();
    if (!loaded_) {
        end_.Report(PlayEnd::Failed);
        return;
    }
    awaitingSound_ = true;
    playing_ = true;
    // A stream that sounded before goes on at once where it was paused.
    if (streamStarted_) OnStarted(stream_);
    output_->SetPaused(false);
}

void SoundFilePlayer::Stop() {
    end_.Report(PlayEnd::Aborted);
    awaitingSound_ = false;
    playing_ = false;
    // loaded_ implies output_, since StartStream succeeds only with one.
    if (loaded_) output_->SetPaused(true);
}

void SoundFilePlayer::Close() {
    end_.Report(PlayEnd::Aborted);
    awaitingSound_ = false;
    playing_ = false;
    EndStream();
    loaded_ = false;
}

void SoundFilePlayer::Rewind() {
    // A file at its end starts anew at the next Play anyway.
    if (!loaded_ || atEnd_) return;
    loaded_ = StartStream();
    if (!loaded_) {
        end_.Report(PlayEnd::Failed);
    } else if (playing_) {
        output_->SetPaused(false);
    }
}

void SoundFilePlayer::SetVolume(int percent) {
    volume_ = percent;
    UpdateGain();
}

void SoundFilePlayer::SetMuted(bool muted) {
    muted_ = muted;
    UpdateGain();
}

void SoundFilePlayer::UpdateGain() {
    // The volume survives muting: at 50 percent the gain is 0.125, 0 while muted, and 0.125 again
    // afterwards.
    gain_.store(muted_ ? 0.0f : VolumeGain(volume_), std::memory_order_relaxed);
}

void SoundFilePlayer::OnStarted(uint64_t stream) {
    if (stream != stream_) return;
    streamStarted_ = true;
    if (!std::exchange(awaitingSound_, false) || !onSoundStarted_) return;
    // Never from inside a call on the player.
    QMetaObject::invokeMethod(this, onSoundStarted_, Qt::QueuedConnection);
}

void SoundFilePlayer::OnDrained(uint64_t stream) {
    if (stream != stream_) return;
    EndPlay(PlayEnd::Successful);
    // Set after EndPlay, whose EndStream clears it.
    atEnd_ = true;
}

void SoundFilePlayer::OnBroke(uint64_t stream) {
    if (stream != stream_) return;
    EndPlay(PlayEnd::Failed);
    loaded_ = false;
}

void SoundFilePlayer::EndPlay(PlayEnd end) {
    EndStream();
    playing_ = false;
    awaitingSound_ = false;
    end_.Report(end);
}

}  // namespace ss
