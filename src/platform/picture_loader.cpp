#include "platform/picture_loader.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace ss {
namespace {

// Extensions the player accepts, and the Qt format that decodes each. Metafiles
// (wmf, emf) have no Qt decoder and therefore no entry.
constexpr std::array<std::pair<const char*, const char*>, 13> kFormats{{
    {"bmp", "bmp"}, {"dib", "bmp"}, {"rle", "bmp"},
    {"ico", "ico"},
    {"jpg", "jpeg"}, {"jpeg", "jpeg"}, {"jpe", "jpeg"}, {"jfif", "jpeg"},
    {"png", "png"},
    {"gif", "gif"},
    {"tif", "tiff"}, {"tiff", "tiff"}, {"fax", "tiff"},
}};

std::string LowerWithoutDot(std::string extension) {
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

std::string PictureFormatFor(const std::string& extension) {
    const std::string key = LowerWithoutDot(extension);
    for (const auto& [ext, format] : kFormats)
        if (key == ext) return format;
    return "";
}

QImage LoadPicture(const std::string& path, const std::string& extension) {
    const std::string format = PictureFormatFor(extension);
    if (format.empty()) throw PictureError("no decoder for pictures of type '" + extension + "'");
    QImageReader reader(QString::fromStdString(path), QByteArray::fromStdString(format));
    // The extension decides, as it does for every item: content sniffing would let a
    // mislabelled file decode here and fail elsewhere.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw PictureError(path + ": " + reader.errorString().toStdString());
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return std::move(image).convertToFormat(target);
}

}  // namespace ss
