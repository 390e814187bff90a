#include "sound/mpv_player.h"

#include "platform/file_io.h"
#include "platform/warn.h"
#include "sound/midi_synth.h"

#include <alsa/asoundlib.h>
#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace ss {

namespace {

constexpr char kMidiProtocol[] = "ssmidi";
constexpr char kMidiPrefix[] = "ssmidi://";
constexpr auto kOpenTimeout = std::chrono::seconds(10);
constexpr auto kLongestStandstill = std::chrono::milliseconds(4000);
constexpr char kVideoOutputs[] = "xv,x11,gpu";

// The sound servers first, then the sound card itself, in libmpv's order.
constexpr char kAudioOutputs[] = "pipewire,pulse,alsa";

// Once one player found no audio device, every player goes to the null output at its
// next file instead of probing again.
bool gNoAudioDevice = false;

// On a machine without a sound card ALSA prints a dozen lines of its own each time
// it is tried; the one line of CheckAudioOutput says it all.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

bool AudioForcedNull() { return qgetenv("SSPLAYER_AUDIO") == "null"; }

void SayOnce(bool& said, const char* message) {
    if (!said) {
        Warn("%s", message);
        said = true;
    }
}

// mpv pulls the synthesised WAV stream on its demuxer thread; the synth belongs to the
// stream alone.
int OpenMidiStream(void*, char* uri, mpv_stream_cb_info* info) {
    const std::string path = uri + std::strlen(kMidiPrefix);
    MidiSynth* synth = MidiSynth::Open(path, FindSoundFont()).release();
    if (!synth) return MPV_ERROR_LOADING_FAILED;
    info->cookie = synth;
    info->read_fn = [](void* cookie, char* buffer, uint64_t bytes) {
        return static_cast<MidiSynth*>(cookie)->Read(buffer, bytes);
    };
    info->close_fn = [](void* cookie) { delete static_cast<MidiSynth*>(cookie); };
    return 0;
}

}  // namespace

MpvPlayer::MpvPlayer(Kind kind, QObject* parent)
    : QObject(parent), kind_(kind), mpv_(mpv_create()) {
    const bool silent = AudioForcedNull() || gNoAudioDevice;
    nullOutput_ = silent;
    if (!silent) QuietAlsa();
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"},
        {"terminal", "no"},
        {"load-scripts", "no"},
        // The built-in scripts too: each runs a thread and a Lua heap of its own in
        // every player, fed every event of every file, and its memory grew with them.
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        {"osc", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"idle", "yes"},
        // A file ends once its last sample has been played: mpv then drains the
        // output before it reports the end, where a file kept open would be paused
        // with its last buffered audio unheard. A file played again is loaded anew.
        {"keep-open", "no"},
        {"gapless-audio", "no"},
        {"audio-display", "no"},
        {"audio-file-auto", "no"},
        {"sub-auto", "no"},
        {"cover-art-auto", "no"},
        // No subtitles or OSD text are drawn: skipping the font set-up saves time at the
        // first file.
        {"sub-font-provider", "none"},
        // libmpv's own order of outputs (PipeWire, PulseAudio, ALSA, ...) unless
        // silence is asked for or nothing works.
        {"ao", silent ? "null" : kAudioOutputs},
        {"audio-fallback-to-null", "yes"},
        {"ao-null-untimed", "no"},
        {"hwdec", "no"},
        // The screen saver's own show must not hold off the system's screen saver
        // logic, nor should a video item.
        {"stop-screensaver", "no"},
        {"vo", "null"},
        {"vid", kind == Kind::Sound ? "no" : "auto"},
    };
    for (const auto& [name, value] : options) {
        mpv_set_option_string(mpv_, name, value);
    }
    mpv_initialize(mpv_);
    mpv_stream_cb_add_ro(mpv_, kMidiProtocol, nullptr, OpenMidiStream);
    endCheck_.setInterval(500);
    connect(&endCheck_, &QTimer::timeout, this, [this] { CheckForStandstill(); });
    // mpv's wakeup pipe rather than a callback posting from mpv's thread: the event
    // loop watches it like any descriptor, and the hand-over is one the thread
    // sanitizer can see.
    const int wakeupPipe = mpv_get_wakeup_pipe(mpv_);
    if (wakeupPipe < 0) {
        Warn("the media player's events cannot be watched");
        return;
    }
    wakeup_ = std::make_unique<QSocketNotifier>(wakeupPipe, QSocketNotifier::Read);
    connect(wakeup_.get(), &QSocketNotifier::activated, this, [this, wakeupPipe] {
        EmptyPipe(wakeupPipe);
        DrainEvents();
    });
}

