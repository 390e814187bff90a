// Every effect of the catalogue on small frames and several step counts: the run
// ends on the new picture, nothing is painted outside the frame, and the effect
// lasts as many frames as its windows and pieces take.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "transitions/effect_catalogue.h"
#include "transitions/recording_target.h"

namespace ss {
namespace {

using FrameRule = std::function<int(int w, int h, int n)>;

struct FrameCount {
    int first, last;
    FrameRule frames;
};

int Steps(int, int, int n) { return n; }
int StepsPlusOne(int, int, int n) { return n + 1; }
int StaggeredQuarters(int, int, int n) { return 9 * (n / 4) + n; }
int PassLength(int value) { return std::max(value, 1); }
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The longest-lived piece or window of each effect, as the effect tables give it.
const FrameCount kFrameCounts[] = {
    {1, 9, Steps},
    {10, 10, StepsPlusOne},
    {11, 13, Steps},
    {14, 14, StaggeredQuarters},
    {15, 15, Steps},
    {16, 16, StaggeredQuarters},
    {17, 18, Steps},
    {19, 20, StaggeredQuarters},
    {21, 22, Steps},
    {23, 23, Steps},
    {24, 24, StepsPlusOne},
    {25, 25, Steps},
    {26, 26, StepsPlusOne},
    {27, 27, Steps},
    {28, 32, StepsPlusOne},
    {33, 33, [](int, int, int n) { return n + 2; }},
    {34, 35, StepsPlusOne},
    {36, 36, [](int, int, int n) { return 9 * (n / 2) + n; }},
    {37, 37, StepsPlusOne},
    {38, 38, [](int, int, int n) { return 9 * (n / 2) + n; }},
    {39, 40, StepsPlusOne},
    {41, 42, [](int, int, int n) { return int(std::lrint(9 * (n * 0.15) + n)); }},
    {43, 43, [](int w, int, int n) { return PassLength(std::min(n, w / 2)); }},
    {44, 44, [](int, int h, int n) { return PassLength(std::min(n, h / 2)); }},
    {45, 45, [](int w, int, int n) { return 2 * PassLength(std::min(n, w / 2)); }},
    {46, 46, [](int, int h, int n) { return 2 * PassLength(std::min(n, h / 2)); }},
    {47, 47, [](int, int, int n) { return 2 * n; }},
    {48, 49, [](int, int, int n) { return 2 * n + 1; }},
    {50, 50, [](int, int, int n) { return 2 * n; }},
    {51, 51, StepsPlusOne},
    {52, 52, [](int, int, int n) { return 2 * n; }},
    {53, 54, [](int, int, int n) { return 2 * n + 1; }},
    {55, 55, [](int, int, int n) { return 2 * n; }},
    {56, 56, StepsPlusOne},
    {57, 60, [](int, int h, int n) { return 2 * PassLength(std::min(n, h / 2)); }},
    {61, 62, [](int, int, int n) { return 10 * std::max(4, n / 3) + 1; }},
    {63, 64, [](int, int h, int n) { return 4 * PassLength(std::min(n / 4, h / 4)); }},
    // The last step of a line drop is not painted.
    {65, 68, [](int, int, int n) { return n - 1; }},
    // Boxes grow or shrink by W div N (at least 1) per side until they reach the sides.
    {69, 70, [](int w, int, int n) { return CeilDiv(w / 2, std::max(1, w / n)); }},
    {71, 72, [](int, int, int n) { return int(n / 1.5) + 2; }},
    {73, 76, [](int, int, int n) { return int(1.5 * n) + 2; }},
    {77, 86, StepsPlusOne},
    {87, 87, [](int, int, int n) { return std::min(CeilDiv(n, 2) + 2, n + 1); }},
    {88, 95, StepsPlusOne},
    {96, 96, [](int, int h, int n) { return std::min(n, h); }},
    {97, 97, [](int w, int, int n) { return std::min(n, w); }},
    // The master alpha climbs by 765 div N (at least 1) while it stays below 255.
    {115, 116, [](int, int, int n) { return 254 / std::max(1, 765 / n); }},
};

std::optional<int> ExpectedFrames(int effect, int w, int h, int n) {
    for (const FrameCount& rule : kFrameCounts)
        if (effect >= rule.first && effect <= rule.last) return rule.frames(w, h, n);
    return std::nullopt;
}

class AllEffectsTest : public testing::TestWithParam<int> {};

// Runs the effect and checks that it ends on the new picture without painting
// outside the frame.
test::RecordedRun RunInsideTheFrame(int effect, QSize size, int steps) {
    test::RecordedRun run(effect, size.width(), size.height(), steps);
    EXPECT_EQ(run.target.Surface(), run.newPicture);
    const QRect frame(QPoint(0, 0), size);
    for (const test::RecordedPaint& request : run.target.requests) {
        if (request.dstRect.isEmpty()) continue;
        EXPECT_TRUE(frame.contains(request.dstRect)) << "frame " << request.frame;
        EXPECT_TRUE(frame.contains(request.srcRect)) << "frame " << request.frame;
    }
    return run;
}

TEST_P(AllEffectsTest, EndsOnTheNewPictureInsideTheFrame) {
    const int effect = GetParam();
    for (const QSize size : {QSize(119, 95), QSize(200, 150)}) {
        for (const int steps : {4, 32, 101}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << ", N = " << steps);
            const test::RecordedRun run = RunInsideTheFrame(effect, size, steps);
            if (const auto frames = ExpectedFrames(effect, size.width(), size.height(), steps))
                EXPECT_EQ(run.Frames(), *frames);
            else
                EXPECT_GT(run.Frames(), 0);
        }
    }
}

// Frames a few pixels small make strips, bands and pass lengths of a pixel or none.
TEST_P(AllEffectsTest, CopesWithTinyFramesAndASingleStep) {
    for (const QSize size : {QSize(1, 1), QSize(5, 2), QSize(2, 7)}) {
        for (const int steps : {1, 4}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << ", N = " << steps);
            RunInsideTheFrame(GetParam(), size, steps);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AllEffectsTest, testing::Range(1, kEffectCount + 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Effect" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace ss
