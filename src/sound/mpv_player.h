// MediaPlayer on libmpv: one mpv instance per player, its events read on the thread
// that created the player (the user-interface thread). MIDI files are synthesised
// while they play.
//
// SSPLAYER_AUDIO=null sends all sound to mpv's null output, which keeps real time;
// without it the system's outputs are tried in libmpv's order (PipeWire,
// PulseAudio, then ALSA) and, when none works, the null output takes over with one
// line on stderr.
#pragma once

#include "sound/media_player.h"
#include "sound/play_end_notice.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <memory>

struct mpv_handle;
struct mpv_event;

namespace ss {

class MpvPlayer final : public QObject, public MediaPlayer {
public:
    using Kind = MediaKind;

    explicit MpvPlayer(Kind kind, QObject* parent = nullptr);
    ~MpvPlayer() override;

    bool Open(const std::string& path) override;
    const std::string& FileName() const override { return fileName_; }
    void Play(EndHandler onEnd) override;
    void CancelEndNotification() override { end_.Cancel(); }
    void Stop() override;
    void Close() override;
    void Rewind() override;
    void SetVolume(int percent) override;
    void SetMuted(bool muted) override;
    void ShowIn(WId window) override;
    void SetStretched(bool stretched) override;
    QSize NaturalSize() const override { return naturalSize_; }

    void SetSoundStartedHandler(std::function<void()> onStarted) override;

private:
    enum class Load { None, Loading, Loaded, Failed };

    // Loads url_ paused and waits until it is ready or failed.
    bool LoadUrl();
    // Stops the loaded file and waits until mpv has let it go.
    void Unload();
    // Stops the video and waits until its output has let go of the window, which the
    // caller may destroy next: an output left on it would work on a window gone.
    void LeaveWindow();
    void DrainEvents();
    void HandleEvent(const mpv_event& event);
    void ReadNaturalSize();
    void CheckAudioOutput();
    // While a video plays: gives up one that stands still, as its output never got
    // ready and the show would wait for its end for good.
    void CheckForStandstill();

    Kind kind_;
    mpv_handle* mpv_ = nullptr;
    std::string fileName_;
    std::string url_;  // what mpv loads for fileName_
    PlayEndNotice end_{this};
    Load load_ = Load::None;
    int64_t entryId_ = -1;  // mpv's id of the loaded file; events of older files are stale
    bool atEnd_ = false;    // played to its end, and so no longer loaded
    std::function<void()> onSoundStarted_;
    WId window_ = 0;              // where the video is drawn
    bool nullOutput_ = false;     // no longer tries the system's outputs
    bool awaitingSound_ = false;  // played, but no sound out yet
    double playStartPts_ = 0;     // a file may hold its first samples at a later time
    QSize naturalSize_;
    std::unique_ptr<QSocketNotifier> wakeup_;  // mpv has events waiting
    QTimer endCheck_;
    double lastPosition_ = -1;  // for the end check: where the play stood last time
    int stillChecks_ = 0;
};

}  // namespace ss
