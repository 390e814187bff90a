#include "render/gif_animation.h"

#include "platform/warn.h"

#include <QPainter>
#include <utility>

namespace ss {
namespace {

using raster::Pixel;

bool IsKeyed(const GifDecoder& gif, int index) {
    return gif.Transparent() && gif.TransparentColor(index) != kNoColor;
}

// The same words read as another format: an opaque bitmap reads alike as RGB32 and
// as premultiplied, and so does one whose transparent pixels are all 0.
QImage View(QImage& bitmap, QImage::Format format) {
    return QImage(bitmap.bits(), bitmap.width(), bitmap.height(), bitmap.bytesPerLine(), format);
}

}  // namespace

void MakeColorTransparent(QImage& bitmap, Pixel key, Color hidden) {
    if (bitmap.isNull()) return;
    if (bitmap.format() != QImage::Format_ARGB32)
        bitmap = std::move(bitmap).convertToFormat(QImage::Format_ARGB32);
    const Pixel cleared = raster::ColorToPixel(hidden) & 0x00FFFFFFu;
    for (int y = 0; y < bitmap.height(); ++y) {
        Pixel* row = raster::Row(bitmap, y);
        for (int x = 0; x < bitmap.width(); ++x)
            if (row[x] == key || qAlpha(row[x]) == 0) row[x] = cleared;
    }
}

QImage GifFramePicture(GifDecoder& gif, int index, Color hidden) {
    QImage picture = gif.Frame(index);
    if (gif.Transparent()) {
        // Without a key of its own the frame hides only what no frame covers.
        const Pixel key =
            IsKeyed(gif, index) ? raster::ColorToPixel(gif.TransparentColor(index)) : 0u;
        MakeColorTransparent(picture, key, hidden);
    }
    return picture;
}

GifAnimation::GifAnimation(OneShotTimer& timer, std::function<void(const QRect&)> frameShown)
    : timer_(timer), frameShown_(std::move(frameShown)) {}

void GifAnimation::Load(GifDecoder gif, GifStage stage) {
    Stop();
    raster::SetOpaque(stage.Backdrop);
    gif_.emplace(std::move(gif));
    stage_ = std::move(stage);
    frameIndex_ = 0;
}

void GifAnimation::Animate() {
    // A GIF played once to its end keeps its last frame.
    if (!gif_ || gif_->FrameCount() <= 1 || frameIndex_ >= gif_->FrameCount()) return;
    showWhole_ = true;
    timer_.Start(1);
}

void GifAnimation::Stop() {
    timer_.Stop();
    gif_.reset();
}

void GifAnimation::Tick() {
    timer_.Stop();
    if (!gif_) return;
    try {
        DrawFrame();
    } catch (const GifError& error) {
        Warn("%s; the animation stops", error.what());
        Stop();
        return;
    }
    ++frameIndex_;
    if (frameIndex_ == gif_->FrameCount() && gif_->Looping()) frameIndex_ = 0;
    if (frameIndex_ != gif_->FrameCount()) timer_.Start(gif_->DelayMs(frameIndex_));
}

// Draws straight into the target: it ends up as the backdrop with the frame drawn
// over it, which is all the display shows, without a full-screen bitmap per tick.
void GifAnimation::DrawFrame() {
    if (!stage_.Target) return;
    // Keyed pixels become 0, which the premultiplied view below takes as transparent.
    QImage picture = GifFramePicture(*gif_, frameIndex_, 0);
    QImage& target = stage_.Target();
    const QRect place = stage_.Placement.intersected(target.rect());
    const QRect changed = showWhole_ ? target.rect() : place;
    showWhole_ = false;
    if (changed.isEmpty()) {
        if (frameShown_) frameShown_(changed);
        return;
    }
    raster::CopyScaled(target, place, stage_.Backdrop, stage_.Backdrop.rect());

    // The target is opaque now, so its pixels read alike as premultiplied.
    QImage canvas = View(target, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (gif_->Transparent()) {
        painter.drawImage(QRectF(stage_.Placement),
                          View(picture, QImage::Format_ARGB32_Premultiplied),
                          QRectF(picture.rect()));
    } else {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(stage_.Placement), View(picture, QImage::Format_RGB32),
                          QRectF(picture.rect()));
    }
    painter.end();
    if (frameShown_) frameShown_(changed);
}

}  // namespace ss
