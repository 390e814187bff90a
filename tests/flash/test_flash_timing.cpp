/*
 * Feeds hand-picked clock readings, durations and memory sizes to the classes under test, so no
 * test sleeps or starts a process. FlashEndWatch gets events with a time in milliseconds and is
 * then asked whether the movie still plays at a given moment. PlanFlashItem turns a stored
 * duration into a plan, and FlashItemTimer is ticked with the answer to whether the movie plays.
 * RendererRecycling gets a process size at each closed movie and answers whether to start a fresh
 * process.
 */
#include "flash/flash_end_watch.h"
#include "flash/flash_item_timer.h"
#include "flash/renderer_recycling.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

struct QuietCase {
    const char* Name;
    double FrameRate;
    int64_t QuietMs;
};

class QuietTimeTest : public testing::TestWithParam<QuietCase> {};

TEST_P(QuietTimeTest, StopsAfterThreeFrameIntervalsWithinBounds) {
    FlashEndWatch watch;
    watch.Start(GetParam().FrameRate, 1000);
    EXPECT_EQ(watch.QuietMs(), GetParam().QuietMs);
    watch.FrameReported(1, 1500);
    // The quiet time runs from the report at 1500, not from the start at 1000, and its end is
    // exclusive: the last playing millisecond is one before the sum.
    EXPECT_TRUE(watch.IsPlaying(1500 + GetParam().QuietMs - 1));
    EXPECT_FALSE(watch.IsPlaying(1500 + GetParam().QuietMs));
    EXPECT_EQ(watch.LastFrame(), 1);
}

// Three intervals at 5 frames a second are 3 * 200 = 600 ms, at 1 they are 3000. At 30 they are
// just 100, which the floor replaces; at 0.01 they would be 300000, which the ceiling cuts. A rate
// of zero has no interval and takes the ceiling too.
INSTANTIATE_TEST_SUITE_P(Rates, QuietTimeTest,
                         testing::Values(QuietCase{"Fast", 30, FlashEndWatch::QuietFloorMs},
                                         QuietCase{"Slow", 5, 600},
                                         QuietCase{"OneFrameASecond", 1, 3000},
                                         QuietCase{"Crawling", 0.01, FlashEndWatch::QuietCeilingMs},
                                         QuietCase{"ZeroRate", 0, FlashEndWatch::QuietCeilingMs}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FlashEndWatch, KeepsPlayingWhileReportsKeepComing) {
    FlashEndWatch watch;
    watch.Start(12, 0);
    for (int64_t t = 100; t < 5000; t += 200) {
        // The frame numbers run 1, 2, 3, 1 and so on, so a timeline that loops back counts as
        // playing. The 200 ms between reports stay below the three intervals of 250 ms at 12
        // frames a second.
        watch.FrameReported(int(t / 200) % 3 + 1, t);
        EXPECT_TRUE(watch.IsPlaying(t + 200));
    }
}

// One timeline frame, animated by its movie clips: the reports stop at once, the
// stage keeps changing.
TEST(FlashEndWatch, AStageThatKeepsChangingKeepsAMovieWithAStoppedTimelinePlaying) {
    FlashEndWatch watch;
    watch.Start(12, 0);
    watch.Changed(50);  // the player drawing the background before the first frame
    watch.FrameReported(1, 100);
    for (int64_t t = 200; t < 5000; t += 100) {
        watch.Changed(t);
        EXPECT_TRUE(watch.IsPlaying(t + 100)) << t;
    }
    // The last change came at 4900, so the quiet time counts from there and no longer from the
    // report at 100.
    EXPECT_TRUE(watch.IsPlaying(4900 + watch.QuietMs() - 1));
    EXPECT_FALSE(watch.IsPlaying(4900 + watch.QuietMs()));
}

TEST(FlashEndWatch, AStageChangeBeforeTheFirstReportDoesNotStartTheQuietTime) {
    FlashEndWatch watch;
    watch.Start(12, 0);
    watch.Changed(100);
    // Had the change at 100 begun the quiet time, the movie would have ended by now; the longer
    // start-up limit still holds.
    EXPECT_TRUE(watch.IsPlaying(100 + watch.QuietMs() + 1));
}

TEST(FlashEndWatch, AMovieThatNeverReportsStopsAfterTheStartUpLimit) {
    FlashEndWatch watch;
    watch.Start(12, 500);
    EXPECT_TRUE(watch.IsPlaying(500 + FlashEndWatch::StartUpLimitMs - 1));
    EXPECT_FALSE(watch.IsPlaying(500 + FlashEndWatch::StartUpLimitMs));
    EXPECT_EQ(watch.LastFrame(), std::nullopt);
}

// A movie that cannot report (ActionScript 3) starts at its first frame on screen
// and plays while what it shows or plays changes.
TEST(FlashEndWatch, AMovieWithoutReportsPlaysWhileItChangesFromItsFirstFrameOnScreen) {
    FlashEndWatch watch;
    watch.Start(12, 0);
    watch.Changed(100);  // the player drawing the background before the first frame
    EXPECT_TRUE(watch.IsPlaying(FlashEndWatch::StartUpLimitMs - 1));
    watch.FirstFrameDrawn(400);
    for (int64_t t = 500; t < 3000; t += 100) {
        watch.Changed(t);
        EXPECT_TRUE(watch.IsPlaying(t + watch.QuietMs() - 1)) << t;
    }
    EXPECT_FALSE(watch.IsPlaying(2900 + watch.QuietMs()));
    watch.Reset();
    // 2900 lies within the quiet time of the last change, so the reset alone makes this false.
    EXPECT_FALSE(watch.IsPlaying(2900));
}

TEST(FlashEndWatch, AStillMovieWithoutReportsStopsAQuietTimeAfterItsFirstFrame) {
    FlashEndWatch watch;
    watch.Start(24, 0);
    watch.FirstFrameDrawn(300);
    EXPECT_TRUE(watch.IsPlaying(300 + watch.QuietMs() - 1));
    EXPECT_FALSE(watch.IsPlaying(300 + watch.QuietMs()));
}

TEST(FlashEndWatch, PausedIsNotPlayingAndResumingWaitsAfresh) {
    FlashEndWatch watch;
    watch.Start(12, 0);
    watch.FrameReported(1, 100);
    watch.Pause();
    // Only 50 ms after a report the quiet time is still open, so the answer comes from the pause.
    EXPECT_FALSE(watch.IsPlaying(150));
    watch.FrameReported(2, 160);  // a report in flight while paused
    EXPECT_EQ(watch.LastFrame(), 1);
    // Not yet on screen: still starting after the resume.
    watch.Resume(5000);
    EXPECT_TRUE(watch.IsPlaying(5000 + FlashEndWatch::StartUpLimitMs - 1));
    watch.FrameReported(2, 5100);
    EXPECT_FALSE(watch.IsPlaying(5100 + watch.QuietMs()));
    // On screen: the quiet time counts from the resume.
    watch.FirstFrameDrawn(5200);
    watch.Pause();
    watch.Resume(9000);
    EXPECT_TRUE(watch.IsPlaying(9000 + watch.QuietMs() - 1));
    EXPECT_FALSE(watch.IsPlaying(9000 + watch.QuietMs()));
}

TEST(FlashEndWatch, NothingStartedIsNotPlaying) { EXPECT_FALSE(FlashEndWatch().IsPlaying(0)); }

struct PlanCase {
    const char* Name;
    int Duration;
    FlashItemPlan Expected;
};

// No case has 7 as its own duration, so a 7 in a plan can have come just from the global time.
constexpr int GlobalSeconds = 7;

class PlanFlashItemTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanFlashItemTest, FollowsTheDurationTable) {
    EXPECT_EQ(PlanFlashItem(GetParam().Duration, GlobalSeconds), GetParam().Expected);
}

