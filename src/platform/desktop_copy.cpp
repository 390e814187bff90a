#include "platform/desktop_copy.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include "platform/raster.h"

namespace ss {

void CopyDesktop(QImage& canvas) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || canvas.isNull()) return;
    // The grab is in device pixels. A frame of another size is taken to be in
    // logical ones: under display scaling the grab is scaled down to the screen's
    // logical size for it.
    QImage desktop = screen->grabWindow(0).toImage();
    if (!desktop.isNull() && desktop.size() != canvas.size() && desktop.size() != screen->size())
        desktop = desktop.scaled(screen->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect area = canvas.rect().intersected(desktop.rect());
    raster::CopyScaled(canvas, area, desktop, area);
    // What the screen shows is opaque, whatever alpha the grab comes with.
    raster::SetOpaque(canvas);
}

}  // namespace ss
