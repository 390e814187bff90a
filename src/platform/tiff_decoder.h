// TIFF decoded by libtiff's RGBA interface rather than by Qt's plugin, which reads
// planar 16-bit pictures into uninitialised memory, refuses tiled planar ones and,
// for the files it passes through that same interface, turns orientations 6 and 8
// the wrong way. Every photometric, depth, compression and layout libtiff knows ends
// as 8 bits a channel, turned upright by the orientation tag; an embedded ICC
// profile is set on the picture.
#pragma once

#include <QIODevice>
#include <QImage>
#include <string>

namespace ss {

// The first image of the file. Throws PictureError naming `name`; Format_ARGB32
// when the file has an alpha channel, else Format_RGB32.
QImage DecodeTiff(QIODevice& device, const std::string& name);

}  // namespace ss
