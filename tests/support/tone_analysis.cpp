/*
 * Finds where and how loudly a mono 16-bit recording sounds by stepping short windows over its
 * samples. ToneSpans asks ToneLevel, a Goertzel filter, about each hop, while SoundSpans looks at
 * raw sample peaks; both pass their yes-or-no test to SpansOf, which joins the hops that pass into
 * spans. WithMarks builds on ToneSpans to attach neighbouring tones. Times are seconds from the
 * recording's start, and SampleAt turns them into clamped indices, so a range that runs past the
 * end shrinks.
 */
#include "support/tone_analysis.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace ss::test {

namespace {

constexpr double kWindowSeconds = 0.02;  // 50 Hz wide bins: tones 300 Hz apart stay apart
// A quarter of the tone window, so neighbouring tone windows overlap by 15 ms and span edges move
// in steps of 5 ms.
constexpr double kHopSeconds = 0.005;

// Rounds down and may return samples.size(), which works as the end of a half-open range: at 44100
// Hz, 0.005 s gives index 220. Negative times count as 0.
size_t SampleAt(const Recording& recording, double seconds) {
    return std::clamp<size_t>(size_t(std::max(0.0, seconds) * recording.rate), 0,
                              recording.samples.size());
}

// Spans of the hops (of kHopSeconds, the first centred at `firstCentre`) for which
// `sounds` holds, with short breaks bridged.
std::vector<Span> SpansOf(size_t hops, double firstCentre, double bridge,
                          const std::function<bool(size_t)>& sounds) {
    std::vector<Span> spans;
    for (size_t hop = 0; hop < hops; ++hop) {
        if (!sounds(hop)) continue;
        // Each hop stands for the 5 ms around its centre, not for its whole window: with the first
        // centre at 0.01, hop 0 covers 0.0075 to 0.0125 s.
        const double start = firstCentre + (double(hop) - 0.5) * kHopSeconds;
        const double end = start + kHopSeconds;
        // Five silent hops leave a gap of 25 ms, which a bridge of 0.03 closes; seven leave 35 ms
        // and begin a new span.
        if (!spans.empty() && start - spans.back().end <= bridge) {
            spans.back().end = end;
        } else {
            spans.push_back({start, end});
        }
    }
    return spans;
}

}  // namespace

Recording ReadRawRecording(const std::string& path, int rate) {
    Recording recording;
    recording.rate = rate;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return recording;
    const QByteArray bytes = file.readAll();
    // An odd last byte is dropped. The copy below swaps no bytes, so it relies on a little-endian
    // host.
    recording.samples.resize(size_t(bytes.size()) / 2);
    std::memcpy(recording.samples.data(), bytes.constData(), recording.samples.size() * 2);
    return recording;
}

double ToneLevel(const Recording& recording, double frequency, double from, double to) {
    const size_t first = SampleAt(recording, from);
    const size_t count = SampleAt(recording, to) - first;
    // The Hann window divides by count - 1, which a single sample would make zero.
    if (count < 2) return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / recording.rate);
    double previous = 0;
    double beforePrevious = 0;
    double windowSum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double hann =
            0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(count - 1));
        windowSum += hann;
        const double x = hann * recording.samples[first + i] / 32768.0;
        // Goertzel's recurrence: two remembered values are enough to get one frequency's strength
        // without a full transform.
        const double current = x + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    // A sine of amplitude A leaves a magnitude of about A * windowSum / 2, so this gives A back
    // whatever the window's length. For 882 samples the sum is 440.5, and amplitude 0.5 leaves
    // about 110. Rounding can push a tiny power below zero, hence the max.
    return 2 * std::sqrt(std::max(0.0, power)) / windowSum;
}

std::vector<Span> ToneSpans(const Recording& recording, double frequency, double threshold,
                            double bridge) {
    const double length = recording.Seconds();
    if (length < kWindowSeconds) return {};
    // Counts only windows that fit whole: 0.103 s leaves 0.083 s to step through, so 16 steps and
    // the first window make 17.
    const size_t hops = size_t((length - kWindowSeconds) / kHopSeconds) + 1;
    return SpansOf(hops, kWindowSeconds / 2, bridge, [&](size_t hop) {
        const double from = double(hop) * kHopSeconds;
        return ToneLevel(recording, frequency, from, from + kWindowSeconds) >= threshold;
    });
}

std::optional<Span> WithMarks(const Recording& recording, Span tone, double startMarkHz,
                              double endMarkHz, double slack) {
    std::optional<double> start;
    for (const Span& mark : ToneSpans(recording, startMarkHz)) {
        // When several marks touch the tone, the last one found wins.
        if (std::abs(mark.end - tone.start) <= slack) start = mark.start;
    }
    std::optional<double> end;
    for (const Span& mark : ToneSpans(recording, endMarkHz)) {
        if (std::abs(mark.start - tone.end) <= slack) end = mark.end;
    }
    if (!start || !end) return std::nullopt;
    return Span{*start, *end};
}

std::vector<Span> SoundSpans(const Recording& recording, double threshold, double bridge) {
    // A remainder shorter than a hop at the end is not looked at.
    const size_t hops = size_t(recording.Seconds() / kHopSeconds);
    const int limit = int(threshold * 32768);
    return SpansOf(hops, kHopSeconds / 2, bridge, [&](size_t hop) {
        const double from = double(hop) * kHopSeconds;
        const auto first = recording.samples.begin() + long(SampleAt(recording, from));
        const auto last = recording.samples.begin() + long(SampleAt(recording, from + kHopSeconds));
        return std::any_of(first, last, [limit](int16_t s) { return std::abs(int(s)) >= limit; });
    });
}

double LastSoundBefore(const Recording& recording, double from, double to, double threshold) {
    const int limit = int(threshold * 32768);
    // i is one past the sample tested, so the unsigned index never drops below zero, and the time
    // returned is that sample's end.
    for (size_t i = SampleAt(recording, to); i > SampleAt(recording, from); --i) {
        if (std::abs(int(recording.samples[i - 1])) >= limit) return double(i) / recording.rate;
    }
    return from;
}

double PeakDbfs(const Recording& recording, double from, double to) {
    int peak = 0;
    for (size_t i = SampleAt(recording, from); i < SampleAt(recording, to); ++i)
        peak = std::max(peak, std::abs(int(recording.samples[i])));
    // Zero has no logarithm, so pure silence reads -120, below the -90 dB or so of a single step.
    // A sample of -32768 would come out just above 0, hence the min.
    return peak == 0 ? -120 : std::min(0.0, 20 * std::log10(peak / 32767.0));
}

}  // namespace ss::test
