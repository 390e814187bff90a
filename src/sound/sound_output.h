// Where the sound file player's samples go: a stream at a time, fed by pulling float
// frames on the output's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ss {

class SoundOutput {
public:
    // All called on the output's thread, with the stream's lock held: `pull` fills up to
    // `frames` interleaved frames and returns how many (0: the sound is over); `started`
    // once the first samples are played out; `drained` once the last one has been;
    // `broke` when the stream was lost (its server went away), after which nothing
    // more comes.
    struct Stream {
        int Rate = 0;
        int Channels = 0;
        std::function<int64_t(float* samples, int64_t frames)> Pull;
        std::function<void()> Started;
        std::function<void()> Drained;
        std::function<void()> Broke;
    };

    virtual ~SoundOutput() = default;

    // A new stream, paused, in place of the one before, which falls silent and whose
    // handlers are called no more once this returns. False when it cannot be made.
    virtual bool Start(Stream stream) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Silences and drops the stream, as Start does.
    virtual void Finish() = 0;
};

// The system's sound server through libpulse; nothing when none is reachable.
std::unique_ptr<SoundOutput> ConnectSoundServer();
// No device: the samples are taken at the pace they would be played.
std::unique_ptr<SoundOutput> MakeClockOutput();

}  // namespace ss
