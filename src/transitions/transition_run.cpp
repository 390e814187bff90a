/*
 * Takes one transition from the captured old and new pictures to the finished frame. Execute hands
 * control to the catalogue's routine, which calls back into the paint, clock and stop methods
 * here. Paints funnel through Request, so the effect stands still while the UI thread draws. The
 * routine and the closing paint are guarded separately, so a failed effect still reaches the
 * closing paint.
 */
#include "transitions/transition_run.h"

#include <algorithm>
#include <string>

#include "platform/raster.h"
#include "transitions/effect_catalogue.h"
#include "transitions/error_report.h"

namespace ss {

TransitionRun::TransitionRun(int effect, PaintTarget& target, const QImage& picture, int frameDelay,
                             int steps, const TransitionServices& services,
                             const TransitionFlags& flags)
    : Effect(effect), target_(target), services_(services), flags_(flags) {
    // Shared, not copied: the caller's later changes to its picture copy it away.
    NewFrame = picture.format() == QImage::Format_ARGB32 ? picture : raster::CopyBitmap(picture);
    FrameWidth = NewFrame.width();
    FrameHeight = NewFrame.height();
    // Needs NewFrame in place, since its size decides the snapshot's.
    OldFrame = target.Snapshot(NewFrame.size());
    FrameDelay = frameDelay;
    Steps = steps;
}

void TransitionRun::Execute() {
    try {
        RunEffect();
    } catch (...) {
        // The effect ends here; the final paint below still completes the picture.
        ReportCaughtError("transition effect " + std::to_string(Effect));
    }
    // Read after the effect ends, so a close requested midway counts; EndTransition is left out
    // too.
    if (flags_.CloseAfter) return;
    try {
        SrcRect = DstRect = raster::Ltrb(0, 0, FrameWidth, FrameHeight);
        PaintNewFrame();
    } catch (...) {
        ReportCaughtError("transition effect " + std::to_string(Effect) + ", closing frame");
    }
    if (services_.Trace) services_.Trace->EndTransition(Effect);
}

void TransitionRun::RunEffect() {
    // Overwrites Effect, so error reports and the trace name the effect that ran.
    if (Effect < 0 || Effect > kEffectCount) Effect = 1 + Random().Next(kEffectCount);
    SrcRect = DstRect = raster::Ltrb(0, 0, 0, 0);
    const EffectEntry* entry = FindEffect(Effect);
    if (!entry || NewFrame.isNull()) return;
    Variant = entry->Variant;
    entry->Routine(*this);
}

void TransitionRun::Paint(const QImage& source) {
    Request([&] { target_.Paint(source, SrcRect, DstRect); });
}

void TransitionRun::PaintNewRegion(const QRegion& region) {
    Request([&] { target_.PaintRegion(NewFrame, region); });
}

void TransitionRun::PaintComposed(const FrameComposition& compose) {
    Request([&] { target_.PaintComposed(QSize(FrameWidth, FrameHeight), compose); });
}

// Capturing by reference is sound because RunBlocking returns only after the task has run. If
// paint throws, Shown goes unmarked and the exception ends the effect on the calling thread.
void TransitionRun::Request(const std::function<void()>& paint) {
    Trace(FrameTrace::Requested);
    services_.Ui.RunBlocking([&] {
        Trace(FrameTrace::Painting);
        paint();
        Trace(FrameTrace::Shown);
    });
}

bool TransitionRun::StopRequested() const { return flags_.Abort || flags_.Skip; }

uint32_t TransitionRun::TickMs() {
    // Every frame starts by reading the clock.
    Trace(FrameTrace::FrameStart);
    return services_.Clock.TickMs();
}

// A start of 4294967290 and a reading of 10 give 16 ms. With FrameDelay 0 it returns without
// sleeping.
void TransitionRun::WaitFrame(uint32_t frameStart) {
    // Tick counts wrap; the unsigned difference is the elapsed time across a wrap too.
    while (!StopRequested() && int64_t(services_.Clock.TickMs() - frameStart) < FrameDelay)
        services_.Clock.SleepMs(std::min(FrameDelay, 1));
}

RandomSource& TransitionRun::Random() { return services_.Random; }

}  // namespace ss
