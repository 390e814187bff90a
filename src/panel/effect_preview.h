// ImgPreviewTrans with its timer: a click in the effect list plays the selected
// effect once on a 119 x 95 surface, from the sample picture on it to the other
// one, on the transition engine the show uses.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/random.h"
#include "transitions/image_target.h"
#include "transitions/qt_ui_invoker.h"
#include "transitions/system_frame_clock.h"
#include "transitions/transition_worker.h"

namespace ss {

class EffectPreview : public QWidget, public PaintTarget {
    Q_OBJECT
public:
    static constexpr int kFrameDelayMs = 10;
    static constexpr int kSteps = 32;
    static constexpr int kTimerMs = 200;

    // Shows the second sample and starts the preview timer.
    explicit EffectPreview(QWidget* parent);

    // The effect number of the list's selected entry, 0 without one.
    void SetSelectedEffect(std::function<int()> selectedEffect) {
        selectedEffect_ = std::move(selectedEffect);
    }

    // A click in the effect list: stops a running preview (with its final
    // paint) and asks the timer for a new one.
    void RequestPreview();

    // The preview timer's tick: starts the requested preview unless one runs;
    // public so tests need not wait for the timer.
    void StartPendingPreview();

    // What the surface shows.
    const QImage& Surface() const { return surface_.Surface(); }
    bool PreviewRunning() const { return transition_.Running(); }

    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override;
    void PaintRegion(const QImage& source, const QRegion& region) override;
    QImage Snapshot(const QSize& size) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage samples_[2];
    ImageTarget surface_;
    QTimer timer_;
    QtUiInvoker ui_;
    SystemFrameClock clock_;
    ThreadSafeRandom random_;
    // Last: destroyed first, it stops a running preview and waits for its worker
    // while the surface and the services still exist.
    TransitionWorker transition_;
    std::function<int()> selectedEffect_;
    bool pending_ = false;
    bool toggle_ = false;
};

}  // namespace ss
