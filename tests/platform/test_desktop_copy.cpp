// The desktop copy under display scaling: a program of its own, since the scale
// factor must be set before the application exists.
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

TEST(DesktopCopy, ScaledDisplayIsCopiedWholeIntoTheLogicalFrame) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_GT(screen->devicePixelRatio(), 1.0);
    HalvesWindow window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(screen->geometry());
    window.show();
    ASSERT_TRUE(test::WaitUntil([&] { return window.isVisible(); }, 2000));
    QImage frame = raster::NewBitmap(screen->size().width(), screen->size().height());
    test::WaitUntil(
        [&] {
            CopyDesktop(frame);
            return frame.pixel(frame.width() / 4, frame.height() / 2) == 0xFFFF0000u;
        },
        2000);
    EXPECT_EQ(frame.pixel(frame.width() / 4, frame.height() / 2), 0xFFFF0000u);
    EXPECT_EQ(frame.pixel(frame.width() * 3 / 4, frame.height() / 2), 0xFF0000FFu);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
