// Decoding a picture file through the Qt image format its extension names
// (platform/media_types.h).
#pragma once

#include <QIODevice>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>

namespace ss {

// A picture that cannot be decoded: unknown extension, no decoder for the format,
// missing, damaged or empty file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What of a picture is shown: the size it is shown at and, of a picture shown at its
// natural size, the part of it on screen (empty for all of it).
struct Shown {
    // Not explicit: a size alone says all of the picture is shown.
    Shown(QSize size, QRect part = {}, QImage canvas = {})
        : Size(size), Part(part), Canvas(std::move(canvas)) {}
    QSize Size;
    QRect Part;
    // Where a decoder that decodes all of the picture at Size may write it in place: a
    // Format_ARGB32 image of Size, whose pixels it leaves opaque. The picture decoded
    // there is Format_RGB32 on the same pixels; one decoded elsewhere leaves the canvas
    // in an undefined state.
    QImage Canvas;
};

// Given a picture's natural size (upright, as shown), what of it is shown; called
// once a decode. A picture larger than its size is decoded at that size (never larger
// than natural in either direction), one shown at natural size only where it is on
// screen: the memory a large photo takes follows the screen's.
using ShownSize = std::function<Shown(const QSize& natural)>;

// The largest picture file worth extracting: what the decoder may allocate for one
// picture. A file is rarely larger than its pixels, and one that is would cost
// seconds of extraction for a show that cannot answer meanwhile.
int64_t MaxPictureFileBytes();

// Decodes the file at path as the format its extension names (the first frame of an
// animation), upright by its orientation tag and in sRGB colours when the file names
// another colour space. The result is Format_ARGB32, or Format_RGB32 when the
// picture has no alpha. Throws PictureError, which names why in one line; a stop
// requested through `stop` ends the decoding at its next read, with that error.
QImage LoadPicture(const std::string& path, const std::string& extension,
                   const ShownSize& shown = {}, std::stop_token stop = {});
// The same from an open device; `name` stands for it in messages.
QImage LoadPicture(QIODevice& device, const std::string& name, const std::string& extension,
                   const ShownSize& shown = {});

// How a picture of `natural` size is decoded: at `Size`, and of a picture decoded at
// its natural size only `Part` (in upright coordinates; the whole picture without
// `shown`).
struct Decoding {
    QSize Size;
    QRect Part;
    QImage Canvas;  // Shown::Canvas, when it has Size and nothing is cut
    bool Cut() const { return Part.size() != Size; }
};
Decoding DecodingOf(const QSize& natural, const ShownSize& shown);
// The size to decode a picture of `natural` size at: natural without `shown`.
QSize DecodedSize(const QSize& natural, const ShownSize& shown);
// Whether a picture of that size may be allocated, at 32 bits a pixel.
bool CheckPixelBudget(const QSize& size);

}  // namespace ss
