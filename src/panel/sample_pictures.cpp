/*
 * Draws two small landscapes with fixed coordinates, so the preview needs no picture files. Each
 * scene is painted back to front on a cleared bitmap, with later shapes covering parts of earlier
 * ones, which makes the order of the drawing calls part of the picture.
 */
#include "panel/sample_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "platform/raster.h"

namespace ss {
namespace {

void PaintSunset(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 60);
    sky.setColorAt(0, QColor(58, 36, 112));
    sky.setColorAt(0.55, QColor(222, 92, 88));
    sky.setColorAt(1, QColor(255, 186, 96));
    p.fillRect(0, 0, kSampleWidth, 60, sky);
    QRadialGradient glow(QPointF(60, 58), 26);
    glow.setColorAt(0, QColor(255, 244, 190));
    glow.setColorAt(0.45, QColor(255, 214, 120));
    // The outer stop has the sky's horizon colour at zero alpha, so the glow fades out without a
    // visible rim.
    glow.setColorAt(1, QColor(255, 186, 96, 0));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(60, 58), 26, 26);
    QLinearGradient sea(0, 60, 0, kSampleHeight);
    sea.setColorAt(0, QColor(44, 66, 128));
    sea.setColorAt(1, QColor(16, 28, 70));
    // The sea starts at the horizon, y = 60, and hides the lower part of the glow, which reaches
    // down to 84.
    p.fillRect(0, 60, kSampleWidth, kSampleHeight - 60, sea);
    // The sun's path on the water.
    p.setBrush(QColor(255, 210, 130));
    for (int i = 0; i < 6; ++i) {
        // The half widths run 14, 12 and so on to 4, so the stripes narrow from 28 to 8 pixels
        // downwards.
        const double half = 14.0 - i * 2.0;
        p.drawRect(QRectF(60 - half, 63 + i * 5, 2 * half, 1.6));
    }
    QPainterPath island;
    island.moveTo(0, 60);
    island.cubicTo(10, 50, 22, 52, 34, 60);
    p.setBrush(QColor(30, 20, 50));
    // The path is left open; filling closes it along the horizon.
    p.drawPath(island);
}

void PaintMeadow(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 62);
    sky.setColorAt(0, QColor(62, 142, 226));
    sky.setColorAt(1, QColor(182, 226, 250));
    // The sky reaches below the hill's upper edge, which is at most 58, so no background shows
    // between them.
    p.fillRect(0, 0, kSampleWidth, 62, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 120));
    p.drawEllipse(QPointF(98, 16), 9, 9);
    p.setBrush(QColor(255, 255, 255, 230));
    for (QPointF c : {QPointF(26, 18), QPointF(36, 14), QPointF(46, 19)}) p.drawEllipse(c, 10, 7);
    QPainterPath hill;
    hill.moveTo(0, 58);
    hill.cubicTo(30, 40, 70, 66, kSampleWidth, 50);
    hill.lineTo(kSampleWidth, kSampleHeight);
    hill.lineTo(0, kSampleHeight);
    QLinearGradient grass(0, 45, 0, kSampleHeight);
    grass.setColorAt(0, QColor(120, 196, 72));
    grass.setColorAt(1, QColor(46, 124, 40));
    p.setBrush(grass);
    p.drawPath(hill);
    // A tree on the hill and flowers in the grass.
    p.setBrush(QColor(96, 64, 36));
    p.drawRect(QRectF(80, 40, 4, 14));
    p.setBrush(QColor(36, 110, 48));
    p.drawEllipse(QPointF(82, 36), 11, 10);
    const QColor petals[] = {QColor(250, 80, 90), QColor(255, 255, 255), QColor(250, 210, 60)};
    // Row and colour both follow i % 3: flower 4 is white at x = 58, y = 81.
    for (int i = 0; i < 9; ++i) {
        p.setBrush(petals[i % 3]);
        p.drawEllipse(QPointF(8 + i * 12.5, 76 + (i % 3) * 5), 2.2, 2.2);
    }
}

}  // namespace

QImage SamplePicture(int which) {
    QImage picture = raster::NewBitmap(kSampleWidth, kSampleHeight);
    raster::Clear(picture, 0xFF000000);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (which == 0)
        PaintSunset(painter);
    else
        PaintMeadow(painter);
    // The painter has to release the picture before its pixels are changed directly.
    painter.end();
    raster::SetOpaque(picture);
    return picture;
}

}  // namespace ss
