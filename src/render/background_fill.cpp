/*
 * Paints two-colour patterns into images and supplies the colour arithmetic and random choices for
 * them. The colours are resolved, the whole image is filled with the first, and PatternPainter
 * lays the pattern's shapes over it, each in a StepColor blend. Painting is done in RGB32:
 * PatternBitmap converts the result to ARGB32, while FillBackground paints straight into a canvas
 * of matching size and format and otherwise copies a finished bitmap onto it.
 */
#include "render/background_fill.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <cstdlib>

#include "platform/raster.h"
#include "render/system_colors.h"

namespace ss {
namespace {

constexpr int kGradientSteps = 255;  // bands 0..255 of the gradients, sweeps and diagonal
constexpr int kEllipseSteps = 155;   // ellipses 0..155

// Shift 0 gives red, 8 green and 16 blue, the order in which RandomColor packs them.
int ChannelOf(Color color, int shift) { return (static_cast<uint32_t>(color) >> shift) & 0xFF; }

class PatternPainter {
public:
    PatternPainter(QImage& bitmap, Color first, Color second)
        : painter_(&bitmap),
          w_(bitmap.width()),
          h_(bitmap.height()),
          first_(first),
          second_(second) {
        // With a pen set, every ellipse and polygon would get an outline in the pen's colour.
        painter_.setPen(Qt::NoPen);
    }

    void Paint(int pattern) {
        switch (pattern) {
            case 1:
                return Bands(h_, [&](int a, int b) { return QRect(0, a, w_, b - a); });
            case 2:
                return Bands(w_, [&](int a, int b) { return QRect(a, 0, b - a, h_); });
            case 3:
                return Ellipses();
            case 4:
                return Rectangles();
            case 5:
                return Mirrored(h_, [&](int n) { return QRect(0, n, w_, 1); });
            case 6:
                return Mirrored(w_, [&](int n) { return QRect(n, 0, 1, h_); });
            case 7:
                return Sweep();
            case 8:
                return Diagonal();
            default:
                return;  // the first colour laid down beforehand stays
        }
    }

private:
    void Fill(const QRect& rect, Color color) {
        painter_.fillRect(rect, QColor::fromRgb(raster::ColorToPixel(color)));
    }
    void UseBrush(int n, int d) {
        painter_.setBrush(QColor::fromRgb(raster::ColorToPixel(StepColor(first_, second_, n, d))));
    }

    // Cuts the extent into 256 bands, each ending where the next begins, so no gap is left. On an
    // extent under 256 some bands are empty and skipped: at 100, band 0 runs from 0 to 0, and band
    // 1 from 0 to 1 paints the first line.
    template <typename BandRect>
    void Bands(int extent, BandRect band) {
        for (int n = 0; n <= kGradientSteps; ++n) {
            const int from = MulDiv(n, extent, 256), to = MulDiv(n + 1, extent, 256);
            if (to > from) Fill(band(from, to), StepColor(first_, second_, n, kGradientSteps));
        }
    }

    template <typename LineRect>
    void Mirrored(int extent, LineRect line) {
        const int half = extent / 2;
        for (int n = 0; n <= half; ++n) {
            const Color color = StepColor(first_, second_, n, half);
            Fill(line(n), color);
            Fill(line(extent - 1 - n), color);
        }
    }

    // Draws from the largest ellipse to the smallest, each over the one before. The box starts a
    // quarter of the size outside the bitmap and shrinks before each drawing: at width 800 the
    // first spans -196 to 1000, and the last has its edges at 403 and 400, already crossed.
    void Ellipses() {
        const double w = w_, h = h_;
        double x0 = -w / 4, x1 = w + w / 4 + 4, y0 = -h / 4, y1 = h + h / 4 + 4;
        const double dx = (w / 4 + w / 2) / kEllipseSteps, dy = (h / 4 + h / 2) / kEllipseSteps;
        for (int n = 0; n <= kEllipseSteps; ++n) {
            x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
            UseBrush(n, kEllipseSteps);
            // The last ellipses' corners cross over; the box is taken as its normalised self.
            painter_.drawEllipse(QRectF(QPointF(static_cast<int>(x0), static_cast<int>(y0)),
                                        QPointF(static_cast<int>(x1), static_cast<int>(y1)))
                                     .normalized());
        }
    }

    // Each rectangle covers the inside of the one before, leaving a rim of its colour. The edges
    // are kept as doubles because a step can be less than a pixel: at width 100 it is about 0.196,
    // which whole numbers would lose.
    void Rectangles() {
        double x0 = 0, x1 = w_, y0 = 0, y1 = h_;
        const double dx = w_ / 2.0 / kGradientSteps, dy = h_ / 2.0 / kGradientSteps;
        for (int n = 0; n <= kGradientSteps; ++n) {
            Fill(raster::Ltrb(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                              static_cast<int>(y1)),
                 StepColor(first_, second_, n, kGradientSteps));
            x0 += dx, x1 -= dx, y0 += dy, y1 -= dy;
        }
    }

