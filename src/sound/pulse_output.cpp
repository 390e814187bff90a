// The sound server's output: libpulse's asynchronous API on a thread of its own. Each
// stream keeps a tenth of a second buffered, so a play starts at once and its end is
// the server's word that the last sample has been played.
#include "sound/sound_output.h"

#include <pulse/pulseaudio.h>

#include <vector>

namespace ss {

namespace {

constexpr pa_usec_t kBufferUsec = 100'000;
constexpr pa_usec_t kRequestUsec = 25'000;

// Holds the loop's lock for a scope, so that each early return releases it. The lock may not be
// taken on the loop's own thread, where the stream's callbacks run.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

class PulseOutput final : public SoundOutput {
public:
    PulseOutput() : loop_(pa_threaded_mainloop_new()) {}

    ~PulseOutput() override {
        if (!loop_) return;
        {
            LoopLock lock(loop_);
            DropStream();
            if (context_) {
                pa_context_set_state_callback(context_, nullptr, nullptr);
                pa_context_disconnect(context_);
                pa_context_unref(context_);
            }
        }
        // Stopping waits for the loop's thread, which may itself need the lock, so the block above
        // has already released it.
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }

    // Starts the loop's thread, then blocks until the context is ready or has failed. After a
    // failure the destructor does the cleaning up.
    bool Connect() {
        if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) return false;
        LoopLock lock(loop_);
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "ssplayer");
        if (!context_) return false;
        pa_context_set_state_callback(context_, Signal, loop_);
        // No server is started for us: without one, the caller plays another way.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        // The state is read under the lock before each wait, so a change that came earlier is not
        // missed. Waiting gives up the lock while asleep, which lets the loop's thread run Signal.
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) return true;
            if (!PA_CONTEXT_IS_GOOD(state)) return false;
            pa_threaded_mainloop_wait(loop_);
        }
    }

    // Replaces any earlier stream and blocks until the server accepts or refuses the new one.
    // Needs a successful Connect first, as the context is used unchecked. The stream comes back
    // corked, so nothing is heard until SetPaused(false).
    bool Start(Stream stream) override {
        LoopLock lock(loop_);
        DropStream();
        if (pa_context_get_state(context_) != PA_CONTEXT_READY) return false;
        spec_ = {PA_SAMPLE_FLOAT32NE, uint32_t(stream.Rate), uint8_t(stream.Channels)};
        pa_channel_map map;
        // The channel count is tested as it was given, because the spec holds it in eight bits:
        // 258 would have become 2 there and passed as valid.
        if (stream.Channels > int(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&spec_) ||
            !pa_channel_map_init_extend(&map, spec_.channels, PA_CHANNEL_MAP_DEFAULT))
            return false;
        stream_ = pa_stream_new(context_, "sound", &spec_, &map);
        if (!stream_) return false;
        // Stored before the callbacks are set, since Write may pull samples while this call still
        // waits below. With ready_ false, a failure during the wait is told by the return value
        // and not by Broke.
        handlers_ = std::move(stream);
        ended_ = false;
        ready_ = false;
        pa_stream_set_state_callback(
            stream_,
            [](pa_stream*, void* self) { static_cast<PulseOutput*>(self)->StateChanged(); }, this);
        pa_stream_set_write_callback(
            stream_,
            [](pa_stream*, size_t bytes, void* self) {
                static_cast<PulseOutput*>(self)->Write(bytes);
            },
            this);
        pa_stream_set_started_callback(
            stream_,
            [](pa_stream*, void* self) { static_cast<PulseOutput*>(self)->handlers_.Started(); },
            this);
        pa_buffer_attr attributes;
        // uint32_t(-1) leaves a field to the server's default. For stereo at 44100 Hz, the target
        // of 0.1 s is 4410 frames of 8 bytes, or 35280 bytes.
        attributes.maxlength = uint32_t(-1);
        attributes.tlength = uint32_t(pa_usec_to_bytes(kBufferUsec, &spec_));
        attributes.prebuf = uint32_t(-1);
        attributes.minreq = uint32_t(pa_usec_to_bytes(kRequestUsec, &spec_));
        attributes.fragsize = uint32_t(-1);
        // Filled while corked: the first sample goes out as soon as the play starts.
        const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(stream_, nullptr, &attributes, flags, nullptr, nullptr) <
            0) {
            DropStream();
            return false;
        }
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream_);
            // Assigns and returns true: from here on, StateChanged reports a loss of the stream
            // through Broke.
            if (state == PA_STREAM_READY) return ready_ = true;
            if (!PA_STREAM_IS_GOOD(state)) {
                DropStream();
                return false;
            }
            pa_threaded_mainloop_wait(loop_);
        }
    }

    void SetPaused(bool paused) override {
        LoopLock lock(loop_);
        if (stream_) pa_operation_unref(pa_stream_cork(stream_, paused, nullptr, nullptr));
    }

    void Finish() override {
        LoopLock lock(loop_);
        DropStream();
    }

