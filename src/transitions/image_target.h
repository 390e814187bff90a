// A drawing surface that is a picture in memory (kept in Format_ARGB32).
#pragma once

#include <QImage>

#include "transitions/effect_run.h"

namespace ss {

class ImageTarget : public PaintTarget {
public:
    explicit ImageTarget(QImage surface);

    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override;
    void PaintComposed(const QSize& size, const FrameComposition& compose) override;
    QImage Snapshot(const QSize& size) const override;

    const QImage& Surface() const { return surface_; }

private:
    QImage surface_;
    bool holdsComposition_ = false;  // the surface's pixels are the last composition's
};

}  // namespace ss
