// Decoding a picture file through the Qt image format its extension names
// (platform/media_types.h).
#pragma once

#include <QIODevice>
#include <QImage>
#include <stdexcept>
#include <string>

namespace ss {

// A picture that cannot be decoded: unknown extension, no decoder for the format,
// missing, damaged or empty file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes the file at path as the format its extension names (the first frame of an
// animation). The result is Format_ARGB32, or Format_RGB32 when the picture has no
// alpha. Throws PictureError.
QImage LoadPicture(const std::string& path, const std::string& extension);
// The same from an open device; `name` stands for it in messages.
QImage LoadPicture(QIODevice& device, const std::string& name, const std::string& extension);

}  // namespace ss