private:
    static void Signal(pa_context*, void* loop) {
        pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
    }

    // On the loop's thread.
    void StateChanged() {
        // Wakes the wait in Start, which then reads the new state itself.
        pa_threaded_mainloop_signal(loop_, 0);
        if (ready_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
            // Cleared before the call, so one stream reports its loss at most once.
            ready_ = false;
            handlers_.Broke();
        }
    }

    // With the loop's lock held.
    void DropStream() {
        // A drain still under way is cancelled first, so that Drained is not called for a stream
        // being dropped.
        if (drain_) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
            drain_ = nullptr;
        }
        if (!stream_) return;
        // Callbacks go before the disconnect, whose own state change would otherwise be told as a
        // loss, or arrive after this object is gone.
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        handlers_ = {};
    }

    // On the loop's thread: the server has room for `bytes` more.
    void Write(size_t bytes) {
        const size_t frameBytes = pa_frame_size(&spec_);
        // Pull may give fewer frames than asked, so the loop goes on until the room is filled or
        // the samples end. With 35280 bytes of room and 8-byte frames it asks for 4410; if it gets
        // 1000, 27280 bytes remain and it asks for 3410.
        while (!ended_ && bytes >= frameBytes) {
            const int64_t frames = int64_t(bytes / frameBytes);
            block_.resize(size_t(frames) * spec_.channels);
            const int64_t got = handlers_.Pull(block_.data(), frames);
            // Zero or less means no more samples. ended_ keeps later requests from pulling again
            // or asking for a second drain.
            if (got <= 0) {
                ended_ = true;
                drain_ = pa_stream_drain(stream_, Drained, this);
                return;
            }
            // With no free callback given, libpulse copies the samples, so block_ can be refilled
            // at once.
            pa_stream_write(stream_, block_.data(), size_t(got) * frameBytes, nullptr, 0,
                            PA_SEEK_RELATIVE);
            bytes -= size_t(got) * frameBytes;
        }
    }

    static void Drained(pa_stream*, int success, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        // The finished operation is released and forgotten here, which keeps DropStream from
        // cancelling it again.
        pa_operation_unref(output->drain_);
        output->drain_ = nullptr;
        if (success) output->handlers_.Drained();
    }

    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    pa_sample_spec spec_{};
    // Called on the loop's thread with its lock held, so a handler must not call Start, SetPaused
    // or Finish directly, as each takes that lock.
    Stream handlers_;
    bool ready_ = false;  // the stream was made; its loss is news
    bool ended_ = false;  // all samples written, the drain asked for
    std::vector<float> block_;
};

}  // namespace

std::unique_ptr<SoundOutput> ConnectSoundServer() {
    auto output = std::make_unique<PulseOutput>();
    if (!output->Connect()) return nullptr;
    return output;
}

}  // namespace ss
