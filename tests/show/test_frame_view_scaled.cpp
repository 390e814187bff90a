// The show's display control on a screen scaled x2 (see scaled_qapplication_main.cpp):
// frames are in device pixels and reach the window pixel for pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <vector>

#include "show/frame_view.h"
#include "support/filled_bitmap.h"

namespace ss {
namespace {

using test::Filled;

using test::Checkerboard;

constexpr raster::Pixel kRed = 0xFFFF0000u;
constexpr QSize kViewSize(40, 30);

// What the window system has of a shown view, in device pixels. The offscreen
// platform's grab takes the window's logical size of its device pixels: at x2, the
// top-left quarter.
QImage OnScreen(FrameView& view) {
    QImage grab = view.screen()->grabWindow(view.winId()).toImage();
    grab.setDevicePixelRatio(1);
    return grab.convertToFormat(QImage::Format_ARGB32);
}

// Whether the screen shows `expected`, as far as the grab reaches.
testing::AssertionResult ScreenShows(FrameView& view, const QImage& expected) {
    const QImage grab = OnScreen(view);
    if (grab.isNull()) return testing::AssertionFailure() << "nothing grabbed";
    if (grab == expected.copy(grab.rect())) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen differs";
}

// A view of kViewSize shown on screen with a red picture.
void ShowRedOnScreen(FrameView& view) {
    view.SetBitmapSize(kViewSize);
    view.resize(kViewSize);
    view.Bitmap() = Filled(kViewSize.width() * 2, kViewSize.height() * 2, kRed);
    view.show();
    while (!view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    view.ShowBitmap();
}

struct ScaledCase {
    friend void PrintTo(const ScaledCase& c, std::ostream* out) { *out << c.name; }
    const char* name;
    // Puts `picture`, which has the view's size in device pixels, on the view.
    std::function<void(FrameView&, const QImage& picture)> show;
    // The part of the screen that then shows it; the rest stays red.
    QRect shown;
};

const ScaledCase kCases[] = {
    {"WholePicture",
     [](FrameView& view, const QImage& picture) {
         view.Bitmap() = picture;
         view.ShowBitmap();
     },
     QRect(QPoint(0, 0), kViewSize * 2)},
    {"ComposedFrame",
     [](FrameView& view, const QImage& picture) {
         view.PaintComposed(picture.size(), [&](QImage& frame, bool) {
             raster::CopyScaled(frame, frame.rect(), picture, picture.rect());
         });
     },
     QRect(QPoint(0, 0), kViewSize * 2)},
    // A transition's step: odd device rectangles land on half logical pixels.
    {"PartOfAStep",
     [](FrameView& view, const QImage& picture) {
         view.Paint(picture, QRect(3, 5, 17, 9), QRect(3, 5, 17, 9));
     },
     QRect(3, 5, 17, 9)},
};

class FrameViewScaled : public testing::TestWithParam<ScaledCase> {};

TEST_P(FrameViewScaled, ShowsFramesPixelForPixel) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    FrameView view(nullptr);
    ShowRedOnScreen(view);
    ASSERT_EQ(view.Bitmap().size(), kViewSize * 2);
    ASSERT_TRUE(ScreenShows(view, view.Bitmap()));

    const QImage checkerboard = Checkerboard(kViewSize.width() * 2, kViewSize.height() * 2);
    GetParam().show(view, checkerboard);
    QImage expected = view.Bitmap();
    raster::CopyScaled(expected, GetParam().shown, checkerboard, GetParam().shown);
    EXPECT_TRUE(ScreenShows(view, expected));
}

INSTANTIATE_TEST_SUITE_P(Ways, FrameViewScaled, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Composed frames still go straight into the window's device pixels, so the next
// one is told the window holds it.
TEST(FrameViewScaledStore, AComposedFrameIsWrittenIntoTheWindowItself) {
    FrameView view(nullptr);
    ShowRedOnScreen(view);
    std::vector<bool> told;
    const auto record = [&](QImage& frame, bool holdsLast) {
        told.push_back(holdsLast);
        raster::Clear(frame, kRed);
    };
    view.PaintComposed(view.Bitmap().size(), record);
    view.PaintComposed(view.Bitmap().size(), record);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace ss
