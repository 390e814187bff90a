// What an effect routine sees of the running transition: the pictures, the
// paint requests, the stop flags and the frame pacing. Effect routines compute
// frames on the worker thread and paint only through PaintNewFrame, PaintOldFrame,
// PaintScratch and PaintNewRegion, which the surface owner executes while the worker
// waits, or have the surface owner compute a whole frame straight onto the surface
// through PaintComposed.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>

#include "platform/random.h"
#include "platform/raster.h"

namespace ss {

// Writes the frame it is given. With holdsLast the frame still holds what the last
// composition on the same surface wrote, nothing painted since, so only what changed
// from it needs writing; otherwise the frame holds nothing defined.
using FrameComposition = std::function<void(QImage& frame, bool holdsLast)>;

// The drawing surface being animated. Paint copies srcRect of a picture onto
// dstRect of the surface (stretched by nearest neighbour when the sizes differ)
// and returns once the copy is on the surface.
class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) = 0;
    // The surface's rectangle (0, 0, size) becomes what compose writes, and is shown
    // before this returns. A surface of that size lets compose write it in place,
    // sparing a frame-sized picture and its copy; by default compose writes a
    // picture that is then painted.
    virtual void PaintComposed(const QSize& size, const FrameComposition& compose) {
        QImage frame = raster::NewBitmap(size.width(), size.height());
        compose(frame, false);
        Paint(frame, frame.rect(), frame.rect());
    }
    // The parts of source under region go onto the same places of the surface, shown
    // before this returns: by default one Paint per rectangle of the region.
    virtual void PaintRegion(const QImage& source, const QRegion& region) {
        for (const QRect& rect : region) Paint(source, rect, rect);
    }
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

    // A picture of `size` to prepare a paint in, which PaintScratch then paints; its
    // pixels are undefined. Made on first use, and anew only for another size: few
    // effects need one, and then mostly less than a frame, which is 33 MB at 4K.
    QImage& ScratchOfSize(const QSize& size) {
        if (scratch_.size() != size) scratch_ = raster::NewBitmap(size.width(), size.height());
        return scratch_;
    }
    const QImage& Scratch() const { return scratch_; }

    // For effects that paint over the old picture and never read it: letting it go
    // leaves the surface the only holder of those pixels, and painting onto it then
    // copies nothing (a frame is 33 MB at 4K).
    void LetGoOfOldFrame() { OldFrame = QImage(); }

    QRect SrcRect;  // source and destination of the next paint request
    QRect DstRect;

    virtual void PaintNewFrame() = 0;
    virtual void PaintOldFrame() = 0;
    virtual void PaintScratch() = 0;
    // The new picture wherever region lies on the frame, in one request.
    virtual void PaintNewRegion(const QRegion& region) = 0;
    // The whole frame (0, 0, W, H) becomes what compose writes, on the thread that
    // paints: for frames computed anew in full, with no Scratch between.
    virtual void PaintComposed(const FrameComposition& compose) = 0;

    // The transition was asked to abort or to skip to its end.
    virtual bool StopRequested() const = 0;
    virtual uint32_t TickMs() = 0;
    // Waits until FrameDelay ms have passed since frameStart, returning early
    // when a stop is requested.
    virtual void WaitFrame(uint32_t frameStart) = 0;
    virtual RandomSource& Random() = 0;

private:
    QImage scratch_;
};

// One family's routine: runs the whole effect for run.Variant.
using EffectRoutine = void (*)(EffectRun& run);

}  // namespace ss
