// Runs the transitions of one drawing surface owner, one at a time, each on a
// worker thread of its own.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <thread>

#include "transitions/transition_flags.h"
#include "transitions/transition_run.h"

namespace ss {

// Owned by whoever starts transitions (the item display, the effect preview) and
// used from that owner's UI thread only. The worker computes the frames on its own
// thread and has the UI thread execute every paint request while it waits; as its
// last acts it queues the completion on the UI thread and then clears Running(),
// so whoever sees Running() clear finds the completion queued. Destroying the
// object stops a running transition without its final paint, waits for the worker
// and drops its completion.
class TransitionWorker {
public:
    explicit TransitionWorker(const TransitionServices& services);
    ~TransitionWorker();
    TransitionWorker(const TransitionWorker&) = delete;
    TransitionWorker& operator=(const TransitionWorker&) = delete;

    // Replaces what target shows by picture through effect (0: at once, on this
    // thread; outside 0..120: a random effect) in steps frames of at least
    // frameDelay ms. A step count below 1 counts as 1. A transition still running
    // is skipped and waited for first, and a completion of an earlier transition
    // that has not run yet never runs.
    // Returns whether a worker started; onEnd then runs on this thread after it
    // has ended, unless a later Start or the destruction drops it. With wait set,
    // serves this thread until the transition and its completion are done.
    bool Start(PaintTarget& target, const QImage& picture, int effect, int frameDelay, int steps,
               std::function<void()> onEnd, bool wait = false);

    // The running transition stops at its next check and ends on the whole new picture.
    void Abort() { flags_.Abort = true; }
    void Skip() { flags_.Skip = true; }
    // As Abort, and no transition of this worker paints its final frame any more:
    // the surface is about to go.
    void AbortForClose();
    // AbortForClose, then serves this thread until the worker has ended and its
    // completion has run.
    void Stop();

    bool Running() const { return flags_.Running; }
    // Abort was asked for since the last Start.
    bool AbortRequested() const { return flags_.Abort; }
    // The step count of the current or last transition; 64 before the first.
    int Steps() const { return steps_; }

private:
    using Completion = std::shared_ptr<std::function<void()>>;

    void Execute(std::unique_ptr<TransitionRun> run, std::weak_ptr<std::function<void()>> onEnd);
    void WaitUntilEnded();
    void Join();
    void Complete();

    TransitionServices services_;
    TransitionFlags flags_;
    int steps_ = 64;
    std::thread thread_;
    // The completion of the last worker while it has not run. The worker's queued
    // call holds it weakly, so dropping it here is enough to cancel that call.
    Completion completion_;
};

}  // namespace ss
