#include "platform/picture_loader.h"

#include <QImageReader>
#include <QString>
#include <string>
#include <utility>

#include "platform/media_types.h"

namespace ss {

namespace {

QByteArray FormatOf(const std::string& extension) {
    const std::string_view format = MediaTypeOf(extension).PictureFormat;
    if (format.empty()) throw PictureError("no decoder for pictures of type '" + extension + "'");
    return QByteArray(format.data(), static_cast<qsizetype>(format.size()));
}

// `name` stands for the reader's input in messages.
QImage Decode(QImageReader& reader, const std::string& name) {
    // The extension decides, as it does for every item: content sniffing would let a
    // mislabelled file decode here and fail elsewhere.
    reader.setAutoDetectImageFormat(false);
    // Both said here, rather than by the decoder's own warnings on stderr.
    if (!reader.canRead()) throw PictureError(name + ": not a picture of its type");
    const QSize claimed = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && claimed.isValid() && qint64(claimed.width()) * claimed.height() * 4 > limit) {
        throw PictureError(name + ": a picture of " + std::to_string(claimed.width()) + "x" +
                           std::to_string(claimed.height()) + " pixels is too large");
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw PictureError(name + ": " + reader.errorString().toStdString());
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return std::move(image).convertToFormat(target);
}

}  // namespace

QImage LoadPicture(const std::string& path, const std::string& extension) {
    QImageReader reader(QString::fromStdString(path), FormatOf(extension));
    return Decode(reader, path);
}

QImage LoadPicture(QIODevice& device, const std::string& name, const std::string& extension) {
    QImageReader reader(&device, FormatOf(extension));
    return Decode(reader, name);
}

}  // namespace ss