MpvPlayer::~MpvPlayer() {
    wakeup_.reset();  // before mpv closes the pipe it watches
    mpv_terminate_destroy(mpv_);
}

bool MpvPlayer::Open(const std::string& path) {
    end_.Report(PlayEnd::Superseded);
    awaitingSound_ = false;
    fileName_ = path;
    naturalSize_ = {};
    load_ = Load::Failed;

    if (gNoAudioDevice && !nullOutput_) {
        mpv_set_property_string(mpv_, "ao", "null");
        nullOutput_ = true;
    }
    url_ = path;
    const bool midi = IsMidiFile(path);
    if (midi) {
        static bool told = false;
        if (FindSoundFont().empty()) {
            SayOnce(told, "no General MIDI sound font found, MIDI files are not played");
            mpv_command_string(mpv_, "stop");
            atEnd_ = false;
            entryId_ = -1;
            return false;
        }
        url_ = kMidiPrefix + path;
    }
    return LoadUrl();
}

bool MpvPlayer::LoadUrl() {
    atEnd_ = false;
    entryId_ = -1;
    load_ = Load::Failed;
    mpv_set_property_string(mpv_, "pause", "yes");
    const char* command[] = {"loadfile", url_.c_str(), nullptr};
    if (mpv_command(mpv_, command) < 0) return false;

    // The caller reads the video size and places the picture right after Open, so the
    // load is awaited here; its events are handled as they come.
    load_ = Load::Loading;
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
    while (load_ == Load::Loading) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        if (left.count() <= 0) {
            mpv_command_string(mpv_, "stop");
            entryId_ = -1;
            load_ = Load::Failed;
            break;
        }
        HandleEvent(*mpv_wait_event(mpv_, left.count()));
    }
    return load_ == Load::Loaded;
}

void MpvPlayer::Play(EndHandler onEnd) {
    end_.Report(PlayEnd::Superseded);
    end_.Arm(std::move(onEnd));
    // A file that played to its end was let go by mpv: it starts again from the top.
    if (atEnd_) LoadUrl();
    if (load_ != Load::Loaded) {
        end_.Report(PlayEnd::Failed);
        return;
    }
    awaitingSound_ = true;
    playStartPts_ = -1;
    mpv_get_property(mpv_, "audio-pts", MPV_FORMAT_DOUBLE, &playStartPts_);
    mpv_set_property_string(mpv_, "pause", "no");
    lastPosition_ = -1;
    stillChecks_ = 0;
    if (kind_ == Kind::Video) endCheck_.start();
}

void MpvPlayer::CheckForStandstill() {
    if (!end_.Armed() || load_ != Load::Loaded) {
        endCheck_.stop();
        return;
    }
    double position = -1;
    mpv_get_property(mpv_, "time-pos", MPV_FORMAT_DOUBLE, &position);
    if (position != lastPosition_) {
        lastPosition_ = position;
        stillChecks_ = 0;
    } else if (++stillChecks_ * endCheck_.interval() >= kLongestStandstill.count()) {
        Warn("the video %s stands still, it is left out", fileName_.c_str());
        end_.Report(PlayEnd::Failed);
    }
}

void MpvPlayer::Stop() {
    end_.Report(PlayEnd::Aborted);
    awaitingSound_ = false;
    mpv_set_property_string(mpv_, "pause", "yes");
}

void MpvPlayer::Close() {
    end_.Report(PlayEnd::Aborted);
    awaitingSound_ = false;
    if (window_ != 0) {
        LeaveWindow();
    } else if (load_ != Load::None) {
        mpv_command_string(mpv_, "stop");
    }
    load_ = Load::None;
    entryId_ = -1;
    atEnd_ = false;
    naturalSize_ = {};
}

void MpvPlayer::Rewind() {
    // A file at its end is no longer loaded; Play loads it again at its start.
    if (load_ != Load::Loaded) return;
    const char* command[] = {"seek", "0", "absolute", nullptr};
    mpv_command(mpv_, command);
}

