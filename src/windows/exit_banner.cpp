/*
 * Shows one picture in a frameless window and reports when that window closes. ExitBanner::Show
 * decodes the picture, makes a window of its size and centres it on the screen; clicks on the
 * picture, the CloseButton child and Dismiss all end in close(), and closeEvent then emits Closed.
 * The asked_ flag, set by Show and Dismiss alike, lets at most one attempt through for each
 * ExitBanner.
 */
#include "windows/exit_banner.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "package/package_reader.h"
#include "package/windows1252.h"
#include "platform/picture_loader.h"
#include "platform/warn.h"
#include "windows/chunk_picture.h"

namespace ss {
namespace {

constexpr int kCloseSize = 21;
constexpr int kCloseTop = 8;
constexpr int kCloseRightGap = 9;

// A 21 x 21 close button: a framed square with a cross, hand cursor, "Close" hint.
class CloseButton final : public QWidget {
public:
    explicit CloseButton(QWidget* parent) : QWidget(parent) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel pen on pixel centres (0.5 to 20.5 of 21), so the
        // frame is crisp and not cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(64, 64, 64), 1.0));
        painter.setBrush(QColor(240, 240, 240));
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(QPen(QColor(32, 32, 32), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6.5, 6.5), QPointF(14.5, 14.5));
        painter.drawLine(QPointF(14.5, 6.5), QPointF(6.5, 14.5));
    }

    void mousePressEvent(QMouseEvent* event) override {
        // The press stays accepted here and does not travel on to
        // ExitBannerWindow::mousePressEvent, which would open the address.
        if (event->button() == Qt::LeftButton) window()->close();
    }
};

}  // namespace

QRect ExitBannerRect(QSize picture, QSize screen) {
    // A picture larger than the screen gets a negative corner: 1000 wide on 800 gives x = -100, so
    // 100 pixels hang off each side.
    return {(screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2,
            picture.width(), picture.height()};
}

int64_t MaxExitBannerFileBytes(QSize screen) {
    // Widened before multiplying, so the product cannot overflow an int. 1920 x 1080 gives
    // 16588800 + 1048576 = 17637376 bytes.
    return int64_t(8) * screen.width() * screen.height() + (int64_t(1) << 20);
}

QRect ExitBannerCloseRect(QSize window) {
    return {window.width() - kCloseRightGap - kCloseSize, kCloseTop, kCloseSize, kCloseSize};
}

ExitBannerWindow::ExitBannerWindow(QImage picture, QString url, UrlOpener opener)
    : QWidget(nullptr, Qt::FramelessWindowHint),
      picture_(std::move(picture)),
      url_(std::move(url)),
      opener_(std::move(opener)) {
    setWindowTitle(QStringLiteral("Exit Banner"));
    // Closing also deletes the window, which is why ExitBanner holds it in a QPointer that turns
    // null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(picture_.size());
    if (!url_.isEmpty()) setCursor(Qt::PointingHandCursor);
    auto* close = new CloseButton(this);
    close->setGeometry(ExitBannerCloseRect(size()));
}

void ExitBannerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // drawRect reaches one pixel past its rectangle on the right and bottom, hence the -1. The
    // picture goes on top, so the frame shows only where the picture is transparent.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawImage(0, 0, picture_);
}

void ExitBannerWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (!url_.isEmpty()) opener_(url_);
    close();
}

void ExitBannerWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit Closed();
}

bool ExitBanner::Show(const Package& package, QRect screen) {
    if (asked_) return false;
    // Set before anything can fail: a missing or undecodable banner is not tried a second time.
    asked_ = true;
    if (package.Header.ExitBannerPackedSize <= 0) return false;
    const QSize screenSize = screen.size();
    // Only the part of a banner larger than the screen is decoded: the part it shows.
    const ShownSize onScreen = [screenSize](const QSize& natural) {
        const QRect placed = ExitBannerRect(natural, screenSize);
        // Moves the visible part into the picture's own coordinates: 1000 x 600 on an 800 x 600
        // screen is placed at -100,0, so columns 100 to 899 are shown.
        return Shown(natural,
                     QRect(QPoint(), screenSize).intersected(placed).translated(-placed.topLeft()));
    };
    QImage picture;
    try {
        picture = ExtractPicture(package.FilePath, ExitBannerChunk(package), "SSEB",
                                 package.Header.ExitBannerExt, MaxExitBannerFileBytes(screenSize),
                                 onScreen);
    } catch (const PictureError& error) {
        Warn("the exit banner is left out: %s", error.what());
        return false;
    }
    window_ = new ExitBannerWindow(std::move(picture),
                                   FromWindows1252(package.Strings.ExitBannerUrl()), opener_);
    // The centring knows only sizes, so the screen's corner is added: 300 x 200 on a 1920 x 1080
    // screen at 1920,0 lands at 2730,440.
    window_->setGeometry(
        ExitBannerRect(window_->size(), screen.size()).translated(screen.topLeft()));
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

void ExitBanner::Dismiss() {
    asked_ = true;
    if (window_) window_->close();
}

}  // namespace ss
