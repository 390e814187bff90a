// What an effect routine sees of the running transition: the three pictures, the
// paint requests, the stop flags and the frame pacing. Effect routines compute
// frames on the worker thread and paint only through PaintNewFrame, PaintOldFrame
// and PaintScratch, which the surface owner executes while the worker waits.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>

#include "platform/random.h"

namespace ss {

// The drawing surface being animated. Paint copies srcRect of a picture onto
// dstRect of the surface (stretched by nearest neighbour when the sizes differ)
// and returns once the copy is on the surface.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) = 0;
    // A copy of the surface's rectangle (0, 0, size); what the surface showed before.
    virtual QImage Snapshot(const QSize& size) const = 0;
};

// Millisecond tick count and sleep, injectable so tests run effects at full speed.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint32_t TickMs() = 0;
    virtual void SleepMs(int ms) = 0;
};

class EffectRun {
public:
    virtual ~EffectRun() = default;

    int FrameWidth = 0;   // W
    int FrameHeight = 0;  // H
    int Variant = 0;      // 1-based position inside the effect's family
    int Steps = 0;        // N, the transition's step count
    int FrameDelay = 0;   // minimum milliseconds per frame

    QImage NewFrame;
    QImage OldFrame;
    QImage Scratch;

    QRect SrcRect;  // source and destination of the next paint request
    QRect DstRect;

    virtual void PaintNewFrame() = 0;
    virtual void PaintOldFrame() = 0;
    virtual void PaintScratch() = 0;

    // The transition was asked to abort or to skip to its end.
    virtual bool StopRequested() const = 0;
    virtual uint32_t TickMs() = 0;
    // Waits until FrameDelay ms have passed since frameStart, returning early
    // when a stop is requested.
    virtual void WaitFrame(uint32_t frameStart) = 0;
    virtual RandomSource& Random() = 0;
};

// One family's routine: runs the whole effect for run.Variant.
using EffectRoutine = void (*)(EffectRun& run);

}  // namespace ss
