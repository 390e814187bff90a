#include "transitions/zoom_rects.h"

#include "platform/raster.h"
#include "transitions/effect_math.h"

namespace ss {

void Zoom::Init(int x0, int y0, int width0, int height0, int count, double dLeft, double dTop,
                double dRight, double dBottom, const QRect& source) {
    Count = count;
    X = x0, Y = y0;
    ZoomWidth = width0, ZoomHeight = height0;
    DLeft = dLeft, DTop = dTop, DRight = dRight, DBottom = dBottom;
    SourceRect = source;
}

bool Zoom::Step() {
    if (Count <= 0) return false;
    --Count;
    X += DLeft;
    Y += DTop;
    ZoomWidth += DRight - DLeft;
    ZoomHeight += DBottom - DTop;
    ZoomRect =
        raster::Ltrb(Nearest(X), Nearest(Y), Nearest(X + ZoomWidth), Nearest(Y + ZoomHeight));
    ShownRect = SourceRect;
    return Count > 0;
}

bool StepZooms(EffectRun& run, std::vector<Zoom>& zooms) {
    const QRect frame(0, 0, run.FrameWidth, run.FrameHeight);
    bool stepsLeft = false;
    for (Zoom& zoom : zooms) {
        stepsLeft |= zoom.Step();
        if (frame.contains(zoom.ZoomRect)) {
            // Stretched straight onto the surface.
            run.SrcRect = zoom.ShownRect;
            run.DstRect = zoom.ZoomRect;
            run.PaintNewFrame();
            continue;
        }
        // Rounding may put an edge a hair outside the frame: the stretch goes through
        // a scratch picture of its part on the frame, which is painted.
        const QRect shown = zoom.ZoomRect.intersected(frame);
        QImage& scratch = run.ScratchOfSize(shown.size());
        raster::CopyScaled(scratch, zoom.ZoomRect.translated(-shown.topLeft()), run.NewFrame,
                           zoom.ShownRect);
        run.SrcRect = QRect(QPoint(), shown.size());
        run.DstRect = shown;
        run.PaintScratch();
    }
    return stepsLeft;
}

}  // namespace ss
