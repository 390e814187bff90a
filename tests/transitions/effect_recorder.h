// Runs one effect routine straight on the test's thread, with no pacing, and records
// what it asks to paint: each request with its frame, and the surface the requests
// build up, so a test can look at any frame as it was shown.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "platform/raster.h"
#include "transitions/effect_catalogue.h"
#include "transitions/effect_run.h"

namespace ss::test {

enum class PaintSource { New, Old, Scratch, Composed };

struct PaintRequest {
    int frame;
    PaintSource source;
    QRect srcRect, dstRect;
};

class EffectRecorder final : public EffectRun {
public:
    // The surface starts as oldPicture; the effect brings in newPicture.
    EffectRecorder(const QImage& oldPicture, const QImage& newPicture, int steps, uint64_t seed = 1)
        : surface_(oldPicture), random_(seed) {
        NewFrame = newPicture;
        OldFrame = oldPicture;
        FrameWidth = newPicture.width();
        FrameHeight = newPicture.height();
        Steps = steps;
    }

    // Called with the surface as it stands once frame `frame` is painted.
    std::function<void(int frame, const QImage& surface)> OnFrameShown;

    // Runs the effect's routine (not the engine's final full-frame paint).
    void Run(int effect) {
        const EffectEntry* entry = FindEffect(effect);
        Variant = entry->Variant;
        entry->Routine(*this);
        if (frames_ > 0 && OnFrameShown) OnFrameShown(frames_ - 1, surface_);
    }

    int Frames() const { return frames_; }
    const std::vector<PaintRequest>& Paints() const { return paints_; }
    const QImage& Surface() const { return surface_; }

    void PaintNewFrame() override { Paint(PaintSource::New, NewFrame); }
    void PaintOldFrame() override { Paint(PaintSource::Old, OldFrame); }
    void PaintScratch() override { Paint(PaintSource::Scratch, Scratch()); }
    // Recorded as one request over the region's bounds.
    void PaintNewRegion(const QRegion& region) override {
        const QRect bounds = region.boundingRect();
        paints_.push_back({frames_ - 1, PaintSource::New, bounds, bounds});
        for (const QRect& rect : region) raster::CopyScaled(surface_, rect, NewFrame, rect);
        holdsComposition_ = false;
    }
    void PaintComposed(const FrameComposition& compose) override {
        const QRect frame(0, 0, FrameWidth, FrameHeight);
        paints_.push_back({frames_ - 1, PaintSource::Composed, frame, frame});
        // As a window's backing store does, the surface keeps the last composition.
        compose(surface_, holdsComposition_);
        holdsComposition_ = true;
    }
    bool StopRequested() const override { return false; }
    // Every frame begins by reading the clock, so the reads count the frames.
    uint32_t TickMs() override {
        if (frames_ > 0 && OnFrameShown) OnFrameShown(frames_ - 1, surface_);
        ++frames_;
        return 0;
    }
    void WaitFrame(uint32_t) override {}
    RandomSource& Random() override { return random_; }

private:
    void Paint(PaintSource source, const QImage& picture) {
        paints_.push_back({frames_ - 1, source, SrcRect, DstRect});
        raster::CopyScaled(surface_, DstRect, picture, SrcRect);
        holdsComposition_ = false;
    }

    QImage surface_;
    bool holdsComposition_ = false;
    ThreadSafeRandom random_;
    int frames_ = 0;
    std::vector<PaintRequest> paints_;
};

}  // namespace ss::test
