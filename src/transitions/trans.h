// Starting a transition and the worker thread that runs it.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <thread>

#include "transitions/transition_flags.h"
#include "transitions/transition_run.h"

namespace ss {

// The worker of one transition. It computes the frames on its own thread, has the
// UI thread execute every paint request while it waits, clears CurrentTransition
// and TransitionRunning when done, and then, on the UI thread, runs OnTerminate
// and deletes itself.
class TTransThread {
public:
    TTransThread(const TTransThread&) = delete;
    TTransThread& operator=(const TTransThread&) = delete;

    // The completion handler. Set it on the UI thread before that thread next
    // serves queued work, e.g. right after StartTransition returns.
    std::function<void()> OnTerminate;

private:
    friend TTransThread* StartTransition(const TransitionServices&, PaintTarget&, const QImage&,
                                         int, int, int, bool);
    TTransThread(std::unique_ptr<TransitionRun> run, UiInvoker& ui);
    ~TTransThread() = default;

    void Start();
    void Execute();
    void Finish();

    std::unique_ptr<TransitionRun> run_;
    UiInvoker& ui_;
    std::thread thread_;
};

// Replaces what target shows by picture through effect (0: at once, on this
// thread; outside 0..120: a random effect) in steps frames of at least frameDelay
// ms. Call on the UI thread. Returns at once unless wait is set, in which case it
// serves the UI until the transition has ended. A transition still running is
// skipped and waited for first. A step count below 1 counts as 1.
// Returns the worker when one was started and wait is clear: it lives until the UI
// thread serves its completion, so its OnTerminate can be set right after the
// return, even when the worker has already stopped. Otherwise nullptr.
TTransThread* StartTransition(const TransitionServices& services, PaintTarget& target,
                              const QImage& picture, int effect, int frameDelay, int steps,
                              bool wait);

}  // namespace ss
