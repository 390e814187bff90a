// A sound file as interleaved float samples, read a block at a time: decoded by
// libsndfile, or synthesised from MIDI with a General MIDI sound font.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ss {

class SoundSource {
public:
    virtual ~SoundSource() = default;

    virtual int Rate() const = 0;
    virtual int Channels() const = 0;
    // Fills up to `frames` whole frames; 0 at the end (or once the file broke).
    virtual int64_t Read(float* samples, int64_t frames) = 0;
};

// Nothing when the file cannot be decoded here (a format libsndfile does not know, a
// damaged file, MIDI without a sound font).
std::unique_ptr<SoundSource> OpenSoundSource(const std::string& path);

}  // namespace ss
