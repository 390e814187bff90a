// The body of one transition: the pictures, the effect routine, its paint requests
// and its pacing. TTransThread runs it on a worker thread; it can as well run on
// the surface owner's thread with an InlineUiInvoker.
#pragma once

#include "transitions/effect_run.h"
#include "transitions/ui_invoker.h"

namespace ss {

// What a transition needs from its surroundings.
struct TransitionServices {
    UiInvoker& ui;        // executes paint requests and the completion handler
    FrameClock& clock;    // frame pacing
    RandomSource& random; // effect choice for out-of-range numbers, random patterns
};

class TransitionRun final : public EffectRun {
public:
    // On the surface owner's thread: copies picture and snapshots the target.
    TransitionRun(int effect, PaintTarget& target, const QImage& picture, int frameDelay,
                  int steps, const TransitionServices& services);

    // Runs the effect, then paints the whole new picture unless CloseAfterTransition
    // is set. Exceptions end the effect and are swallowed.
    void Execute();

    int Effect;

    void PaintNewFrame() override { Paint(NewFrame); }
    void PaintOldFrame() override { Paint(OldFrame); }
    void PaintScratch() override { Paint(Scratch); }
    bool StopRequested() const override;
    uint32_t TickMs() override;
    void WaitFrame(uint32_t frameStart) override;
    RandomSource& Random() override;

private:
    void Paint(const QImage& source);
    void RunEffect();

    PaintTarget& target_;
    TransitionServices services_;
};

}  // namespace ss
