// Turns a Standard MIDI File (or its RIFF wrapping, .rmi) into 16-bit stereo PCM (or a
// WAV stream of it) with a General MIDI sound font, a block at a time, so playback can start
// before the whole song is rendered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace ss {

constexpr int kMidiSampleRate = 44100;
constexpr int kMidiChannels = 2;

// .mid, .midi and .rmi, in any letter case.
bool IsMidiFile(const std::string& path);

// The sound font: $SSPLAYER_SOUNDFONT when set, else the first of Debian's General MIDI
// fonts that exists; empty when there is none.
std::string FindSoundFont();

class MidiSynth {
public:
    // Nothing when the file is not MIDI or the sound font cannot be loaded.
    static std::unique_ptr<MidiSynth> Open(const std::string& midiPath,
                                           const std::string& soundFont);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Fills up to `bytes` of a WAV stream: a header that leaves the length open, then
    // interleaved little-endian PCM in whole frames; 0 once the song and the release
    // of its last notes have been rendered.
    int64_t Read(char* buffer, uint64_t bytes);
    // The same song as bare interleaved frames, without the header: up to `frames`
    // of them, 0 at its end, -1 when the synth broke.
    int64_t ReadFrames(int16_t* samples, int64_t frames);

private:
    MidiSynth() = default;
    // The song's last event has been rendered.
    bool SongPlayed() const;

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int64_t headerLeft_ = 0;   // bytes of the WAV header still to be read
    bool inTail_ = false;      // the song is over, its notes fade
    int64_t tailFrames_ = 0;   // rendered since
    int64_t quietFrames_ = 0;  // rendered in a row below the quiet level
};

}  // namespace ss
