/*
 * Plays one effect at a time between two sample pictures. A request only sets a flag; a timer tick
 * then starts the transition, which draws through the paint methods here into an off-screen
 * surface, from which the widget is repainted.
 */
#include "panel/effect_preview.h"

#include <QPainter>

#include "panel/sample_pictures.h"

namespace ss {

EffectPreview::EffectPreview(QWidget* parent)
    : QWidget(parent),
      samples_{SamplePicture(0), SamplePicture(1)},
      surface_(samples_[1]),
      ui_(this),
      transition_(TransitionServices{ui_, clock_, random_}) {
    setObjectName(QStringLiteral("ImgPreviewTrans"));
    setFixedSize(kSampleWidth, kSampleHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&timer_, &QTimer::timeout, this, &EffectPreview::StartPendingPreview);
    timer_.start(kTimerMs);
}

void EffectPreview::RequestPreview() {
    transition_.Abort();
    pending_ = true;
}

void EffectPreview::StartPendingPreview() {
    if (transition_.Running() || !pending_ || !selectedEffect_) return;
    const int effect = selectedEffect_();
    // Without a selected effect the request stays pending, so a later tick plays it once an entry
    // is selected.
    if (effect <= 0) return;
    pending_ = false;
    // The surface starts with sample 1 and toggle_ with false, so the first run leads to sample 0,
    // the next to sample 1.
    transition_.Start(*this, samples_[toggle_ ? 1 : 0], effect, kFrameDelayMs, kSteps, nullptr);
    toggle_ = !toggle_;
}

void EffectPreview::Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) {
    surface_.Paint(source, srcRect, dstRect);
    repaint(dstRect);
}

void EffectPreview::PaintRegion(const QImage& source, const QRegion& region) {
    surface_.PaintRegion(source, region);
    repaint(region.boundingRect());
}

QImage EffectPreview::Snapshot(const QSize& size) const { return surface_.Snapshot(size); }

void EffectPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_.Surface());
}

}  // namespace ss