// Zero takes the global time and a positive duration stands as it is. Negative ones get 86400
// seconds, a day, and -7 is treated like -1; just -2 turns the first flag off. A stored 86400 is
// an ordinary duration and differs from -1 by its empty last value.
INSTANTIATE_TEST_SUITE_P(
    Durations, PlanFlashItemTest,
    testing::Values(PlanCase{"NeverEnds", -2, {false, 86400, 86400}},
                    PlanCase{"UntilStopped", -1, {true, 86400, 86400}},
                    PlanCase{"OtherNegative", -7, {true, 86400, 86400}},
                    PlanCase{"GlobalTime", 0, {true, GlobalSeconds, std::nullopt}},
                    PlanCase{"OwnTime", 12, {true, 12, std::nullopt}},
                    PlanCase{"StoredNeverEnds", 86400, {true, 86400, std::nullopt}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FlashItemTimer, EndsAWatchedItemOnlyOnceItsMovieStopped) {
    FlashItemTimer timer;
    timer.Begin(-1, GlobalSeconds);
    EXPECT_FALSE(timer.Tick(true));
    EXPECT_TRUE(timer.Tick(false));
    timer.Close();
    EXPECT_FALSE(timer.Tick(false));
}

TEST(FlashItemTimer, NeverEndsAnItemWithoutWatch) {
    FlashItemTimer timer;
    timer.Begin(-2, GlobalSeconds);
    EXPECT_FALSE(timer.Watching());
    EXPECT_FALSE(timer.Tick(false));
}

TEST(RendererRecycling, StartsAfreshOnceTheProcessGrewByTheLimitSinceItsFirstMovie) {
    constexpr int64_t MiB = 1 << 20;
    RendererRecycling recycling(64 * MiB);
    EXPECT_FALSE(recycling.MovieClosed(300 * MiB));  // the baseline
    // A smaller size leaves the baseline at 300 MiB. Measured from 250, the next call with 363
    // would already have grown by 113 and passed the limit; from 300 it is 63, and 364 reaches the
    // 64 exactly.
    EXPECT_FALSE(recycling.MovieClosed(250 * MiB));
    EXPECT_FALSE(recycling.MovieClosed(363 * MiB));
    EXPECT_TRUE(recycling.MovieClosed(364 * MiB));
    // The new process is measured from its own first movie.
    EXPECT_FALSE(recycling.MovieClosed(200 * MiB));
    EXPECT_FALSE(recycling.MovieClosed(263 * MiB));
    EXPECT_TRUE(recycling.MovieClosed(264 * MiB));
}

}  // namespace
}  // namespace ss
