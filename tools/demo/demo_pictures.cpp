/*
 * Paints the demo's pictures, its logo and its banner with QPainter into RGB32 images, and turns
 * an image into the bytes of an image file. A picture is built in layers: a gradient in the
 * colours of one table entry, then translucent shapes placed by arithmetic on the picture's index,
 * then the entry's title. The caption is looked up by the same index, so picture and caption agree
 * as long as the caller passes the same number to both. Nothing is kept between calls. The text
 * drawing needs a QGuiApplication to exist first.
 */
#include "demo_pictures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace ss::demo {
namespace {

struct Theme {
    QColor from;
    QColor to;
    const char* title;
    const char* caption;
};

// The position in this table is what a picture index selects, so inserting or moving an entry
// changes the gradient, title and caption of the indexes after it. The texts are read as Latin-1.
const Theme kThemes[] = {
    {{12, 35, 90}, {110, 190, 255}, "Deep Blue", "Morning over the bay"},
    {{90, 20, 60}, {255, 140, 90}, "Sunset", "The last light of the day"},
    {{10, 60, 30}, {150, 220, 120}, "Meadow", "Green hills in spring"},
    {{40, 10, 80}, {200, 120, 255}, "Aurora", "Northern lights"},
    {{80, 50, 10}, {255, 210, 90}, "Desert", "Dunes at noon"},
    {{5, 5, 20}, {60, 70, 140}, "Night Sky", "Stars above the lake"},
    {{0, 70, 80}, {120, 240, 220}, "Lagoon", "Clear water, white sand"},
    {{70, 0, 0}, {240, 80, 60}, "Ember", "Glowing coals"},
    {{30, 30, 30}, {200, 200, 200}, "Silver", "Fog in the valley"},
    {{20, 40, 10}, {230, 200, 60}, "Harvest", "Fields of gold"},
    {{10, 20, 60}, {240, 120, 200}, "Dusk", "City lights coming on"},
    {{0, 40, 60}, {250, 250, 255}, "Glacier", "Ice and sky"},
};

// Draws 7 to 11 shapes depending on the index: index 4 gives 11, index 5 is back at 7.
void DrawShapes(QPainter& painter, const QSize& size, int index) {
    const int count = 7 + index % 5;
    const double w = size.width(), h = size.height();
    for (int i = 0; i < count; ++i) {
        // A fixed pseudo-random layout per picture: the demo looks the same every run.
        double t = (i * 2.399 + index * 0.7);
        // The sine and cosine keep centres between 8% and 92% of the width and between 12% and 88%
        // of the height; a large shape may still be cut by the edge.
        double x = w * (0.5 + 0.42 * std::sin(t * 1.3));
        double y = h * (0.5 + 0.38 * std::cos(t * 0.9));
        // The fractional part of t picks the radius, from 5% up to 14% of the shorter side: 54 to
        // about 151 pixels on a 1920 x 1080 picture.
        double r = std::min(w, h) * (0.05 + 0.09 * std::fmod(t, 1.0));
        QRadialGradient glow(QPointF(x, y), r);
        glow.setColorAt(0, QColor(255, 255, 255, 150));
        // The glow reaches zero alpha exactly at radius r, so circles fade out without a visible
        // rim.
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        // Each third shape is a star, and the index shifts which ones: picture 0 has them at i =
        // 0, 3, 6, picture 1 at i = 2, 5.
        if ((index + i) % 3 == 0) {
            QPainterPath star;
            for (int k = 0; k < 10; ++k) {
                // Ten corners, 36 degrees apart, beginning at -90 degrees, which is straight up
                // because y grows downwards. Even corners lie at r and odd ones at 0.45 r, which
                // makes five points.
                double a = k * M_PI / 5 - M_PI / 2;
                double rr = k % 2 == 0 ? r : r * 0.45;
                QPointF p(x + rr * std::cos(a), y + rr * std::sin(a));
                k == 0 ? star.moveTo(p) : star.lineTo(p);
            }
            star.closeSubpath();
            painter.drawPath(star);
        } else {
            painter.drawEllipse(QPointF(x, y), r, r);
        }
    }
}

}  // namespace

QImage DemoPicture(int index, const QSize& size) {
    const Theme& theme = kThemes[index % std::size(kThemes)];
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Even pictures run the gradient from corner to corner, odd ones straight down.
    QLinearGradient sky(0, 0, index % 2 == 0 ? size.width() : 0, size.height());
    sky.setColorAt(0, theme.from);
    sky.setColorAt(1, theme.to);
    painter.fillRect(image.rect(), sky);
    DrawShapes(painter, size, index);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(12, size.height() / 9));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 90));
    // Leaving out the bottom fifth lifts the title above the middle: at a height of 1080 the box
    // is 864 high and its centre is at 432.
    QRect titleBox = image.rect().adjusted(0, 0, 0, -size.height() / 5);
    // The dark copy, 4 pixels right and down, must be drawn first so that the light title lies
    // over it as a shadow.
    painter.drawText(titleBox.translated(4, 4), Qt::AlignCenter, QString::fromLatin1(theme.title));
    painter.setPen(QColor(255, 255, 255, 235));
    painter.drawText(titleBox, Qt::AlignCenter, QString::fromLatin1(theme.title));
    return image;
}

QString DemoCaption(int index) {
    // The text repeats with the table but the number does not: index 12 has the text of index 0,
    // followed by (13).
    return QStringLiteral("%1  (%2)")
        .arg(QString::fromLatin1(kThemes[index % std::size(kThemes)].caption))
        .arg(index + 1);
}

QImage DemoLogo() {
    QImage logo(220, 64, QImage::Format_RGB32);
    // This ground must stay equal to kLogoTransparentColor. Antialiasing is left off for the shape
    // below, as blended edge pixels would no longer match that colour.
    logo.fill(QColor(255, 0, 255));
    QPainter painter(&logo);
    painter.setBrush(QColor(20, 20, 30));
    painter.setPen(QPen(QColor(255, 255, 255), 3));
    painter.drawRoundedRect(logo.rect().adjusted(2, 2, -3, -3), 14, 14);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("ssplayer"));
    return logo;
}

QImage DemoBanner() {
    QImage banner(468, 60, QImage::Format_RGB32);
    QPainter painter(&banner);
    QLinearGradient ground(0, 0, banner.width(), 0);
    ground.setColorAt(0, QColor(24, 44, 110));
    ground.setColorAt(1, QColor(150, 60, 140));
    painter.fillRect(banner.rect(), ground);
    painter.setPen(QColor(255, 255, 255));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(banner.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("ssplayer demo"));
    font.setPixelSize(13);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(banner.rect().adjusted(0, 0, -16, 0), Qt::AlignVCenter | Qt::AlignRight,
                     QStringLiteral("more savers on the web site \u2192"));
    return banner;
}

std::string EncodePicture(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A quality of -1 leaves the choice to Qt's image writer for the format.
    image.save(&buffer, format, quality);
    return bytes.toStdString();
}

}  // namespace ss::demo
