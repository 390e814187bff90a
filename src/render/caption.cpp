/*
 * Lays out an item's caption and paints it with QPainter. The text is measured in the caption's
 * font, the measured box is anchored within the whole frame, and a shift of the painter then maps
 * frame coordinates to the part being drawn. The layout depends on the frame's size and not on the
 * part's, so a frame drawn in parts gets the same caption as one drawn whole.
 */
#include "render/caption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "package/windows1252.h"
#include "platform/raster.h"
#include "render/geometry.h"
#include "render/system_colors.h"

namespace ss {
namespace {

constexpr int kBoxMargin = 5;
// Larger than any screen shows whole; the record's size, unchecked, is clamped to it.
constexpr int kMaxCaptionPoints = 1000;
constexpr int kLayoutFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;

// CR LF, a lone CR and a lone LF each end a line.
QString CaptionText(const std::string& text) {
    QString result = FromWindows1252(text);
    // The pairs go first; otherwise CR LF would turn into two line ends.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QColor ColorOf(Color color) { return QColor::fromRgb(raster::ColorToPixel(ResolveColor(color))); }

}  // namespace

QFont CaptionFont(const ItemRecord& item) {
    const std::string& face = item.CaptionFontName;
    QFont font(face.empty() ? QString::fromLatin1(kDefaultCaptionFace) : FromWindows1252(face));
    // Points become pixels at 96 per inch, and the 36 rounds to nearest: 11 points give (1056 +
    // 36) / 72 = 15. The clamp comes before the multiplication, so a huge size cannot overflow it.
    // A size of zero or less keeps QFont's default.
    if (item.CaptionFontSize > 0)
        font.setPixelSize((std::min(item.CaptionFontSize, kMaxCaptionPoints) * 96 + 36) / 72);
    const int style = item.CaptionFontStyle;
    font.setUnderline(style & 1);
    font.setBold(style & 2);
    font.setItalic(style & 4);
    font.setStrikeOut(style & 8);
    font.setStyleStrategy(item.CaptionMultiLine ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

void DrawCaption(const ItemRecord& item, QImage& frame) {
    DrawCaption(item, frame, frame.size(), QPoint());
}

void DrawCaption(const ItemRecord& item, QImage& part, const QSize& frameSize, QPoint partAt) {
    if (item.CaptionText.empty() || part.isNull()) return;
    const QString text = CaptionText(item.CaptionText);
    const QFont font = CaptionFont(item);
    const QFontMetrics metrics(font);
    const QRect measured = metrics.boundingRect(QRect(), kLayoutFlags, text);
    const int lineHeight =
        metrics.boundingRect(QRect(), kLayoutFlags, QStringLiteral("A")).height();
    QRect box =
        AnchorRect(frameSize.width(), frameSize.height(), measured.width(), measured.height(),
                   item.CaptionAnchor, item.CaptionOffsetX, item.CaptionOffsetY);

    QPainter painter(&part);
    // With partAt (0, 500), a line at y 520 of the frame lands at y 20 of the part.
    painter.translate(-partAt);
    painter.setFont(font);
    if (!item.CaptionTransparent)
        painter.fillRect(box.adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin),
                         ColorOf(item.CaptionBackColor));

    auto drawText = [&](const QRect& at, const QString& what) {
        // The shadow is painted before the text, which must cover it where they overlap.
        if (item.CaptionShadow) {
            painter.setPen(Qt::black);
            painter.drawText(at.translated(1, 1), kLayoutFlags | Qt::TextDontClip, what);
        }
        painter.setPen(ColorOf(item.CaptionColor));
        painter.drawText(at, kLayoutFlags | Qt::TextDontClip, what);
    };
    if (!item.CaptionMultiLine) {
        drawText(box, text);
        return;
    }
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (box.top() > frameSize.height()) break;  // the rest lies below the frame
        drawText(QRect(box.left(), box.top(), box.width(), lineHeight), line);
        // Only the top edge moves, so the box loses height; the loop reads just its top, left and
        // width.
        box.setTop(box.top() + lineHeight);
    }
}

}  // namespace ss
