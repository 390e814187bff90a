// Decoding a picture file through the Qt image format its extension names
// (platform/media_types.h).
#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace ss {

// A picture that cannot be decoded: unknown extension, no decoder for the format,
// missing, damaged or empty file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Given a picture's natural size (upright, as shown), the size it will be shown at.
// A picture larger than that is decoded at that size (never larger than natural in
// either direction), which keeps the memory a large photo takes to the screen's.
using ShownSize = std::function<QSize(const QSize& natural)>;

// The largest picture file worth extracting: what the decoder may allocate for one
// picture. A file is rarely larger than its pixels, and one that is would cost
// seconds of extraction for a show that cannot answer meanwhile.
int64_t MaxPictureFileBytes();

// Decodes the file at path as the format its extension names (the first frame of an
// animation), upright by its orientation tag and in sRGB colours when the file names
// another colour space. The result is Format_ARGB32, or Format_RGB32 when the
// picture has no alpha. Throws PictureError, which names why in one line.
QImage LoadPicture(const std::string& path, const std::string& extension,
                   const ShownSize& shown = {});
// The same from an open device; `name` stands for it in messages.
QImage LoadPicture(QIODevice& device, const std::string& name, const std::string& extension,
                   const ShownSize& shown = {});

// The size to decode a picture of `natural` size at: natural without `shown`.
QSize DecodedSize(const QSize& natural, const ShownSize& shown);
// Whether a picture of that size may be allocated, at 32 bits a pixel.
bool CheckPixelBudget(const QSize& size);

}  // namespace ss
