/*
 * Opens a path as one of two sources, a libsndfile decoder or a MIDI synthesiser, which give
 * interleaved float samples through the same Read. OpenSoundSource chooses by IsMidiFile and
 * returns nothing on failure. Both Reads turn a negative count into 0, so the caller sees one kind
 * of end.
 */
#include "sound/sound_source.h"

#include "sound/midi_synth.h"

#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace ss {

namespace {

class DecodedFile final : public SoundSource {
public:
    DecodedFile(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {}
    ~DecodedFile() override { sf_close(file_); }
    // The destructor closes the handle, so a copy would close it a second time.
    DecodedFile(const DecodedFile&) = delete;
    DecodedFile& operator=(const DecodedFile&) = delete;

    int Rate() const override { return info_.samplerate; }
    int Channels() const override { return info_.channels; }
    int64_t Read(float* samples, int64_t frames) override {
        return std::max<sf_count_t>(sf_readf_float(file_, samples, frames), 0);
    }

private:
    SNDFILE* file_;
    SF_INFO info_;
};

class SynthesisedMidi final : public SoundSource {
public:
    explicit SynthesisedMidi(std::unique_ptr<MidiSynth> synth) : synth_(std::move(synth)) {}

    int Rate() const override { return kMidiSampleRate; }
    int Channels() const override { return kMidiChannels; }
    int64_t Read(float* samples, int64_t frames) override {
        pcm_.resize(size_t(frames) * kMidiChannels);
        const int64_t count = std::max<int64_t>(synth_->ReadFrames(pcm_.data(), frames), 0);
        // Dividing by 32768 turns -32768 into -1 and 16384 into 0.5; 32767 stays just below 1.
        std::transform(pcm_.begin(), pcm_.begin() + count * kMidiChannels, samples,
                       [](int16_t s) { return float(s) / 32768.0f; });
        return count;
    }

private:
    std::unique_ptr<MidiSynth> synth_;
    std::vector<int16_t> pcm_;
};

}  // namespace

std::unique_ptr<SoundSource> OpenSoundSource(const std::string& path) {
    // A MIDI file without a font or a synth ends in this branch and is not tried with libsndfile.
    if (IsMidiFile(path)) {
        const std::string font = FindSoundFont();
        std::unique_ptr<MidiSynth> synth = font.empty() ? nullptr : MidiSynth::Open(path, font);
        if (!synth) return nullptr;
        return std::make_unique<SynthesisedMidi>(std::move(synth));
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return nullptr;
    if (info.samplerate <= 0 || info.channels <= 0 || info.frames <= 0) {
        // No DecodedFile owns the handle yet, so it is closed by hand.
        sf_close(file);
        return nullptr;
    }
    // Integer formats come scaled to [-1, 1], as the output takes them.
    sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    return std::make_unique<DecodedFile>(file, info);
}

}  // namespace ss
