// MediaPlayer for sound files without mpv: libsndfile decodes them (WAV, MP3, FLAC,
// Ogg), FluidSynth renders MIDI, and the sound server plays them (libpulse). Far
// lighter to load than libmpv; what it cannot decode, or a machine without a sound
// server, is left to the mpv player (see media_plugin_loader.h).
//
// SSPLAYER_AUDIO=null plays into no device, in real time, as the mpv player does.
#pragma once

#include "sound/media_player.h"
#include "sound/play_end_notice.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace ss {

class SoundOutput;
class SoundSource;

class SoundFilePlayer final : public QObject, public MediaPlayer {
    Q_OBJECT
public:
    explicit SoundFilePlayer(QObject* parent = nullptr);
    ~SoundFilePlayer() override;

    bool Open(const std::string& path) override;
    const std::string& FileName() const override { return fileName_; }
    void Play(EndHandler onEnd) override;
    void CancelEndNotification() override { end_.Cancel(); }
    void Stop() override;
    void Close() override;
    void Rewind() override;
    void SetVolume(int percent) override;
    void SetMuted(bool muted) override;
    void ShowIn(WId) override {}
    void SetStretched(bool) override {}
    QSize NaturalSize() const override { return {}; }
    void SetSoundStartedHandler(std::function<void()> onStarted) override {
        onSoundStarted_ = std::move(onStarted);
    }

private:
    // A new stream of fileName_ from its start, paused; false when it cannot be played.
    bool StartStream();
    void EndStream();
    // On the output's thread.
    int64_t Pull(float* samples, int64_t frames);
    using NewsHandler = void (SoundFilePlayer::*)(uint64_t stream);
    // On the output's thread: `handler` runs for `stream` on the player's thread.
    void Tell(NewsHandler handler, uint64_t stream);
    Q_INVOKABLE void TakeNews();
    void OnStarted(uint64_t stream);
    void OnDrained(uint64_t stream);
    void OnBroke(uint64_t stream);
    // The stream is over: its play ends as `end` says.
    void EndPlay(PlayEnd end);
    void UpdateGain();

    std::unique_ptr<SoundOutput> output_;  // none: no sound server
    // Read by the output's thread while a stream runs, changed only between streams.
    std::unique_ptr<SoundSource> source_;
    std::atomic<float> gain_{1};
    std::string fileName_;
    PlayEndNotice end_{this};
    uint64_t stream_ = 0;  // the current stream's number; older streams' news is stale
    bool loaded_ = false;  // a stream is ready to play
    bool playing_ = false;
    bool atEnd_ = false;          // played to its end: Play starts it anew
    bool streamStarted_ = false;  // the stream's first samples are out
    bool awaitingSound_ = false;  // played, but no sound out yet
    int volume_ = 100;
    bool muted_ = false;
    std::function<void()> onSoundStarted_;
    struct News {
        NewsHandler Handler = nullptr;
        uint64_t Stream = 0;
    };
    std::mutex newsMutex_;
    std::deque<News> news_;  // from the output's thread, oldest first
};

}  // namespace ss
