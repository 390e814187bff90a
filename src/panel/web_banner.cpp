/*
 * Fetches the package's banner picture and turns a left click on the label that shows it into a
 * signal. A package without a banner and one whose picture fails with a PictureError both give a
 * null image.
 */
#include "panel/web_banner.h"

#include <QMouseEvent>

#include "platform/picture_loader.h"
#include "platform/warn.h"
#include "windows/chunk_picture.h"

namespace ss {

QImage LoadBannerImage(const Package& package) {
    if (package.Header.WebBannerSize <= 0) return {};
    try {
        return ExtractPicture(package.FilePath, WebBannerChunk(package), "SSIMGkk", ".BMP");
    } catch (const PictureError& error) {
        // The panel works without its banner; the area stays empty.
        Warn("web banner: %s", error.what());
        return {};
    }
}

BannerImage::BannerImage(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void BannerImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed even when the pointer has left it; the
    // rect test lets the user drag away to cancel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

}  // namespace ss
