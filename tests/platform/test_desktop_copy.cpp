// The desktop copy under display scaling, on a screen scaled x2 (see
// scaled_qapplication_main.cpp).
#include "platform/desktop_copy.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/raster.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

// Red on the left half of the screen, blue on the right.
class HalvesWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), Qt::red);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), Qt::blue);
    }
};

// Shows the halves over the whole screen.
void ShowHalves(HalvesWindow& window) {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    ASSERT_TRUE(test::WaitUntil([&] { return window.isVisible(); }, 2000));
}

// Copies the desktop into `frame` until its left quarter shows the red half.
void CopyWhenShown(QImage& frame) {
    test::WaitUntil(
        [&] {
            CopyDesktop(frame);
            return frame.pixel(frame.width() / 4, frame.height() / 2) == 0xFFFF0000u;
        },
        2000);
}

TEST(DesktopCopy, ScaledDisplayIsCopiedWholeIntoTheLogicalFrame) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_GT(screen->devicePixelRatio(), 1.0);
    HalvesWindow window;
    ShowHalves(window);
    QImage frame = raster::NewBitmap(screen->size().width(), screen->size().height());
    CopyWhenShown(frame);
    EXPECT_EQ(frame.pixel(frame.width() / 4, frame.height() / 2), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(frame.width() * 3 / 4, frame.height() / 2), 0xFF0000FFu);
}

// A frame in device pixels takes the grab as it is: the halves meet sharply in its middle.
TEST(DesktopCopy, ScaledDisplayIsCopiedPixelForPixelIntoADeviceFrame) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_GT(screen->devicePixelRatio(), 1.0);
    HalvesWindow window;
    ShowHalves(window);
    const QSize pixels = screen->size() * screen->devicePixelRatio();
    QImage frame = raster::NewBitmap(pixels.width(), pixels.height());
    CopyWhenShown(frame);
    const int middle = pixels.width() / 2, y = pixels.height() / 2;
    EXPECT_EQ(frame.pixel(middle - 1, y), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(middle, y), 0xFF0000FFu);
    EXPECT_EQ(frame.pixel(pixels.width() - 1, y), 0xFF0000FFu);
}

}  // namespace
}  // namespace ss
