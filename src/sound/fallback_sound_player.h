// A sound player that plays each file with the first player it was given, and any file
// that player cannot open with a second one, made only when such a file comes.
#pragma once

#include "sound/media_player.h"
#include "sound/play_end_notice.h"

#include <QObject>

#include <cstdint>
#include <memory>

namespace ss {

class FallbackSoundPlayer final : public QObject, public MediaPlayer {
public:
    using Factory = std::function<std::unique_ptr<MediaPlayer>()>;

    // `first` may be none: then every file goes to the fallback.
    FallbackSoundPlayer(std::unique_ptr<MediaPlayer> first, Factory makeFallback);

    bool Open(const std::string& path) override;
    const std::string& FileName() const override { return fileName_; }
    void Play(EndHandler onEnd) override;
    void CancelEndNotification() override;
    void Stop() override;
    void Close() override;
    void Rewind() override;
    void SetVolume(int percent) override;
    void SetMuted(bool muted) override;
    void ShowIn(WId) override {}
    void SetStretched(bool) override {}
    QSize NaturalSize() const override { return {}; }
    void SetSoundStartedHandler(std::function<void()> onStarted) override;

private:
    MediaPlayer* Fallback();
    void Configure(MediaPlayer& player) const;

    std::unique_ptr<MediaPlayer> first_;
    Factory makeFallback_;
    std::unique_ptr<MediaPlayer> fallback_;
    MediaPlayer* current_ = nullptr;  // the one that has the file
    std::string fileName_;
    PlayEndNotice end_{this};
    uint64_t play_ = 0;  // the ends of earlier plays are stale
    int volume_ = 100;
    bool muted_ = false;
    std::function<void()> onSoundStarted_;
};

}  // namespace ss
