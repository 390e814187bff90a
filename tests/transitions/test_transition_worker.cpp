// TransitionWorker with the worker on its own thread and the test's thread serving
// the Qt event loop as the UI thread.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include <thread>

#include "transitions/qt_ui_invoker.h"
#include "transitions/recording_target.h"
#include "transitions/system_frame_clock.h"
#include "transitions/transition_worker.h"

namespace ss {
namespace {

using test::RecordingTarget;
using test::TestPicture;

// Drives real transitions against a recording target and checks how they end: skipped, aborted,
// waited for, replaced, stopped or destroyed. The slow tests serve the invoker's queue until three
// paints are recorded, so they act while the worker is still midway. The tell-tale is the surface:
// a transition that ends normally or by a skip finishes with a full paint of the new picture,
// while an abort, a stop or a destruction leaves the two pictures mixed. Completions are checked
// apart from that, since some endings deliver them and others drop them.
constexpr int kWidth = 119, kHeight = 95;

class TransitionWorkerTest : public testing::Test {
protected:
    // Starts a slow effect (several seconds unless stopped) and returns once it
    // has painted a few frames.
    void StartSlowTransition() {
        // An ASSERT in a helper leaves just the helper, not the test, but it keeps a failed start
        // from waiting below for paints that would not come. The final number is the step count.
        ASSERT_TRUE(worker_.Start(target_, newPicture_, 23, 9, 1000, [this] {
            completionThread_ = std::this_thread::get_id();
            ++completions_;
        }));
        // Three paints show that the effect is under way, yet leave nearly all of its 1000 steps
        // undone.
        ui_.ServeUntil([this] { return target_.requests.size() >= 3; });
    }

    void ServeUntilCompleted() {
        ui_.ServeUntil([this] { return completions_ > 0; });
    }

    void ExpectAllPaintsOnThisThread() const {
        // The loop ends at the first paint from a foreign thread, so a long run reports one
        // failure instead of hundreds.
        for (const test::RecordedPaint& request : target_.requests)
            ASSERT_EQ(request.thread, std::this_thread::get_id());
    }

    QtUiInvoker ui_;
    SystemFrameClock clock_;
    ThreadSafeRandom random_;
    QImage newPicture_ = TestPicture(kWidth, kHeight, 2);
    RecordingTarget target_{TestPicture(kWidth, kHeight, 1)};
    int completions_ = 0;
    std::thread::id completionThread_;
    // Declared last, so it is destroyed first: the thread is joined while the target, the invoker
    // and the counters its callbacks use still exist.
    TransitionWorker worker_{{ui_, clock_, random_}};
};

TEST_F(TransitionWorkerTest, SkipEndsTheAnimationWithTheWholeNewPicture) {
    StartSlowTransition();
    worker_.Skip();
    ServeUntilCompleted();
    EXPECT_FALSE(worker_.Running());
    // Of 1000 steps fewer than 100 were painted, so the end came from the skip and not from the
    // effect running out.
    EXPECT_LT(target_.requests.size(), 100u);
    EXPECT_EQ(target_.Surface(), newPicture_);
    EXPECT_EQ(completionThread_, std::this_thread::get_id());
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransitionWorkerTest, AbortForCloseLeavesOutTheFinalPaint) {
    StartSlowTransition();
    worker_.AbortForClose();
    ServeUntilCompleted();
    EXPECT_FALSE(worker_.Running());
    EXPECT_TRUE(worker_.AbortRequested());
    EXPECT_NE(target_.Surface(), newPicture_);
    // The final paint covers the whole picture rectangle, so a smaller last rectangle shows that
    // it was left out.
    EXPECT_NE(target_.requests.back().dstRect, newPicture_.rect());
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransitionWorkerTest, WaitServesTheTransitionToItsEndAndAZeroStepCountRunsOneStep) {
    bool completed = false;
    // The last argument makes Start serve the loop itself and return after the completion has run,
    // so the checks below need no ServeUntil.
    EXPECT_TRUE(worker_.Start(
        target_, newPicture_, 23, 1, 0, [&] { completed = true; }, true));
    EXPECT_FALSE(worker_.Running());
    EXPECT_TRUE(completed);
    EXPECT_EQ(worker_.Steps(), 1);
    // One window frame, then the final full-frame paint.
    ASSERT_EQ(target_.requests.size(), 2u);
    EXPECT_EQ(target_.Surface(), newPicture_);
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransitionWorkerTest, EffectZeroShowsThePictureAtOnceWithoutAWorker) {
    bool completed = false;
    EXPECT_FALSE(worker_.Start(target_, newPicture_, 0, 9, 32, [&] { completed = true; }));
    EXPECT_FALSE(worker_.Running());
    EXPECT_EQ(target_.Surface(), newPicture_);
    // Gives a completion that was queued by mistake the chance to arrive before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
}

// Next and Back start the next transition over a running one: the skipped one
// must not restart the slide timer behind the new one's back.
TEST_F(TransitionWorkerTest, StartingWhileOneRunsSkipsItAndDropsItsCompletion) {
    StartSlowTransition();
    const QImage third = TestPicture(kWidth, kHeight, 3);
    bool thirdCompleted = false;
    ASSERT_TRUE(worker_.Start(target_, third, 24, 1, 8, [&] { thirdCompleted = true; }));
    ui_.ServeUntil([&] { return thirdCompleted; });
    // Serves whatever the skipped transition may still have queued, so that a late completion
    // would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(completions_, 0);
    EXPECT_FALSE(worker_.Running());
    EXPECT_EQ(target_.Surface(), third);
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransitionWorkerTest, StopEndsWithoutTheFinalPaintAndRunsTheCompletionAtOnce) {
    StartSlowTransition();
    worker_.Stop();
    // No events were served since Stop, so the completion ran inside the call. The second count
    // below, after serving, shows that it was not queued as well.
    EXPECT_EQ(completions_, 1);
    EXPECT_FALSE(worker_.Running());
    EXPECT_NE(target_.Surface(), newPicture_);
    QCoreApplication::processEvents();
    EXPECT_EQ(completions_, 1);
}

TEST(TransitionWorkerLifetimeTest,
     DestroyingAWorkerMidTransitionStopsAndJoinsWithoutItsCompletion) {
    QtUiInvoker ui;
    SystemFrameClock clock;
    ThreadSafeRandom random;
    const QImage newPicture = TestPicture(kWidth, kHeight, 2);
    RecordingTarget target{TestPicture(kWidth, kHeight, 1)};
    bool completed = false;
    {
        TransitionWorker worker({ui, clock, random});
        ASSERT_TRUE(worker.Start(target, newPicture, 23, 9, 1000, [&] { completed = true; }));
        ui.ServeUntil([&] { return target.requests.size() >= 3; });
    }
    // The worker is gone here. A paint still queued for it would be delivered by processEvents and
    // raise this count.
    const size_t paints = target.requests.size();
    QCoreApplication::processEvents();
    EXPECT_FALSE(completed);
    EXPECT_EQ(target.requests.size(), paints);
    EXPECT_NE(target.Surface(), newPicture);
}

}  // namespace
}  // namespace ss
