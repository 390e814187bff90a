// PNG decoded by libpng itself rather than by Qt's plugin, which leaves the
// pixels of 16-bit colour with a transparent colour (tRNS) uninitialised, refuses
// large 16-bit pictures at Qt's allocation limit, and lets libpng print its errors
// on stderr.
//
// Every depth and colour type ends as 8 bits a channel (16-bit samples rounded);
// the file's colour space (iCCP, sRGB, gAMA with cHRM) is set on the picture. A
// picture larger than it will be shown is decoded at that size row by row, each
// pixel the average of the file's pixels it covers, so memory follows the screen,
// not the file (an interlaced picture is decoded whole first).
#pragma once

#include <QIODevice>
#include <QImage>
#include <string>

#include "platform/picture_loader.h"

namespace ss {

// Throws PictureError naming `name`. Format_ARGB32 when the file has transparency,
// else Format_RGB32; never a pixel that the file did not give.
QImage DecodePng(QIODevice& device, const std::string& name, const ShownSize& shown);

}  // namespace ss
