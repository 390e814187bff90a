#include "transitions/fold_fade.h"

#include <algorithm>

#include "platform/raster.h"
#include "transitions/effect_math.h"

namespace ss {
namespace {

using raster::Pixel;

// Alpha across a band of the given length, opaque at index 0 when falling.
// A band one pixel long has no gradient to show and stays opaque.
std::vector<uint32_t> GradientAlphaBits(int length, bool falling) {
    std::vector<uint32_t> bits(std::max(length, 0), 0xFF000000u);
    if (length < 2) return bits;
    for (int k = 0; k < length; ++k) {
        const int distance = falling ? length - 1 - k : k;
        bits[k] = static_cast<uint32_t>(CeilInt(distance * 255.0 / (length - 1))) << 24;
    }
    return bits;
}

bool AcrossColumns(OpaqueEdge edge) {
    return edge == OpaqueEdge::Left || edge == OpaqueEdge::Right;
}

}  // namespace

WipeLines::WipeLines(int count, bool columns)
    : columns_(columns),
      sources_(static_cast<size_t>(std::max(count, 0)), Source::Old),
      alphaBits_(sources_.size(), 0) {}

std::pair<int, int> WipeLines::Span(const QRect& rect) const {
    const int count = static_cast<int>(sources_.size());
    const int first = columns_ ? rect.left() : rect.top();
    const int length = columns_ ? rect.width() : rect.height();
    return {std::clamp(first, 0, count), std::clamp(first + length, 0, count)};
}

void WipeLines::ShowNew(const QRect& rect) {
    if (rect.isEmpty()) return;
    const auto [first, end] = Span(rect);
    std::fill(sources_.begin() + first, sources_.begin() + end, Source::New);
}

void WipeLines::ShowFaded(const QRect& rect, const std::vector<uint32_t>& gradient) {
    if (rect.isEmpty()) return;
    const int start = columns_ ? rect.left() : rect.top();
    const auto [first, end] = Span(rect);
    for (int line = first; line < end; ++line) {
        // Rounding can make the rectangle a line longer than the gradient: that
        // line keeps the old picture.
        const auto k = static_cast<size_t>(line - start);
        sources_[line] = k < gradient.size() ? Source::Faded : Source::Old;
        alphaBits_[line] = k < gradient.size() ? gradient[k] : 0u;
    }
}

std::vector<WipeLines::Run> WipeLines::Runs() const {
    std::vector<Run> runs;
    for (int line = 0; line < int(sources_.size()); ++line) {
        if (runs.empty() || runs.back().source != sources_[line])
            runs.push_back({line, line, sources_[line]});
        runs.back().end = line + 1;
    }
    return runs;
}

void WipeLines::ComposeRun(const Run& run, const Pixel* oldRow, const Pixel* newRow, Pixel* out,
                           Pixel* faded, const uint32_t* alphaBits, size_t alphaStep) {
    const int count = run.end - run.first;
    switch (run.source) {
        case Source::Old:
            std::copy_n(oldRow + run.first, count, out + run.first);
            break;
        case Source::New:
            std::copy_n(newRow + run.first, count, out + run.first);
            break;
        case Source::Faded:
            if (alphaStep == 0) {
                // One alpha for the run weighs the new colours alike as a master alpha
                // over opaque ones, and opaque rows then mix many pixels at a time.
                for (int i = 0; i < count; ++i) faded[i] = newRow[run.first + i] | 0xFF000000u;
                raster::BlendRow(faded, oldRow + run.first, out + run.first, count,
                                 alphaBits[0] >> 24);
                break;
            }
            // The new colours take the line's alpha in place of their own, as a band
            // picture would carry them, and go over the old picture.
            for (int i = 0; i < count; ++i)
                faded[i] = (newRow[run.first + i] & 0x00FFFFFFu) | alphaBits[i * alphaStep];
            raster::BlendRow(faded, oldRow + run.first, out + run.first, count, 255);
            break;
    }
}

void WipeLines::Compose(QImage& frame, const QImage& oldPicture, const QImage& newPicture) const {
    const int width = std::min({frame.width(), oldPicture.width(), newPicture.width()});
    const int height = std::min({frame.height(), oldPicture.height(), newPicture.height()});
    const int lines = static_cast<int>(sources_.size());
    if (width <= 0 || height <= 0 || lines != (columns_ ? width : height)) return;
    const std::vector<Run> columnRuns = columns_ ? Runs() : std::vector<Run>();
    uchar* const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    raster::ForRowBands(height, width, [&](int top, int bottom) {
        std::vector<Pixel> faded(static_cast<size_t>(width));
        for (int y = top; y < bottom; ++y) {
            auto* out = reinterpret_cast<Pixel*>(bits + y * stride);
            const Pixel* oldRow = raster::Row(oldPicture, y);
            const Pixel* newRow = raster::Row(newPicture, y);
            if (!columns_) {
                ComposeRun({0, width, sources_[y]}, oldRow, newRow, out, faded.data(),
                           &alphaBits_[y], 0);
                continue;
            }
            for (const Run& run : columnRuns)
                ComposeRun(run, oldRow, newRow, out, faded.data(), &alphaBits_[run.first], 1);
        }
    });
}

FoldFade::FoldFade(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
                   const QImage& newPicture, OpaqueEdge opaqueEdge)
    : Fold(x0, y0, sizeX, sizeY, count, dx, dy, newPicture),
      alphaBits_(
          GradientAlphaBits(AcrossColumns(opaqueEdge) ? sizeX : sizeY,
                            opaqueEdge == OpaqueEdge::Left || opaqueEdge == OpaqueEdge::Top)) {}

bool FoldFade::Step(WipeLines& lines) {
    const bool stepsLeft = Fold::Step();
    lines.ShowFaded(RevealRect, alphaBits_);
    return stepsLeft;
}

bool StepFadeUnfold(EffectRun& run, Fold& wipe, FoldFade& band, WipeLines& lines) {
    const bool stepsLeft = wipe.Step();
    lines.ShowNew(wipe.RevealRect);
    band.Step(lines);
    run.PaintComposed([&](QImage& frame) { lines.Compose(frame, run.OldFrame, run.NewFrame); });
    return stepsLeft;
}

}  // namespace ss
