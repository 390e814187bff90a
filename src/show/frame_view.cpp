#include "show/frame_view.h"

#include <QBackingStore>
#include <QLayout>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <utility>

#include "platform/page_prefault.h"
#include "platform/raster.h"
#include "platform/start_trace.h"

namespace ss {
namespace {

// The smallest rectangle that holds `rect` scaled by `factor`.
QRect ScaledOut(const QRect& rect, qreal factor) {
    return QRectF(QPointF(rect.topLeft()) * factor, QSizeF(rect.size()) * factor).toAlignedRect();
}

// The pixels of `store` under `place` as a Format_ARGB32 picture when the store holds
// plain 32-bit pixels there, in which opaque pixels read alike; null otherwise.
QImage StorePart(const QImage& store, const QRect& place) {
    const QImage::Format format = store.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
         format != QImage::Format_ARGB32_Premultiplied) ||
        !store.rect().contains(place))
        return QImage();
    // The store's pixels are not shared with another picture, and bits() could copy
    // them away from it.
    auto* const first = const_cast<uchar*>(store.constScanLine(place.top())) + place.left() * 4;
    return QImage(first, place.width(), place.height(), store.bytesPerLine(),
                  QImage::Format_ARGB32);
}

QImage OpaqueBlack(const QSize& size) {
    QImage black = raster::NewBitmap(size.width(), size.height());
    raster::Clear(black, 0xFF000000);
    return black;
}

}  // namespace

FrameView::FrameView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void FrameView::SetBitmapSize(const QSize& size) {
    pixels_ = size * devicePixelRatio();
    bitmap_ = QImage();
    surface_ = QImage();
    canvas_ = QImage();
}

QImage& FrameView::Bitmap() {
    LeaveStore();
    if (bitmap_.isNull() && !pixels_.isEmpty()) {
        bitmap_ = OpaqueBlack(pixels_);
        if (surface_.isNull()) surface_ = bitmap_;  // shared until either changes
    }
    return bitmap_;
}

QImage& FrameView::BitmapToChange() {
    QImage& picture = Bitmap();
    if (!picture.isNull() && surface_.constBits() == picture.constBits()) {
        surface_ = QImage();
        surfaceLent_ = true;
    }
    return picture;
}

QImage& FrameView::Surface() {
    if (surface_.isNull() && !pixels_.isEmpty()) surface_ = OpaqueBlack(pixels_);
    return surface_;
}

bool FrameView::OnStore(const QImage& image) const {
    return !canvas_.isNull() && image.constBits() == canvas_.constBits();
}

void FrameView::LeaveStore() {
    if (canvas_.isNull()) return;
    const QImage canvas = std::exchange(canvas_, QImage());
    QImage own;
    for (QImage* image : {&bitmap_, &surface_}) {
        if (image->constBits() != canvas.constBits()) continue;
        if (own.isNull()) own = raster::CopyBitmap(canvas);
        *image = own;  // shared, as the two shared the store
    }
}

void FrameView::resizeEvent(QResizeEvent* event) {
    // A store of a new size is made anew, elsewhere.
    if (event->size() * devicePixelRatio() != canvas_.size()) LeaveStore();
    QWidget::resizeEvent(event);
}

void FrameView::Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) {
    // The first frame composed on the store is shown from there.
    if (!OnStore(source)) LeaveStore();
    if (std::exchange(surfaceLent_, false)) surface_ = bitmap_;
    const bool wholePicture = source.constBits() == bitmap_.constBits() &&
                              srcRect == bitmap_.rect() && dstRect == srcRect &&
                              bitmap_.size() == pixels_ &&
                              bitmap_.format() == QImage::Format_ARGB32;
    // Shared: the picture's changes made through BitmapToChange copy nothing, and a
    // surface that shares the source's pixels holds the rectangle already.
    if (wholePicture)
        surface_ = bitmap_;
    else if (source.constBits() != surface_.constBits() || srcRect != dstRect)
        raster::CopyScaled(Surface(), dstRect, source, srcRect);
    repaint(ViewRect(dstRect));
}

void FrameView::PaintRegion(const QImage& source, const QRegion& region) {
    LeaveStore();
    for (const QRect& rect : region) raster::CopyScaled(Surface(), rect, source, rect);
    repaint(ViewRect(region.boundingRect()));
}

void FrameView::PaintComposed(const QSize& size, const FrameComposition& compose) {
    LeaveStore();
    if (size != pixels_) return PaintTarget::PaintComposed(size, compose);
    compose_ = &compose;
    repaint(ViewRect(QRect(QPoint(), pixels_)));
    // A hidden view gets no paint event: the surface keeps the frame for its showing.
    if (compose_ != nullptr) ComposeOnSurface();
}

void FrameView::ComposeOnSurface() {
    // Every pixel is written anew: a surface that shares its pixels gets fresh
    // memory rather than a copy of what it held.
    if (!surface_.isDetached()) surface_ = raster::NewBitmap(pixels_.width(), pixels_.height());
    (*compose_)(surface_, false);
    compose_ = nullptr;
    composedOnStore_ = nullptr;
}

