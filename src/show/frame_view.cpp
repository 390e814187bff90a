#include "show/frame_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "platform/raster.h"

namespace ss {
FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void FrameView::SetBitmapSize(const QSize& size) {
    bitmap_ = raster::NewBitmap(size.width(), size.height());
    raster::Clear(bitmap_, 0xFF000000);
    surface_ = raster::CopyBitmap(bitmap_);
}

void FrameView::Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) {
    const bool wholePicture = source.constBits() == bitmap_.constBits() &&
                              srcRect == bitmap_.rect() && dstRect == srcRect &&
                              bitmap_.size() == surface_.size() &&
                              bitmap_.format() == QImage::Format_ARGB32;
    // The picture's later changes (a GIF's frames) copy it away from the surface.
    if (wholePicture)
        surface_ = bitmap_;
    else
        raster::CopyScaled(surface_, dstRect, source, srcRect);
    repaint(dstRect);
}

void FrameView::PaintComposed(const QSize& size, const FrameComposition& compose) {
    if (size != surface_.size()) return PaintTarget::PaintComposed(size, compose);
    // Every pixel is written anew: a surface that shares its pixels gets fresh
    // memory rather than a copy of what it held.
    if (!surface_.isDetached()) surface_ = raster::NewBitmap(size.width(), size.height());
    compose(surface_);
    repaint(surface_.rect());
}

void FrameView::ShowBitmap() { Paint(bitmap_, bitmap_.rect(), bitmap_.rect()); }

void FrameView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    if (!surface_.rect().contains(area)) painter.fillRect(area, Qt::black);
    // Frames are opaque, so the surface's words read alike as RGB32, which the
    // backing store takes as a plain copy instead of converting straight alpha.
    const QImage opaqueView(surface_.constBits(), surface_.width(), surface_.height(),
                            surface_.bytesPerLine(), QImage::Format_RGB32);
    painter.drawImage(area.topLeft(), opaqueView, area);
    if (trace_) trace_->Mark(FrameTrace::Drawn);
}

QImage FrameView::Snapshot(const QSize& size) const {
    QImage snapshot = raster::NewBitmap(size.width(), size.height());
    raster::CopyScaled(snapshot, snapshot.rect(), surface_, snapshot.rect());
    return snapshot;
}

}  // namespace ss
