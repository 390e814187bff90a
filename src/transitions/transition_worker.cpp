#include "transitions/transition_worker.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "transitions/error_report.h"

namespace ss {

TransitionWorker::TransitionWorker(const TransitionServices& services) : services_(services) {}

TransitionWorker::~TransitionWorker() {
    // The completion may belong to an owner that is going away too.
    completion_.reset();
    if (flags_.Running) {
        AbortForClose();
        WaitUntilEnded();
    }
    Join();
}

bool TransitionWorker::Start(PaintTarget& target, const QImage& picture, int effect, int frameDelay,
                             int steps, std::function<void()> onEnd, bool wait) {
    // A completion still due belongs to the transition this one replaces; dropped
    // before serving, it cannot run while the running worker is waited for.
    completion_.reset();
    // Two workers would share the flags and the surface: let the running one finish.
    if (flags_.Running) {
        flags_.Skip = true;
        WaitUntilEnded();
    }
    Join();
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    services_.Random.Reseed(static_cast<uint64_t>(now.count()));
    flags_.Abort = false;
    flags_.Skip = false;
    flags_.Running = true;
    // The effects divide by the step count; a window narrower than 4 x speed gives 0.
    steps_ = std::max(steps, 1);

    if (effect == 0 || picture.isNull()) {
        try {
            target.Paint(picture, picture.rect(), picture.rect());
        } catch (...) {
            ReportCaughtError("showing a picture without a transition");
        }
        flags_.Running = false;
        return false;
    }

    try {
        auto run = std::make_unique<TransitionRun>(effect, target, picture, frameDelay, steps_,
                                                   services_, flags_);
        completion_ = std::make_shared<std::function<void()>>(std::move(onEnd));
        thread_ = std::thread(&TransitionWorker::Execute, this, std::move(run),
                              std::weak_ptr(completion_));
    } catch (...) {
        ReportCaughtError("starting transition effect " + std::to_string(effect));
        completion_.reset();
        flags_.Running = false;
        return false;
    }
    if (wait) {
        WaitUntilEnded();
        Complete();
    }
    return true;
}

void TransitionWorker::AbortForClose() {
    // Set first: a worker that sees the abort must also see that its final paint is off.
    flags_.CloseAfter = true;
    flags_.Abort = true;
}

void TransitionWorker::Stop() {
    if (!flags_.Running) return;
    AbortForClose();
    WaitUntilEnded();
    // The completion was queued before the flag cleared; run it now rather than later.
    Complete();
}

void TransitionWorker::Execute(std::unique_ptr<TransitionRun> run,
                               std::weak_ptr<std::function<void()>> onEnd) {
    run->Execute();
    run.reset();
    // Queued before the flag clears, so whoever sees it clear finds it queued. It
    // finds its completion gone when a later Start or the destruction dropped it,
    // and then leaves this object alone.
    services_.Ui.Post([this, onEnd = std::move(onEnd)] {
        if (!onEnd.expired()) Complete();
    });
    flags_.Running = false;
    // A ServeUntil may have served that task before the flag cleared and gone back
    // to waiting for events: wake it to look again. The owner joins this thread
    // before it goes, so the invoker is still there.
    services_.Ui.Post([] {});
}

void TransitionWorker::WaitUntilEnded() {
    services_.Ui.ServeUntil([this] { return !flags_.Running; });
}

void TransitionWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

void TransitionWorker::Complete() {
    Join();
    const Completion onEnd = std::move(completion_);
    if (!onEnd || !*onEnd) return;
    try {
        (*onEnd)();
    } catch (...) {
        ReportCaughtError("transition completion");
    }
}

}  // namespace ss
