#include "transitions/frame_lines.h"

#include <algorithm>

namespace ss {

using raster::Pixel;

namespace {

// count pixels of a faded run into out: the new colours take the alpha in place of
// their own, as a band picture would carry them, and go over the old ones. alphaAt(i)
// gives the alpha bits of the i-th pixel; faded is room for the band's colours.
template <typename AlphaAt>
void FadeRun(const Pixel* oldPixels, const Pixel* newPixels, Pixel* out, int count, Pixel* faded,
             AlphaAt alphaAt) {
    for (int i = 0; i < count; ++i) faded[i] = (newPixels[i] & 0x00FFFFFFu) | alphaAt(i);
    raster::BlendRow(faded, oldPixels, out, count, 255);
}

// The same for one alpha across the run. It weighs the new colours alike as a
// master alpha over opaque ones, and opaque rows then mix many pixels at a time.
void FadeRunEvenly(const Pixel* oldPixels, const Pixel* newPixels, Pixel* out, int count,
                   Pixel* faded, uint32_t alphaBits) {
    for (int i = 0; i < count; ++i) faded[i] = newPixels[i] | 0xFF000000u;
    raster::BlendRow(faded, oldPixels, out, count, alphaBits >> 24);
}

}  // namespace

FrameLines::FrameLines(int count, bool columns)
    : columns_(columns), lines_(static_cast<size_t>(std::max(count, 0))) {
    for (int line = 0; line < int(lines_.size()); ++line) lines_[line].From = line;
}

std::pair<int, int> FrameLines::Span(const QRect& rect) const {
    const int count = static_cast<int>(lines_.size());
    const int first = columns_ ? rect.left() : rect.top();
    const int length = columns_ ? rect.width() : rect.height();
    return {std::clamp(first, 0, count), std::clamp(first + length, 0, count)};
}

void FrameLines::Show(Source source, const QRect& dst, const QRect& src) {
    if (dst.isEmpty()) return;
    const int count = static_cast<int>(lines_.size());
    const int shift = columns_ ? src.left() - dst.left() : src.top() - dst.top();
    const auto [first, end] = Span(dst);
    // Only lines whose source line lies on the picture change.
    for (int line = std::max(first, -shift); line < std::min(end, count - shift); ++line)
        lines_[line] = {source, line + shift, 0};
}

void FrameLines::ShowOld(const QRect& dst, const QRect& src) { Show(Source::Old, dst, src); }
void FrameLines::ShowNew(const QRect& dst, const QRect& src) { Show(Source::New, dst, src); }

void FrameLines::ShowFaded(const QRect& rect, const std::vector<uint32_t>& gradient) {
    if (rect.isEmpty()) return;
    const int start = columns_ ? rect.left() : rect.top();
    const auto [first, end] = Span(rect);
    for (int line = first; line < end; ++line) {
        // Rounding can make the rectangle a line longer than the gradient: that
        // line shows the old picture.
        const auto k = static_cast<size_t>(line - start);
        lines_[line] = k < gradient.size() ? Line{Source::Faded, line, gradient[k]}
                                           : Line{Source::Old, line, 0};
    }
}

bool FrameLines::Changed(int line) const {
    return composed_.empty() || composed_[line] != lines_[line];
}

std::vector<FrameLines::Run> FrameLines::Runs() const {
    std::vector<Run> runs;
    for (int line = 0; line < int(lines_.size()); ++line) {
        if (!Changed(line)) continue;
        const Line& l = lines_[line];
        const bool continues = !runs.empty() && runs.back().End == line &&
                               runs.back().Shows == l.Shows &&
                               runs.back().From + (line - runs.back().First) == l.From;
        if (!continues) runs.push_back({line, line, l.Shows, l.From});
        runs.back().End = line + 1;
    }
    return runs;
}

void FrameLines::ComposeRow(int y, const QImage& oldPicture, const QImage& newPicture,
                            const std::vector<Run>& columnRuns, Pixel* out, Pixel* faded) const {
    const int width = oldPicture.width();
    if (!columns_) {
        if (!Changed(y)) return;
        const Line& line = lines_[y];
        const Pixel* oldRow = raster::Row(oldPicture, line.From);
        const Pixel* newRow = raster::Row(newPicture, line.From);
        switch (line.Shows) {
            case Source::Old:
                return void(std::copy_n(oldRow, width, out));
            case Source::New:
                return void(std::copy_n(newRow, width, out));
            case Source::Faded:
                return FadeRunEvenly(oldRow, newRow, out, width, faded, line.AlphaBits);
        }
    }
    const Pixel* oldRow = raster::Row(oldPicture, y);
    const Pixel* newRow = raster::Row(newPicture, y);
    for (const Run& run : columnRuns) {
        const int count = run.End - run.First;
        switch (run.Shows) {
            case Source::Old:
                std::copy_n(oldRow + run.From, count, out + run.First);
                break;
            case Source::New:
                std::copy_n(newRow + run.From, count, out + run.First);
                break;
            case Source::Faded:
                FadeRun(oldRow + run.First, newRow + run.First, out + run.First, count, faded,
                        [&](int i) { return lines_[run.First + i].AlphaBits; });
                break;
        }
    }
}

int FrameLines::BlendedPerRow(const std::vector<Run>& columnRuns, int width) const {
    int64_t blended = 0;
    if (columns_) {
        for (const Run& run : columnRuns)
            if (run.Shows == Source::Faded) blended += run.End - run.First;
        return static_cast<int>(blended);
    }
    for (int y = 0; y < int(lines_.size()); ++y)
        if (lines_[y].Shows == Source::Faded && Changed(y)) ++blended;
    return static_cast<int>(blended * width / int64_t(lines_.size()));
}

void FrameLines::Compose(QImage& frame, bool holdsLast, const QImage& oldPicture,
                         const QImage& newPicture) {
    const QSize size = frame.size();
    const int lines = static_cast<int>(lines_.size());
    if (size.isEmpty() || oldPicture.size() != size || newPicture.size() != size ||
        lines != (columns_ ? size.width() : size.height()))
        return;
    // Lines that show what they showed are left as they are: most of a wipe's frame.
    if (!holdsLast) composed_.clear();
    const std::vector<Run> columnRuns = columns_ ? Runs() : std::vector<Run>();
    if (columns_ && columnRuns.empty()) return;
    uchar* const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    // Only blending is worth a second core: copying lines is bound by memory, which a
    // second thread does not widen, and starting one costs more than a small frame's
    // copies.
    const int blended = BlendedPerRow(columnRuns, size.width());
    raster::ForRowBands(size.height(), blended, [&](int top, int bottom) {
        std::vector<Pixel> faded(static_cast<size_t>(size.width()));
        for (int y = top; y < bottom; ++y)
            ComposeRow(y, oldPicture, newPicture, columnRuns,
                       reinterpret_cast<Pixel*>(bits + y * stride), faded.data());
    });
    composed_ = lines_;
}

}  // namespace ss
