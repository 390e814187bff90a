// The two-colour fills of the background and the random choices for them.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

#include "package/package_format.h"
#include "platform/random.h"

namespace ss {

inline constexpr int kPatternCount = 8;

// a * b / c with a 64-bit product, rounded to nearest with halves away from zero;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

// Colour step n of d between two colours, channel by channel:
// (first + MulDiv(n, second - first, d)) mod 256. Step 0 is the first colour, step d the second.
Color StepColor(Color first, Color second, int n, int d);

// A new opaque bitmap of the given size painted with pattern 1..8 from color1 to color2.
// Any other pattern paints color1 flat. Empty sizes give a null image.
QImage PatternBitmap(const QSize& size, int pattern, Color color1, Color color2);

// Paints the pattern over the rectangle (0, 0, size) of canvas.
void FillBackground(QImage& canvas, int pattern, Color color1, Color color2, const QSize& size);

// Red, green and blue each drawn as Random(256), in that order.
Color RandomColor(RandomSource& random);
int RandomPattern(RandomSource& random);

}  // namespace ss
