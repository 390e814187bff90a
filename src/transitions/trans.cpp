#include "transitions/trans.h"

#include <algorithm>
#include <chrono>

namespace ss {
namespace {

bool TransitionEnded() { return !TransitionRunning; }

}  // namespace

TTransThread::TTransThread(std::unique_ptr<TransitionRun> run, UiInvoker& ui)
    : run_(std::move(run)), ui_(ui) {}

void TTransThread::Start() { thread_ = std::thread(&TTransThread::Execute, this); }

void TTransThread::Execute() {
    run_->Execute();
    run_.reset();
    // Queued before the flags clear, so whoever sees them clear finds it queued; it
    // joins this thread before it runs the handler.
    ui_.Post([this] { Finish(); });
    CurrentTransition = nullptr;
    TransitionRunning = false;
}

void TTransThread::Finish() {
    thread_.join();
    try {
        if (OnTerminate) OnTerminate();
    } catch (...) {
    }
    delete this;
}

TTransThread* StartTransition(const TransitionServices& services, PaintTarget& target,
                              const QImage& picture, int effect, int frameDelay, int steps,
                              bool wait) {
    // Two workers would share the flags and the surface: let the running one finish.
    if (TransitionRunning) {
        SkipTransition = true;
        services.ui.ServeUntil(TransitionEnded);
    }
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
    services.random.Reseed(static_cast<uint64_t>(now.count()));
    AbortTransition = false;
    SkipTransition = false;
    TransitionRunning = true;
    // The effects divide by the step count; a window narrower than 4 x speed gives 0.
    TransitionSteps = std::max(steps, 1);

    if (effect == 0 || picture.isNull()) {
        try {
            target.Paint(picture, picture.rect(), picture.rect());
        } catch (...) {
        }
        TransitionRunning = false;
        return nullptr;
    }

    TTransThread* worker = nullptr;
    try {
        worker = new TTransThread(std::make_unique<TransitionRun>(effect, target, picture,
                                                                  frameDelay, TransitionSteps,
                                                                  services),
                                  services.ui);
    } catch (...) {
        TransitionRunning = false;
        return nullptr;
    }
    CurrentTransition = worker;
    worker->Start();
    if (!wait) return worker;
    services.ui.ServeUntil(TransitionEnded);
    return nullptr;
}

}  // namespace ss
