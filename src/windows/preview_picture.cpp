/*
 * Reads the package's preview picture and stretches it to the asked size, with a black image made
 * first as the fallback when there is none or it does not decode.
 */
#include "windows/preview_picture.h"

#include <optional>

#include "package/package_reader.h"
#include "platform/picture_loader.h"
#include "platform/warn.h"
#include "windows/chunk_picture.h"

namespace ss {

QImage LoadPreviewImage(const std::string& programFile, QSize size) {
    QImage black(size, QImage::Format_RGB32);
    black.fill(Qt::black);
    const std::optional<Package> package = ReadTrailer(programFile);
    if (!package || package->Header.PreviewImageSize <= 0) return black;
    try {
        const QImage picture = ExtractPicture(programFile, PreviewChunk(*package), "SSIMG", ".BMP");
        // Ignoring the aspect ratio gives exactly `size`, and the conversion gives RGB32, so
        // callers get the same shape and format as from the black fallback.
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    } catch (const PictureError& error) {
        Warn("the preview picture could not be shown: %s", error.what());
        return black;
    }
}

}  // namespace ss
