// What a recording of 16-bit mono sound holds: where a tone of a given frequency
// sounds, where anything sounds, and how loud. Tones are found with Goertzel's
// single-frequency transform over short Hann windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ss::test {

struct Recording {
    std::vector<int16_t> samples;
    int rate = 44100;
    double Seconds() const { return double(samples.size()) / rate; }
};

// A stretch of the recording, in seconds from its start.
struct Span {
    double start = 0;
    double end = 0;
    double Length() const { return end - start; }
};

// Raw little-endian 16-bit mono samples; empty when the file cannot be read.
Recording ReadRawRecording(const std::string& path, int rate);

// The amplitude (1 = full scale) of `frequency` over [from, to).
double ToneLevel(const Recording& recording, double frequency, double from, double to);

// Where `frequency` sounds with at least `threshold` of full scale, to within a few
// milliseconds; breaks shorter than `bridge` seconds are not counted as ends.
std::vector<Span> ToneSpans(const Recording& recording, double frequency, double threshold = 0.05,
                            double bridge = 0.03);

// `tone`, a span of ToneSpans, widened by the marks that touch it: a span of
// `startMarkHz` that ends where it starts and one of `endMarkHz` that starts where it
// ends (to within `slack` seconds). Nothing when either mark is missing.
std::optional<Span> WithMarks(const Recording& recording, Span tone, double startMarkHz,
                              double endMarkHz, double slack = 0.04);

// Where the sound's peak level reaches `threshold` of full scale, by windows of 5 ms,
// breaks shorter than `bridge` seconds bridged.
std::vector<Span> SoundSpans(const Recording& recording, double threshold = 0.01,
                             double bridge = 0.03);

// When the last sample at `threshold` of full scale or more sounds in [from, to);
// `from` when none does.
double LastSoundBefore(const Recording& recording, double from, double to, double threshold);

// The highest absolute sample over [from, to), in dB below full scale (0 at most).
double PeakDbfs(const Recording& recording, double from, double to);

}  // namespace ss::test
