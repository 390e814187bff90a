#include "platform/picture_loader.h"

#include <QImageReader>
#include <QString>
#include <utility>

#include "platform/media_types.h"

namespace ss {

QImage LoadPicture(const std::string& path, const std::string& extension) {
    const std::string_view format = MediaTypeOf(extension).PictureFormat;
    if (format.empty()) throw PictureError("no decoder for pictures of type '" + extension + "'");
    QImageReader reader(QString::fromStdString(path),
                        QByteArray(format.data(), static_cast<qsizetype>(format.size())));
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
