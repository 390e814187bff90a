#include "panel/web_banner.h"

#include <QFile>
#include <QMouseEvent>
#include <cstdio>

#include "package/chunk_extract.h"
#include "platform/picture_loader.h"

namespace ss {

QImage LoadBannerImage(const Package& package) {
    if (package.Header.WebBannerSize <= 0) return {};
    const std::string path = TempFilePath("SSIMGkk", ".BMP");
    ExtractChunk(package.FilePath, path, WebBannerChunk(package));
    QImage picture;
    try {
        picture = LoadPicture(path, ".BMP");
    } catch (const PictureError& error) {
        // The panel works without its banner; the area stays empty.
        std::fprintf(stderr, "ssplayer: web banner: %s\n", error.what());
    }
    QFile::remove(QString::fromStdString(path));
    return picture;
}

BannerImage::BannerImage(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void BannerImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace ss
