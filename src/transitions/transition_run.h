// The body of one transition: the pictures, the effect routine, its paint requests
// and its pacing. TransitionWorker runs it on a worker thread; it can as well run
// on the surface owner's thread with a UiInvoker that runs each task at once.
#pragma once

#include "transitions/effect_run.h"
#include "transitions/frame_trace.h"
#include "transitions/transition_flags.h"
#include "transitions/ui_invoker.h"

namespace ss {

// What a transition needs from its surroundings.
struct TransitionServices {
    UiInvoker& Ui;         // executes paint requests and the completion handler
    FrameClock& Clock;     // frame pacing
    RandomSource& Random;  // effect choice for out-of-range numbers, random patterns
    FrameTrace* Trace = nullptr;  // where the frames' times go, when they are traced
};

class TransitionRun final : public EffectRun {
public:
    // On the surface owner's thread: copies picture and snapshots the target. The
    // run stops when flags.abort or flags.skip is set.
    TransitionRun(int effect, PaintTarget& target, const QImage& picture, int frameDelay, int steps,
                  const TransitionServices& services, const TransitionFlags& flags);

    // Runs the effect, then paints the whole new picture unless flags.closeAfter is
    // set. A failure ends the effect, or leaves out the closing paint, and is
    // reported on stderr.
    void Execute();

    int Effect;

    void PaintNewFrame() override { Paint(NewFrame); }
    void PaintOldFrame() override { Paint(OldFrame); }
    void PaintScratch() override { Paint(Scratch()); }
    void PaintNewRegion(const QRegion& region) override;
    void PaintComposed(const FrameComposition& compose) override;
    bool StopRequested() const override;
    uint32_t TickMs() override;
    void WaitFrame(uint32_t frameStart) override;
    RandomSource& Random() override;

private:
    void Paint(const QImage& source);
    // Has the UI thread run paint while this thread waits.
    void Request(const std::function<void()>& paint);
    void RunEffect();
    void Trace(FrameTrace::Stage stage) {
        if (services_.Trace) services_.Trace->Mark(stage);
    }

    PaintTarget& target_;
    TransitionServices services_;
    const TransitionFlags& flags_;
};

}  // namespace ss
