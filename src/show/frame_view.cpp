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
    raster::CopyScaled(surface_, dstRect, source, srcRect);
    repaint(dstRect);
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
