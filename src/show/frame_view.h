// FrameView: the show's display control. It keeps its own picture (`Bitmap`, where
// the next frame is prepared) apart from the surface the screen shows; paint
// requests copy into the surface and repaint that rectangle at once, so a
// transition reveals the new frame over the old one. The transition worker's
// requests reach it on this thread through the engine's UI invoker. At 4K every
// frame-sized picture is 33 MB: a surface showing the whole picture shares its
// pixels, through the picture's changes made with BitmapToChange (a GIF's frames)
// too, and whole frames composed for the screen are written straight into the
// window's backing store. Until the next paint of the whole picture the surface
// then holds an earlier frame; a transition always ends with that paint.
//
// Frames are in device pixels: on a scaled screen the picture has the view's size
// times its device pixel ratio, so one pixel of a frame is one pixel of the screen.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <future>
#include <utility>

#include "transitions/effect_run.h"
#include "transitions/frame_trace.h"

class QPainter;

namespace ss {

class FrameView : public QWidget, public PaintTarget {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent);

    // The picture, opaque black until something is written into it.
    QImage& Bitmap();
    // The picture, to be changed and then painted with Paint before anything else
    // paints the view (a GIF's next frame): a surface that shows the same pixels lets
    // go of them, so that the change copies nothing, and takes them back at that paint.
    QImage& BitmapToChange();
    // Replaces the picture without making the black one first.
    void SetBitmap(QImage picture) { bitmap_ = std::move(picture); }
    // `size` is the view's, in its own (logical) pixels; the picture and the surface
    // get it in device pixels. Both read as opaque black, but take their memory only
    // when first used: at 4K clearing them delayed the first frame by up to 60 ms.
    void SetBitmapSize(const QSize& size);
    QSize BitmapSize() const { return pixels_; }

    // Puts the whole picture on screen.
    void ShowBitmap();

    // Makes the window and its backing store at the window's size now, before the
    // first frame is composed, so that the frame can be composed straight into it;
    // a worker maps the store's pages meanwhile.
    void PrepareBackingStore();
    // The backing store under the view as a Format_ARGB32 picture of BitmapSize, once
    // PrepareBackingStore made it and before anything is painted; null otherwise. A
    // frame composed there and shown with SetBitmap and Paint is on the store already:
    // the first paint only hands it to the display, and the view then copies it into
    // memory of its own before anything else may change the store. At 4K composing
    // the frame elsewhere and copying it into the store took 25 ms of the first paint.
    QImage StoreCanvas() const { return canvas_; }

    // Rectangles and sizes of frames are in device pixels.
    // Copies srcRect of `source` onto dstRect of the surface (stretched by nearest
    // neighbour when the sizes differ) and repaints that rectangle before returning.
    // As the transition's drawing surface, called on this widget's thread.
    void Paint(const QImage& source, const QRect& srcRect, const QRect& dstRect) override;
    // Copies every rectangle first and repaints their bounds once.
    void PaintRegion(const QImage& source, const QRegion& region) override;
    void PaintComposed(const QSize& size, const FrameComposition& compose) override;
    QImage Snapshot(const QSize& size) const override;

    // Where paints mark the moment their pixels are in the backing store; none by default.
    void SetTrace(FrameTrace* trace) { trace_ = trace; }

    // Runs `then` once, from the event loop, after the next paint of the view has been
    // handed to the display server (replacing one still waiting).
    void CallAfterNextPaint(std::function<void()> then) { afterPaint_ = std::move(then); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The surface, made opaque black when nothing has been painted yet.
    QImage& Surface();
    void ComposeOnSurface();
    // Runs compose_ on StoreView when the whole view is being painted.
    bool ComposeOnStore(QPainter& painter, const QRegion& region);
    // The part of the painter's backing-store image under the view as a Format_ARGB32
    // picture, when it is plain 32-bit pixels of the view's size; null otherwise.
    QImage StoreView(QPainter& painter) const;
    // Whether `image` is the store canvas's pixels.
    bool OnStore(const QImage& image) const;
    // Gives the picture and the surface memory of their own where they are the store's.
    void LeaveStore();
    // The part of the view that shows `pixels` of the surface.
    QRect ViewRect(const QRect& pixels) const;
    // Whether a visible widget other than the view paints over part of it.
    bool Overlapped() const;

    QSize pixels_;
    QImage bitmap_;
    QImage surface_;
    bool surfaceLent_ = false;  // to the picture, by BitmapToChange
    std::function<void()> afterPaint_;
    FrameTrace* trace_ = nullptr;
    const FrameComposition* compose_ = nullptr;  // the frame its repaint is to write
    // Where the last composition went into the backing store, when nothing has painted
    // the view since; null otherwise.
    const uchar* composedOnStore_ = nullptr;
    QImage canvas_;                  // StoreCanvas
    std::future<void> canvasPages_;  // the canvas's pages being mapped
};

}  // namespace ss
