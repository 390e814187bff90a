// The transition body on the test's thread: effect choice, the closing paint,
// pacing, stop requests and failures inside an effect.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "transitions/effect_catalogue.h"
#include "transitions/recording_target.h"

namespace ss {
namespace {

using test::InlineUiInvoker;
using test::ManualFrameClock;
using test::RecordedRun;
using test::RecordingTarget;
using test::TestPicture;

class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(int value) : value_(value) {}
    int Next(int n) override { return n > 0 ? value_ % n : 0; }
    void Reseed(uint64_t) override {}

private:
    int value_;
};

TEST(TransitionRunTest, NumbersOutsideTheCatalogueRunARandomEffect) {
    struct Case {
        int effect, draw, runs;
    };
    for (const Case c : {Case{121, 22, 23}, Case{-1, 0, 1}, Case{1000, 119, 120}}) {
        SCOPED_TRACE(c.effect);
        FixedRandom random(c.draw);
        const RecordedRun chosen(c.effect, 119, 95, 8, &random);
        const RecordedRun direct(c.runs, 119, 95, 8);
        ASSERT_EQ(chosen.target.requests.size(), direct.target.requests.size());
        for (size_t i = 0; i < chosen.target.requests.size(); ++i) {
            EXPECT_EQ(chosen.target.requests[i].dstRect, direct.target.requests[i].dstRect);
            EXPECT_EQ(chosen.target.requests[i].frame, direct.target.requests[i].frame);
        }
        EXPECT_EQ(chosen.target.Surface(), chosen.newPicture);
    }
}

TEST(TransitionRunTest, CloseAfterTransitionLeavesOutTheFinalPaint) {
    // A line drop's last frame still shows the stretched line right of its band.
    const RecordedRun run(65, 200, 150, 4, nullptr, /*closing=*/true);
    EXPECT_EQ(run.Frames(), 3);
    EXPECT_EQ(run.target.Surface().pixel(199, 75), run.newPicture.pixel(150, 75));
    EXPECT_EQ(run.target.Surface().pixel(149, 75), run.newPicture.pixel(149, 75));
}

// Throws from the given paint request on.
class FailingTarget final : public PaintTarget {
public:
    FailingTarget(QImage surface, int failAt) : inner_(std::move(surface)), failAt_(failAt) {}
    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override {
        if (++paints_ == failAt_) throw std::runtime_error("surface lost");
        inner_.Paint(source, srcRect, dstRect);
    }
    QImage Snapshot(const QSize& size) const override { return inner_.Snapshot(size); }
    const QImage& Surface() const { return inner_.Surface(); }

private:
    RecordingTarget inner_;
    int failAt_, paints_ = 0;
};

TEST(TransitionRunTest, AFailureInsideTheEffectStillEndsOnTheNewPicture) {
    const QImage oldPicture = TestPicture(119, 95, 1), newPicture = TestPicture(119, 95, 2);
    FailingTarget target(oldPicture, 3);
    InlineUiInvoker ui;
    ManualFrameClock clock;
    ThreadSafeRandom random;
    TransitionFlags flags;
    TransitionRun run(23, target, newPicture, 1, 32, {ui, clock, random}, flags);
    testing::internal::CaptureStderr();
    run.Execute();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ssplayer: transition effect 23: surface lost\n");
    EXPECT_EQ(target.Surface(), newPicture);
    // The effect ended at the failure: three frames began, no more.
    EXPECT_EQ(clock.Now(), 2u);
}

// Raises a flag once the code under test has slept `limit` ms in all.
class FlagRaisingClock final : public FrameClock {
public:
    FlagRaisingClock(std::atomic<bool>& flag, uint32_t limit) : flag_(flag), limit_(limit) {}
    uint32_t TickMs() override { return now_; }
    void SleepMs(int ms) override {
        EXPECT_EQ(ms, 1);
        now_ += ms;
        if (now_ >= limit_) flag_ = true;
    }

private:
    std::atomic<bool>& flag_;
    uint32_t limit_;
    uint32_t now_ = 0;
};

TEST(TransitionRunTest, FramesArePacedAndAStopEndsTheEffectWithinAFrame) {
    for (std::atomic<bool> TransitionFlags::*flag :
         {&TransitionFlags::Abort, &TransitionFlags::Skip}) {
        TransitionFlags flags;
        const QImage newPicture = TestPicture(200, 150, 2);
        ManualFrameClock frameStamps;  // never advanced: requests are stamped 0
        RecordingTarget target(TestPicture(200, 150, 1), &frameStamps);
        InlineUiInvoker ui;
        FlagRaisingClock clock(flags.*flag, 20);
        ThreadSafeRandom random;
        TransitionRun run(23, target, newPicture, 9, 100, {ui, clock, random}, flags);
        run.Execute();
        // Frames begin at 0, 9 and 18 ms; the stop at 20 ms ends the third one's wait.
        EXPECT_EQ(target.requests.size(), 3u + 1u);
        EXPECT_EQ(target.Surface(), newPicture);
    }
}

TEST(TransitionRunTest, NoFrameDelayMeansNoSleeping) {
    TransitionFlags flags;
    FlagRaisingClock clock(flags.Skip, 1);
    RecordingTarget target(TestPicture(119, 95, 1));
    InlineUiInvoker ui;
    ThreadSafeRandom random;
    TransitionRun run(1, target, TestPicture(119, 95, 2), 0, 16, {ui, clock, random}, flags);
    run.Execute();
    EXPECT_FALSE(flags.Skip);
    EXPECT_EQ(target.requests.size(), 16u + 1u);
}

// Every reading of the time finds another `frameCost` ms gone: each frame has
// already taken its delay by the time its wait begins.
class SlowFrameClock final : public FrameClock {
public:
    explicit SlowFrameClock(uint32_t frameCost) : frameCost_(frameCost) {}
    uint32_t TickMs() override { return now_ += frameCost_; }
    void SleepMs(int ms) override {
        ++sleeps;
        now_ += ms;
    }
    int sleeps = 0;

private:
    uint32_t frameCost_;
    uint32_t now_ = 0;
};

TEST(TransitionRunTest, AFrameThatTookItsDelayIsNotSleptAfter) {
    SlowFrameClock clock(9);
    RecordingTarget target(TestPicture(119, 95, 1));
    InlineUiInvoker ui;
    ThreadSafeRandom random;
    TransitionFlags flags;
    TransitionRun run(23, target, TestPicture(119, 95, 2), 9, 16, {ui, clock, random}, flags);
    run.Execute();
    EXPECT_GT(target.requests.size(), 2u);
    EXPECT_EQ(clock.sleeps, 0);
}

// A surface that gives out its own pixels as the snapshot, as the show's view does,
// and counts the paints that find them still shared: each copies the whole frame.
class SharingTarget final : public PaintTarget {
public:
    explicit SharingTarget(QImage surface) : surface_(std::move(surface)) {}
    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override {
        if (!surface_.isDetached()) ++copies;
        raster::CopyScaled(surface_, dstRect, source, srcRect);
    }
    // A composed frame takes the place of the surface's pixels, as one written into
    // the window's backing store does, without a copy of them.
    void PaintComposed(const QSize& size, const FrameComposition& compose) override {
        QImage frame = raster::NewBitmap(size.width(), size.height());
        compose(frame, false);
        surface_ = frame;
    }
    QImage Snapshot(const QSize&) const override { return surface_; }

    int copies = 0;

private:
    QImage surface_;
};

// At 4K a frame is 33 MB: effects that read the old picture while they paint compose
// their frames, the others let go of it, and no effect copies the surface.
TEST(TransitionRunTest, NoEffectCopiesTheSurface) {
    const QImage newPicture = TestPicture(119, 95, 2);
    for (int effect = 1; effect <= kEffectCount; ++effect) {
        SharingTarget target(TestPicture(119, 95, 1));
        ManualFrameClock clock;
        InlineUiInvoker ui;
        ThreadSafeRandom random(7);
        TransitionFlags flags;
        TransitionRun(effect, target, newPicture, 1, 8, {ui, clock, random}, flags).Execute();
        EXPECT_EQ(target.copies, 0) << "effect " << effect;
    }
}

}  // namespace
}  // namespace ss
