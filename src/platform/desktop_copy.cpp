#include "platform/desktop_copy.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/raster.h"

namespace ss {

void CopyDesktop(QImage& canvas) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || canvas.isNull()) return;
    // Device pixels, not logical ones: the copy lands pixel for pixel.
    const QImage desktop = screen->grabWindow(0).toImage();
    const QRect area = canvas.rect().intersected(desktop.rect());
    raster::CopyOpaque(canvas, area, desktop, area);
    // What the screen shows is opaque, whatever alpha the grab comes with.
    raster::SetOpaque(canvas);
}

}  // namespace ss
