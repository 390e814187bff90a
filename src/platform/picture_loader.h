// Decoding a picture file by its extension through Qt's image plugins.
#pragma once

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

// The Qt image format that reads files of this extension (with or without the dot,
// any letter case), or "" when there is none.
std::string PictureFormatFor(const std::string& extension);

// Decodes the file at path as the format its extension names (the first frame of an
// animation). The result is Format_ARGB32, or Format_RGB32 when the picture has no
// alpha. Throws PictureError.
QImage LoadPicture(const std::string& path, const std::string& extension);

}  // namespace ss