QImage FrameView::StoreView(QPainter& painter) const {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return QImage();
    // On a scaled screen the store is in device pixels, as the frame is.
    const QTransform& toStore = painter.deviceTransform();
    if (toStore.type() > QTransform::TxScale) return QImage();
    const QRect onStore = toStore.mapRect(ViewRect(QRect(QPoint(), pixels_)));
    if (onStore.size() != pixels_) return QImage();
    return StorePart(*static_cast<const QImage*>(device), onStore);
}

bool FrameView::ComposeOnStore(QPainter& painter, const QRegion& region) {
    if (!region.contains(ViewRect(QRect(QPoint(), pixels_)))) return false;
    QImage view = StoreView(painter);
    if (view.isNull()) return false;
    // The store keeps what was painted into it until something paints there again; a
    // store made anew (a resize) lies elsewhere.
    const uchar* const first = view.constBits();
    (*compose_)(view, first == composedOnStore_ && !Overlapped());
    compose_ = nullptr;
    composedOnStore_ = first;
    return true;
}

QRect FrameView::ViewRect(const QRect& pixels) const {
    return ScaledOut(pixels, 1 / devicePixelRatio());
}

bool FrameView::Overlapped() const {
    for (const QObject* child : children())
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible()) return true;
    if (parentWidget() == nullptr) return false;
    for (const QObject* sibling : parentWidget()->children()) {
        const auto* widget = qobject_cast<const QWidget*>(sibling);
        if (widget != nullptr && widget != this && !widget->isWindow() && widget->isVisible() &&
            widget->geometry().intersects(geometry()))
            return true;
    }
    return false;
}

void FrameView::ShowBitmap() {
    const QImage& picture = Bitmap();
    Paint(picture, picture.rect(), picture.rect());
}

void FrameView::PrepareBackingStore() {
    LeaveStore();
    QWidget* const top = window();
    top->winId();  // the native window, which owns the store, is otherwise made when shown
    QBackingStore* const store = top->backingStore();
    if (store == nullptr) return;
    // The view's place, otherwise given when the window is shown.
    if (QLayout* const layout = top->layout()) layout->activate();
    store->resize(top->size());
    // The store's pixels are only valid to reach while a paint is begun.
    store->beginPaint(QRegion());
    if (const QPaintDevice* device = store->paintDevice();
        device != nullptr && device->devType() == QInternal::Image &&
        mapTo(top, QPoint()).isNull() && size() * devicePixelRatio() == pixels_)
        canvas_ = StorePart(*static_cast<const QImage*>(device), QRect(QPoint(), pixels_));
    store->endPaint();
    if (!canvas_.isNull())
        canvasPages_ = PrefaultPages(canvas_.constBits(), size_t(canvas_.sizeInBytes()));
}

void FrameView::paintEvent(QPaintEvent* event) {
    // Queued: the backing store is flushed when the paint returns. The view's own copy
    // of a frame on the store comes first: made after what waits for the paint (the
    // sound's start), the copy held back the first sample by tens of milliseconds.
    if (OnStore(surface_))
        QMetaObject::invokeMethod(this, &FrameView::LeaveStore, Qt::QueuedConnection);
    if (afterPaint_)
        QMetaObject::invokeMethod(this, std::exchange(afterPaint_, {}), Qt::QueuedConnection);
    QPainter painter(this);
    if (compose_ != nullptr) {
        if (ComposeOnStore(painter, event->region())) {
            if (trace_) trace_->Mark(FrameTrace::Drawn);
            return;
        }
        ComposeOnSurface();
    }
    composedOnStore_ = nullptr;
    if (OnStore(surface_)) {
        // Composed there already.
        if (StoreView(painter).constBits() == canvas_.constBits()) {
            if (trace_) trace_->Mark(FrameTrace::Drawn);
            MarkStartStage("painted");
            return;
        }
        // The store was made anew before anything told the view: its pixels are gone.
        bitmap_ = surface_ = QImage();
        canvas_ = QImage();
    }
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect();
    const qreal ratio = devicePixelRatio();
    const QRect pixels = ScaledOut(area, ratio);
    if (!surface_.rect().contains(pixels)) painter.fillRect(area, Qt::black);
    if (surface_.isNull()) return;
    // Frames are opaque, so the surface's words read alike as RGB32, which the
    // backing store takes as a plain copy instead of converting straight alpha.
    const QImage opaqueView(surface_.constBits(), surface_.width(), surface_.height(),
                            surface_.bytesPerLine(), QImage::Format_RGB32);
    // Pixel for pixel onto the device.
    painter.drawImage(QRectF(QPointF(pixels.topLeft()) / ratio, QSizeF(pixels.size()) / ratio),
                      opaqueView, pixels);
    if (trace_) trace_->Mark(FrameTrace::Drawn);
    MarkStartStage("painted");
}

QImage FrameView::Snapshot(const QSize& size) const {
    if (surface_.isNull()) return OpaqueBlack(size);
    if (OnStore(surface_)) return raster::CopyBitmap(surface_);  // the store changes under it
    // Shared: the surface's next change copies it away from the snapshot.
    if (size == surface_.size() && surface_.format() == QImage::Format_ARGB32) return surface_;
    QImage snapshot = raster::NewBitmap(size.width(), size.height());
    raster::CopyScaled(snapshot, snapshot.rect(), surface_, snapshot.rect());
    return snapshot;
}

}  // namespace ss
