// StartTransition with the worker on its own thread and the test's thread serving
// the Qt event loop as the UI thread.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <thread>

#include "transitions/qt_ui_invoker.h"
#include "transitions/recording_target.h"
#include "transitions/system_frame_clock.h"
#include "transitions/trans.h"

namespace ss {
namespace {

using test::RecordingTarget;
using test::TestPicture;

// Both pictures have this size, so newPicture_.rect() covers the whole target.
constexpr int kWidth = 119, kHeight = 95;

class TransThreadTest : public testing::Test {
protected:
    // Also covers a test that left early on a failed ASSERT: the members are destroyed after this,
    // and a running transition still paints into target_. The flags are globals, so they are
    // cleared for the next test.
    void TearDown() override {
        ui_.ServeUntil([] { return !TransitionRunning; });
        // The worker's completion is queued by now: let it join and release the worker.
        QCoreApplication::processEvents();
        AbortTransition = false;
        SkipTransition = false;
        CloseAfterTransition = false;
    }

    // Starts a slow effect (several seconds unless stopped) and returns once it
    // has painted a few frames.
    void StartSlowTransition() {
        TTransThread* worker = StartTransition(services_, target_, newPicture_, 23, 9, 1000, false);
        ASSERT_NE(worker, nullptr);
        // Setting this after the start is in time: the completion is delivered through this
        // thread's event loop, which is not served until the ServeUntil below. For the same reason
        // completed_ needs no lock.
        worker->OnTerminate = [this] {
            completionThread_ = std::this_thread::get_id();
            completed_ = true;
        };
        // Waiting for three paints makes sure that a later stop request hits the effect midway.
        ui_.ServeUntil([this] { return target_.requests.size() >= 3; });
    }

    void ServeUntilCompleted() {
        ui_.ServeUntil([this] { return completed_; });
    }

    void ExpectAllPaintsOnThisThread() const {
        for (const test::RecordedPaint& request : target_.requests)
            ASSERT_EQ(request.thread, std::this_thread::get_id());
    }

    QtUiInvoker ui_;
    SystemFrameClock clock_;
    ThreadSafeRandom random_;
    // Built from the three members above, so it must stay declared after them.
    TransitionServices services_{ui_, clock_, random_};
    QImage newPicture_ = TestPicture(kWidth, kHeight, 2);
    RecordingTarget target_{TestPicture(kWidth, kHeight, 1)};
    bool completed_ = false;
    std::thread::id completionThread_;
};

TEST_F(TransThreadTest, SkipEndsTheAnimationWithTheWholeNewPicture) {
    StartSlowTransition();
    SkipTransition = true;
    ServeUntilCompleted();
    EXPECT_FALSE(TransitionRunning);
    EXPECT_EQ(CurrentTransition.load(), nullptr);
    // Leaves room for frames painted before the stop takes hold, yet is far below the 1000 steps
    // asked for.
    EXPECT_LT(target_.requests.size(), 100u);
    EXPECT_EQ(target_.Surface(), newPicture_);
    EXPECT_EQ(completionThread_, std::this_thread::get_id());
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransThreadTest, AbortWithCloseAfterTransitionLeavesOutTheFinalPaint) {
    StartSlowTransition();
    // Must be set before AbortTransition. The worker runs meanwhile, and with the order reversed
    // it could end the effect and reach the final paint while this flag is still false.
    CloseAfterTransition = true;
    AbortTransition = true;
    ServeUntilCompleted();
    EXPECT_FALSE(TransitionRunning);
    EXPECT_NE(target_.Surface(), newPicture_);
    EXPECT_NE(target_.requests.back().dstRect, newPicture_.rect());
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransThreadTest, WaitServesTheTransitionToItsEndAndAZeroStepCountRunsOneStep) {
    // With the last argument true the call returns only when the transition is over, so no
    // ServeUntil follows.
    StartTransition(services_, target_, newPicture_, 23, 1, 0, true);
    EXPECT_FALSE(TransitionRunning);
    EXPECT_EQ(TransitionSteps, 1);
    // One window frame, then the final full-frame paint.
    ASSERT_EQ(target_.requests.size(), 2u);
    EXPECT_EQ(target_.Surface(), newPicture_);
    ExpectAllPaintsOnThisThread();
}

TEST_F(TransThreadTest, EffectZeroShowsThePictureAtOnceWithoutAWorker) {
    StartTransition(services_, target_, newPicture_, 0, 9, 32, false);
    EXPECT_FALSE(TransitionRunning);
    // Checked without serving the event loop first: nothing may be left pending when the call
    // returns.
    EXPECT_EQ(CurrentTransition.load(), nullptr);
    EXPECT_EQ(target_.Surface(), newPicture_);
}

TEST_F(TransThreadTest, StartingWhileOneRunsFinishesTheRunningOneFirst) {
    StartSlowTransition();
    const QImage third = TestPicture(kWidth, kHeight, 3);
    // The test does not serve the loop between the two starts, so completed_ can only become true
    // inside this call. Only the first worker has the OnTerminate handler that sets it.
    StartTransition(services_, target_, third, 24, 1, 8, true);
    EXPECT_TRUE(completed_);
    EXPECT_FALSE(TransitionRunning);
    EXPECT_EQ(target_.Surface(), third);
    ExpectAllPaintsOnThisThread();
}

}  // namespace
}  // namespace ss
