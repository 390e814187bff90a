// Short media files made at test time: WAV and MIDI written byte by byte, the other
// formats encoded by ffmpeg from its test sources (a sine tone, a solid colour).
// Names are bytes for the files written here; ffmpeg's take UTF-8 names.
#pragma once

#include <string>

namespace ss::test {

// Mono 16-bit sine tone.
std::string WriteWav(const std::string& path, double seconds);

// The marks at both ends of a marked tone, which show that its first and its last
// samples were heard.
inline constexpr double kStartMarkHz = 2900;
inline constexpr double kEndMarkHz = 3500;
inline constexpr double kMarkSeconds = 0.05;
// A sine tone at half of full scale, 44100 Hz mono: kStartMarkHz for its first
// kMarkSeconds, `hz` in between, kEndMarkHz for its last kMarkSeconds. The extension
// picks the format: .wav written here, any other encoded by ffmpeg (as for
// EncodeWithFfmpeg, .ogg and .flac too) after 0.1 s of silence.
std::string WriteMarkedTone(const std::string& path, double seconds, double hz);
// A WAV file of a plain sine tone at half of full scale.
std::string WriteTone(const std::string& path, double seconds, double hz);
// One piano note (middle C unless told) held for `seconds` at 120 beats a minute;
// `riff` wraps it as RMID.
std::string WriteMidi(const std::string& path, double seconds, bool riff = false, int note = 60);
// The pitch of a MIDI note number.
double NoteHz(int note);
// A song of `seconds`: a three-note piano chord on every beat and a drum hit on
// every half beat, the load of an ordinary MIDI file.
std::string WriteMidiSong(const std::string& path, double seconds);
// A 440 Hz tone. The extension picks the format: .mp3, .wma (sound); .avi, .wmv, .mpg
// (a 64x48 red picture with the tone). Empty when ffmpeg fails.
std::string EncodeWithFfmpeg(const std::string& path, double seconds);

}  // namespace ss::test
