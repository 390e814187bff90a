/*
 * Draws each button picture from rectangles, triangles and lines when an icon is asked for,
 * instead of keeping bitmaps. ControlBarIcon wraps an engine that knows its action; pixmap
 * prepares a transparent canvas and hands it to paint, which scales the shapes to the size wanted.
 */
#include "windows/control_bar_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ss {
namespace {

class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(BarAction action) : action_(action) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // After the move and the scaling, one grid unit in a 56-pixel square is two pixels, and
        // the pen width of the cross grows with it. save and restore keep these changes from
        // leaking into the caller's painter.
        painter->translate(rect.topLeft());
        // The shapes are laid out on a 28 x 28 grid.
        painter->scale(rect.width() / 28.0, rect.height() / 28.0);
        const QColor ink = mode == QIcon::Disabled ? QColor(160, 160, 160) : QColor(40, 40, 40);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        switch (action_) {
            case BarAction::Play:
                painter->drawPath(Triangle(QRectF(9, 6, 12, 16), true));
                break;
            case BarAction::Pause:
                painter->drawRect(QRectF(8, 7, 4, 14));
                painter->drawRect(QRectF(16, 7, 4, 14));
                break;
            case BarAction::Back:
                painter->drawRect(QRectF(6, 7, 3, 14));
                // The arrowheads span 9 to 16 and 15 to 22: the first tip touches the bar, and the
                // overlap of one unit joins the two. Next is the mirror image about x = 14.
                painter->drawPath(Triangle(QRectF(9, 7, 7, 14), false));
                painter->drawPath(Triangle(QRectF(15, 7, 7, 14), false));
                break;
            case BarAction::Next:
                painter->drawPath(Triangle(QRectF(6, 7, 7, 14), true));
                painter->drawPath(Triangle(QRectF(12, 7, 7, 14), true));
                painter->drawRect(QRectF(19, 7, 3, 14));
                break;
            case BarAction::Close:
                painter->setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(QPointF(8, 8), QPointF(20, 20));
                painter->drawLine(QPointF(20, 8), QPointF(8, 20));
                break;
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap holds undefined pixels, so without this fill garbage could show around the
        // shape.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(action_); }

private:
    // A triangle filling `box`, its tip at the middle of the right or left edge.
    static QPainterPath Triangle(const QRectF& box, bool pointsRight) {
        const qreal base = pointsRight ? box.left() : box.right();
        const qreal tip = pointsRight ? box.right() : box.left();
        QPainterPath path;
        path.moveTo(base, box.top());
        path.lineTo(tip, box.center().y());
        path.lineTo(base, box.bottom());
        path.closeSubpath();
        return path;
    }

    BarAction action_;
};

}  // namespace

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon ControlBarIcon(BarAction action) { return QIcon(new DrawnIconEngine(action)); }

}  // namespace ss
