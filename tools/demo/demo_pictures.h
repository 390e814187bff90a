// Pictures for the demo saver, drawn at any size: gradients, shapes and titles
// that look good full screen, plus a small logo with a transparent colour.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <string>

namespace ss::demo {

// Picture `index` of the demo (any index; the look repeats after a dozen).
QImage DemoPicture(int index, const QSize& size);
// Its caption.
QString DemoCaption(int index);
// The logo: a badge on a magenta ground that the package marks transparent.
QImage DemoLogo();
// The configuration panel's 468 x 60 web banner.
QImage DemoBanner();
// The picture as the bytes of a file in `format` ("JPG", "PNG", "BMP").
std::string EncodePicture(const QImage& image, const char* format, int quality = -1);

inline constexpr unsigned kLogoTransparentColor = 0xFF00FF;  // red in the low byte

}  // namespace ss::demo
