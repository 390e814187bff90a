// Short media files made at test time: WAV and MIDI written byte by byte, the other
// formats encoded by ffmpeg from its test sources (a sine tone, a solid colour).
#pragma once

#include <string>

namespace ss::test {

// Mono 16-bit sine tone.
std::string WriteWav(const std::string& path, double seconds);
// One piano note held for `seconds` at 120 beats a minute; `riff` wraps it as RMID.
std::string WriteMidi(const std::string& path, double seconds, bool riff = false);
// A song of `seconds`: a three-note piano chord on every beat and a drum hit on
// every half beat, the load of an ordinary MIDI file.
std::string WriteMidiSong(const std::string& path, double seconds);
// The extension picks the format: .mp3, .wma (sound); .avi, .wmv, .mpg (a 64x48 red
// picture with a tone). Empty when ffmpeg fails.
std::string EncodeWithFfmpeg(const std::string& path, double seconds);

}  // namespace ss::test