void MpvPlayer::SetVolume(int percent) {
    double volume = percent;
    mpv_set_property(mpv_, "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MpvPlayer::SetMuted(bool muted) {
    mpv_set_property_string(mpv_, "mute", muted ? "yes" : "no");
}

void MpvPlayer::ShowIn(WId window) {
    if (kind_ != Kind::Video) return;
    // mpv may never draw again when its video output is exchanged under a loaded file:
    // the play stands still at its first frame. A loaded file is opened anew instead,
    // straight into the new output.
    const bool reload = load_ == Load::Loaded;
    if (reload) Unload();
    window_ = window;
    int64_t id = window ? int64_t(window) : -1;
    mpv_set_property(mpv_, "wid", MPV_FORMAT_INT64, &id);
    mpv_set_property_string(mpv_, "vo", window ? kVideoOutputs : "null");
    if (reload && !LoadUrl()) {
        Warn("cannot play the video %s", fileName_.c_str());
    }
}

void MpvPlayer::SetStretched(bool stretched) {
    if (kind_ == Kind::Video) mpv_set_property_string(mpv_, "keepaspect", stretched ? "no" : "yes");
}

void MpvPlayer::Unload() {
    const int64_t entry = std::exchange(entryId_, -1);
    load_ = Load::None;
    atEnd_ = false;
    mpv_command_string(mpv_, "stop");
    // The stop takes effect on mpv's own thread: until the file is gone, an option
    // set now would still be applied to it.
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
    for (;;) {
        const std::chrono::duration<double> left = deadline - std::chrono::steady_clock::now();
        if (left.count() <= 0) return;
        const mpv_event& event = *mpv_wait_event(mpv_, left.count());
        if (event.event_id == MPV_EVENT_END_FILE &&
            static_cast<const mpv_event_end_file*>(event.data)->playlist_entry_id == entry)
            return;
        HandleEvent(event);
    }
}

void MpvPlayer::LeaveWindow() {
    if (load_ != Load::None) Unload();
    window_ = 0;
    int64_t none = -1;
    mpv_set_property(mpv_, "wid", MPV_FORMAT_INT64, &none);
    mpv_set_property_string(mpv_, "vo", "null");
    // The video output closes on mpv's own thread once the file has gone.
    const auto deadline = std::chrono::steady_clock::now() + kOpenTimeout;
    for (;;) {
        char* output = mpv_get_property_string(mpv_, "current-vo");
        const bool gone = output == nullptr;
        mpv_free(output);
        if (gone || std::chrono::steady_clock::now() >= deadline) return;
        HandleEvent(*mpv_wait_event(mpv_, 0.01));
    }
}

void MpvPlayer::SetSoundStartedHandler(std::function<void()> onStarted) {
    onSoundStarted_ = std::move(onStarted);
    mpv_observe_property(mpv_, 0, "audio-pts", MPV_FORMAT_DOUBLE);
}

void MpvPlayer::DrainEvents() {
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        HandleEvent(*event);
    }
}

void MpvPlayer::HandleEvent(const mpv_event& event) {
    switch (event.event_id) {
        case MPV_EVENT_START_FILE:
            if (load_ == Load::Loading) {
                entryId_ = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
            }
            break;
        case MPV_EVENT_FILE_LOADED:
            if (load_ == Load::Loading && entryId_ >= 0) {
                load_ = Load::Loaded;
                ReadNaturalSize();
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<const mpv_event_end_file*>(event.data);
            if (end->playlist_entry_id != entryId_) break;  // a file replaced or closed before
            entryId_ = -1;
            if (load_ == Load::Loading || end->reason == MPV_END_FILE_REASON_ERROR) {
                load_ = Load::Failed;
                end_.Report(PlayEnd::Failed);
            } else {
                load_ = Load::None;
                atEnd_ = end->reason == MPV_END_FILE_REASON_EOF;
                end_.Report(atEnd_ ? PlayEnd::Successful : PlayEnd::Aborted);
            }
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event.data);
            if (std::strcmp(property->name, "audio-pts") == 0) {
                // The position moves once the first samples are out.
                const bool moving = property->format == MPV_FORMAT_DOUBLE &&
                                    *static_cast<const double*>(property->data) > playStartPts_;
                if (moving && awaitingSound_ && onSoundStarted_) {
                    awaitingSound_ = false;
                    QMetaObject::invokeMethod(this, onSoundStarted_, Qt::QueuedConnection);
                }
            }
            break;
        }
        case MPV_EVENT_AUDIO_RECONFIG:
            CheckAudioOutput();
            break;
        default:
            break;
    }
}

void MpvPlayer::ReadNaturalSize() {
    int64_t width = 0;
    int64_t height = 0;
    if (kind_ == Kind::Video && mpv_get_property(mpv_, "width", MPV_FORMAT_INT64, &width) >= 0 &&
        mpv_get_property(mpv_, "height", MPV_FORMAT_INT64, &height) >= 0 && width > 0 &&
        height > 0) {
        naturalSize_ = QSize(int(width), int(height));
    }
}

void MpvPlayer::CheckAudioOutput() {
    if (gNoAudioDevice || AudioForcedNull()) return;
    char* output = mpv_get_property_string(mpv_, "current-ao");
    if (output && std::strcmp(output, "null") == 0) {
        static bool told = false;
        SayOnce(told, "no audio output, sound plays silently");
        gNoAudioDevice = true;
    }
    mpv_free(output);
}

}  // namespace ss
