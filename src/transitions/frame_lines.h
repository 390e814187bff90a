// Frames composed whole, line by line, for effects whose paints all span the frame
// across one axis: each column (or row) shows a line of the old picture, of the new
// one, or the new one's colours faded over the old. Composing the frame straight
// into the window's backing store spares the surface and a scratch picture, each
// 33 MB at 4K, where an effect reads the old picture while it paints.
#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/raster.h"

namespace ss {

class FrameLines {
public:
    // count lines, all showing the old picture in place: the frame's columns when
    // columns is set, else its rows.
    FrameLines(int count, bool columns);

    // The lines dst spans show the lines src spans of the old or the new picture, in
    // order; the two have the same length.
    void ShowOld(const QRect& dst, const QRect& src);
    void ShowNew(const QRect& dst, const QRect& src);
    // The lines rect spans show the new picture's colours at alpha gradient[k] (in
    // the alpha byte) for the k-th of them, over the old picture, both in place.
    void ShowFaded(const QRect& rect, const std::vector<uint32_t>& gradient);

    // Writes frame from the two pictures, which have its size: every pixel, or with
    // holdsLast, which says frame holds this object's last composition, only the lines
    // that changed since. Large frames are written on both cores.
    void Compose(QImage& frame, bool holdsLast, const QImage& oldPicture, const QImage& newPicture);

private:
    enum class Source : uint8_t { Old, New, Faded };
    struct Line {
        Source Shows = Source::Old;
        int From = 0;            // the picture's line shown
        uint32_t AlphaBits = 0;  // of a faded line
        bool operator==(const Line&) const = default;
    };
    // Lines in a row of one source whose picture lines follow on.
    struct Run {
        int First, End;
        Source Shows;
        int From;
    };

    // The [first, end) span of rect across the lines, cut to them.
    std::pair<int, int> Span(const QRect& rect) const;
    void Show(Source source, const QRect& dst, const QRect& src);
    // Whether the line shows something other than it did in the last composition.
    bool Changed(int line) const;
    // Runs of the lines that changed.
    std::vector<Run> Runs() const;
    // The pixels a row has to blend on average in the next composition.
    int BlendedPerRow(const std::vector<Run>& columnRuns, int width) const;
    void ComposeRow(int y, const QImage& oldPicture, const QImage& newPicture,
                    const std::vector<Run>& columnRuns, raster::Pixel* out,
                    raster::Pixel* faded) const;

    bool columns_;
    std::vector<Line> lines_;
    std::vector<Line> composed_;  // the lines as last composed; none before
};

}  // namespace ss
