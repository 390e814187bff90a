// Test doubles for running whole transitions: a surface in memory that logs every
// paint request, and a helper that runs one effect number through the real
// transition body.
#pragma once

#include <QImage>
#include <thread>
#include <vector>

#include "platform/raster.h"
#include "support/inline_ui_invoker.h"
#include "support/manual_frame_clock.h"
#include "transitions/image_target.h"
#include "transitions/transition_run.h"

namespace ss::test {

struct RecordedPaint {
    qint64 sourceKey;  // QImage::cacheKey() of the picture painted from
    QRect srcRect, dstRect;
    uint32_t frame;  // the clock's time when the request arrived
    std::thread::id thread;
};

class RecordingTarget final : public PaintTarget {
public:
    explicit RecordingTarget(QImage surface, const ManualFrameClock* clock = nullptr)
        : surface_(std::move(surface)), clock_(clock) {}

    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override {
        requests.push_back({source.cacheKey(), srcRect, dstRect, clock_ ? clock_->Now() : 0,
                            std::this_thread::get_id()});
        surface_.Paint(source, srcRect, dstRect);
    }
    // Logged as one request over the region's bounds.
    void PaintRegion(const QImage& source, const QRegion& region) override {
        const QRect bounds = region.boundingRect();
        requests.push_back({source.cacheKey(), bounds, bounds, clock_ ? clock_->Now() : 0,
                            std::this_thread::get_id()});
        surface_.PaintRegion(source, region);
    }
    QImage Snapshot(const QSize& size) const override { return surface_.Snapshot(size); }

    const QImage& Surface() const { return surface_.Surface(); }

    std::vector<RecordedPaint> requests;

private:
    ImageTarget surface_;
    const ManualFrameClock* clock_;
};

// Pictures whose pixels all differ from each other and between the two.
inline QImage TestPicture(int width, int height, uint32_t tag) {
    QImage picture = raster::NewBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, 0xFF000000u | (tag << 20) | uint32_t(y << 10) | uint32_t(x));
    return picture;
}

// One effect run through TransitionRun::Execute on the test's thread, paced at 1 ms
// per frame by a ManualFrameClock.
struct RecordedRun {
    QImage oldPicture, newPicture;
    ManualFrameClock clock;
    RecordingTarget target;
    qint64 newKey = 0, oldKey = 0;
    bool finalPaint;

    // With closing set the run goes as during a close: without its final paint.
    RecordedRun(int effect, int width, int height, int steps, RandomSource* random = nullptr,
                bool closing = false)
        : oldPicture(TestPicture(width, height, 1)),
          newPicture(TestPicture(width, height, 2)),
          target(oldPicture, &clock),
          finalPaint(!closing) {
        InlineUiInvoker ui;
        ThreadSafeRandom seeded(7);
        TransitionFlags flags;
        flags.CloseAfter = closing;
        TransitionRun run(effect, target, newPicture, 1, steps,
                          {ui, clock, random ? *random : seeded}, flags);
        newKey = run.NewFrame.cacheKey();
        oldKey = run.OldFrame.cacheKey();
        run.Execute();
    }

    // The requests of the effect itself, without the closing full-frame paint.
    std::vector<RecordedPaint> EffectRequests() const {
        std::vector<RecordedPaint> result = target.requests;
        if (finalPaint && !result.empty()) result.pop_back();
        return result;
    }

    // The frames the effect painted: up to the last frame with a request.
    int Frames() const {
        const auto effect = EffectRequests();
        return effect.empty() ? 0 : int(effect.back().frame) + 1;
    }

    // The requests of one frame, in order.
    std::vector<RecordedPaint> FrameRequests(uint32_t frame) const {
        std::vector<RecordedPaint> result;
        for (const RecordedPaint& r : EffectRequests())
            if (r.frame == frame) result.push_back(r);
        return result;
    }
};

}  // namespace ss::test
