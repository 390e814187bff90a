// The analysis the sound tests read their recordings with, on recordings made here
// to the sample: where each tone sounds, to within a few milliseconds, tones 300 Hz
// apart kept apart, marks found at a tone's ends, and levels.
#include "support/tone_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ss::test {
namespace {

constexpr int kRate = 44100;
constexpr double kWithin = 0.01;

// Appends `seconds` of a sine at `level` of full scale (0 Hz: silence).
void Append(Recording& recording, double seconds, double hz, double level = 0.5) {
    const size_t count = size_t(seconds * kRate);
    for (size_t i = 0; i < count; ++i) {
        recording.samples.push_back(
            int16_t(level * 32767 * std::sin(2 * std::numbers::pi * hz * double(i) / kRate)));
    }
}

TEST(ToneAnalysisTest, FindsWhereEachToneSoundsAndHowLoud) {
    Recording recording;
    Append(recording, 0.1, 0);
    Append(recording, 0.3, 1000);
    Append(recording, 0.05, 0);
    Append(recording, 0.2, 1300, 0.1);
    Append(recording, 0.1, 0);

    const std::vector<Span> first = ToneSpans(recording, 1000);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first[0].start, 0.1, kWithin);
    EXPECT_NEAR(first[0].end, 0.4, kWithin);
    const std::vector<Span> second = ToneSpans(recording, 1300);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].start, 0.45, kWithin);
    EXPECT_NEAR(second[0].end, 0.65, kWithin);
    EXPECT_TRUE(ToneSpans(recording, 700).empty()) << "a louder tone 300 Hz away leaks nothing";
    EXPECT_NEAR(ToneLevel(recording, 1000, 0.15, 0.35), 0.5, 0.01);

    const std::vector<Span> sound = SoundSpans(recording);
    ASSERT_EQ(sound.size(), 2u) << "the break of 50 ms is a break";
    EXPECT_NEAR(sound[1].end, 0.65, kWithin);
    EXPECT_NEAR(PeakDbfs(recording, 0, recording.Seconds()), -6.0, 0.1);
    EXPECT_NEAR(PeakDbfs(recording, 0.45, 0.65), -20.0, 0.1);
    EXPECT_NEAR(LastSoundBefore(recording, 0, 0.44, 0.01), 0.4, kWithin);
}

TEST(ToneAnalysisTest, MarksWidenATone) {
    Recording recording;
    Append(recording, 0.1, 0);
    Append(recording, 0.05, 2900);
    Append(recording, 0.3, 1000);
    Append(recording, 0.05, 3500);
    Append(recording, 0.1, 0);
    const std::vector<Span> tone = ToneSpans(recording, 1000);
    ASSERT_EQ(tone.size(), 1u);
    const std::optional<Span> whole = WithMarks(recording, tone[0], 2900, 3500);
    ASSERT_TRUE(whole);
    EXPECT_NEAR(whole->start, 0.1, kWithin);
    EXPECT_NEAR(whole->end, 0.5, kWithin);
    EXPECT_FALSE(WithMarks(recording, tone[0], 2900, 4100)) << "no end mark";
}

}  // namespace
}  // namespace ss::test
