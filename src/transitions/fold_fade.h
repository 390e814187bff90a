// The fade wipes' frames: a window through which the new picture shows and, a step
// ahead of it, a band where the new picture fades into the old across a gradient.
// Every frame is composed whole from what each line across the wipe shows, which
// spares a scratch picture and a copy of the surface (each 33 MB at 4K).
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

#include "transitions/effect_run.h"
#include "transitions/moving_rects.h"

namespace ss {

// The side of the band where the new picture is opaque; alpha falls to 0 at the other.
enum class OpaqueEdge { Left, Right, Top, Bottom };

// What each line across a wipe shows: the old picture, the new one, or the new one's
// colours at an alpha of the line's own blended over the old. The lines are columns
// for a wipe across them and rows otherwise; each spans the frame.
class WipeLines {
public:
    WipeLines(int count, bool columns);

    // The lines rect spans show the new picture.
    void ShowNew(const QRect& rect);
    // The lines rect spans show the new picture's colours at alpha gradient[k] (in the
    // alpha byte) for the k-th of them.
    void ShowFaded(const QRect& rect, const std::vector<uint32_t>& gradient);

    // Writes every pixel of frame from the two pictures, which have its size; the
    // lines are the frame's columns or rows. Large frames are written on both cores.
    void Compose(QImage& frame, const QImage& oldPicture, const QImage& newPicture) const;

private:
    enum class Source : uint8_t { Old, New, Faded };
    struct Run {
        int first, end;
        Source source;
    };

    // The [first, end) span of rect across the lines, cut to them.
    std::pair<int, int> Span(const QRect& rect) const;
    std::vector<Run> Runs() const;
    // The run's pixels of one row into out; the faded ones take alphaBits[i * alphaStep]
    // for the i-th pixel, with faded as room for the band's colours.
    static void ComposeRun(const Run& run, const raster::Pixel* oldRow, const raster::Pixel* newRow,
                           raster::Pixel* out, raster::Pixel* faded, const uint32_t* alphaBits,
                           size_t alphaStep);

    bool columns_;
    std::vector<Source> sources_;
    std::vector<uint32_t> alphaBits_;  // of the faded lines
};

class FoldFade : public Fold {
public:
    // The band spans x0..x0+sizeX and y0..y0+sizeY (sizes positive).
    FoldFade(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
             const QImage& newPicture, OpaqueEdge opaqueEdge);

    // Steps the window as a Fold does; the lines its RevealRect spans then show the
    // gradient, which starts at the rectangle's left or top. Returns whether steps are left.
    bool Step(WipeLines& lines);

private:
    std::vector<uint32_t> alphaBits_;  // the gradient, per band column or row, in the alpha byte
};

// One frame of the fade wipes: the wipe's window shows the new picture, the band
// fades it in ahead, and the frame is painted whole. Returns whether the wipe has
// steps left.
bool StepFadeUnfold(EffectRun& run, Fold& wipe, FoldFade& band, WipeLines& lines);

}  // namespace ss