    // Each step paints four thin triangles from the centre, one to each side. The first colour
    // starts at the top left and bottom right corners, and the second is reached at the other two.
    // The last step's outer points lie just past the edge, 1004 at width 1000, and the painter
    // clips them.
    void Sweep() {
        const QPoint c(w_ / 2, h_ / 2);
        for (int n = 0; n <= kGradientSteps; ++n) {
            const int xa = MulDiv(n, w_, kGradientSteps), xb = MulDiv(n + 1, w_, kGradientSteps);
            const int ya = MulDiv(n, h_, kGradientSteps), yb = MulDiv(n + 1, h_, kGradientSteps);
            UseBrush(n, kGradientSteps);
            const QPolygon triangles[] = {
                QPolygon({c, QPoint(0, ya), QPoint(0, yb)}),
                QPolygon({c, QPoint(w_, h_ - ya), QPoint(w_, h_ - yb)}),
                QPolygon({c, QPoint(xa, 0), QPoint(xb, 0)}),
                QPolygon({c, QPoint(w_ - xa, h_), QPoint(w_ - xb, h_)}),
            };
            for (const QPolygon& triangle : triangles) painter_.drawPolygon(triangle);
        }
    }

    // Two corners stay at the bottom left and top right while the other two close in on the
    // centre, so the colours run towards that diagonal. At width 800, px is 0 at step 0, 80 at
    // step 51 and 400 at step 255, where the shape has collapsed onto the diagonal.
    void Diagonal() {
        for (int n = 0; n <= kGradientSteps; ++n) {
            const int px = MulDiv(n, w_ / 2, kGradientSteps),
                      py = MulDiv(n, h_ / 2, kGradientSteps);
            UseBrush(n, kGradientSteps);
            painter_.drawPolygon(
                QPolygon({QPoint(px, py), QPoint(0, h_), QPoint(w_ - px, h_ - py), QPoint(w_, 0)}));
        }
    }

    QPainter painter_;
    const int w_, h_;
    const Color first_, second_;
};

// Patterns are painted as RGB32, which QPainter fills fastest; its words are those
// of an opaque ARGB32 bitmap.
void PaintPattern(QImage& rgb32, int pattern, Color color1, Color color2) {
    color1 = ResolveColor(color1), color2 = ResolveColor(color2);
    rgb32.fill(raster::ColorToPixel(color1));
    // The temporary ends with this statement, so its QPainter has let go of the image before a
    // caller converts it.
    PatternPainter(rgb32, color1, color2).Paint(pattern);
}

}  // namespace

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Adding the divisor to the doubled product rounds halves up, and the sign is put back
    // afterwards: 5 * 1 / 2 gives (10 + 2) / 4 = 3, and -5 * 1 / 2 gives -3.
    const int64_t magnitude = (2 * std::llabs(product) + std::llabs(c)) / (2 * std::llabs(c));
    return static_cast<int>(((product < 0) != (c < 0)) ? -magnitude : magnitude);
}

// With d = 0 (patterns 5 and 6 on a bitmap one pixel thin) the step is the first colour.
Color StepColor(Color first, Color second, int n, int d) {
    // Otherwise MulDiv's -1 would lower each channel by one and wrap 0 to 255.
    if (d == 0) return first & 0xFFFFFF;
    Color result = 0;
    for (int shift : {0, 8, 16}) {
        const int from = ChannelOf(first, shift), to = ChannelOf(second, shift);
        // The difference may be negative: from 200 to 100, step 1 of 3 adds -33 and gives 167.
        result |= ((from + MulDiv(n, to - from, d)) & 0xFF) << shift;
    }
    return result;
}

QImage PatternBitmap(const QSize& size, int pattern, Color color1, Color color2) {
    if (size.isEmpty()) return QImage();
    QImage bitmap(size, QImage::Format_RGB32);
    PaintPattern(bitmap, pattern, color1, color2);
    return std::move(bitmap).convertToFormat(QImage::Format_ARGB32);
}

void FillBackground(QImage& canvas, int pattern, Color color1, Color color2, const QSize& size) {
    if (size.isEmpty()) return;
    if (canvas.size() == size && canvas.format() == QImage::Format_ARGB32) {
        // The common case, painted in place: a full-screen copy less.
        QImage view(canvas.bits(), size.width(), size.height(), canvas.bytesPerLine(),
                    QImage::Format_RGB32);
        // The view owns no pixels. canvas.bits() detaches the canvas first, so another image
        // sharing its data is left unchanged.
        PaintPattern(view, pattern, color1, color2);
        return;
    }
    const QImage fill = PatternBitmap(size, pattern, color1, color2);
    raster::CopyScaled(canvas, fill.rect(), fill, fill.rect());
}

Color RandomColor(RandomSource& random) {
    // Separate statements fix the order of the draws; the operands of a single | expression could
    // be evaluated in either order.
    const int red = random.Next(256);
    const int green = random.Next(256);
    const int blue = random.Next(256);
    return red | (green << 8) | (blue << 16);
}

// Patterns are numbered from 1, and 0 would paint a flat colour.
int RandomPattern(RandomSource& random) { return random.Next(kPatternCount) + 1; }

}  // namespace ss
