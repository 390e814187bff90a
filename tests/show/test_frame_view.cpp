// The show's display control as a paint target: the surface it shows may share its
// pixels with its own picture, yet each keeps its own content.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>
#include <QWindow>
#include <utility>
#include <vector>

#include "show/frame_view.h"
#include "support/filled_bitmap.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

using test::Filled;

constexpr raster::Pixel kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr QSize kSize(64, 48);

QImage Shown(const FrameView& view) { return view.Snapshot(kSize); }

TEST(FrameViewTest, ThePictureAndTheSurfaceChangeApart) {
    FrameView view(nullptr);
    view.SetBitmapSize(kSize);
    view.Bitmap() = Filled(kSize.width(), kSize.height(), kRed);
    view.ShowBitmap();
    EXPECT_EQ(Shown(view), view.Bitmap());

    // A paint onto the surface leaves the picture as it was...
    const QRect part(10, 5, 20, 10);
    view.Paint(Filled(kSize.width(), kSize.height(), kGreen), part, part);
    EXPECT_EQ(view.Bitmap(), Filled(kSize.width(), kSize.height(), kRed));
    EXPECT_EQ(Shown(view).pixel(part.topLeft()), kGreen);

    // ...and a change to the picture reaches the screen only when it is painted.
    view.ShowBitmap();
    raster::Clear(view.Bitmap(), kBlue);
    EXPECT_EQ(Shown(view), Filled(kSize.width(), kSize.height(), kRed));
    view.ShowBitmap();
    EXPECT_EQ(Shown(view), Filled(kSize.width(), kSize.height(), kBlue));
}

TEST(FrameViewTest, AComposedFrameReplacesItsPartOfTheSurfaceOnly) {
    FrameView view(nullptr);
    view.SetBitmapSize(kSize);
    view.Bitmap() = Filled(kSize.width(), kSize.height(), kRed);
    view.ShowBitmap();
    const auto fillGreen = [](QImage& frame, bool) { raster::Clear(frame, kGreen); };

    view.PaintComposed(QSize(16, 8), fillGreen);
    QImage expected = Filled(kSize.width(), kSize.height(), kRed);
    raster::CopyScaled(expected, QRect(0, 0, 16, 8), Filled(16, 8, kGreen), QRect(0, 0, 16, 8));
    EXPECT_EQ(Shown(view), expected);

    view.PaintComposed(kSize, fillGreen);
    EXPECT_EQ(Shown(view), Filled(kSize.width(), kSize.height(), kGreen));
    EXPECT_EQ(view.Bitmap(), Filled(kSize.width(), kSize.height(), kRed));
}

// What the window system has of a shown view.
QImage OnScreen(FrameView& view) {
    return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The view, shown on screen with a red picture.
void ShowRedOnScreen(FrameView& view) {
    view.SetBitmapSize(kSize);
    view.resize(kSize);
    view.Bitmap() = Filled(kSize.width(), kSize.height(), kRed);
    view.show();
    while (!view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    view.ShowBitmap();
}

// Until something is painted a sized view is opaque black, on screen and as the
// picture the next frame is prepared in; a part painted leaves the rest black.
TEST(FrameViewTest, ASizedViewIsBlackUntilPainted) {
    const QImage black = Filled(kSize.width(), kSize.height(), 0xFF000000u);
    FrameView view(nullptr);
    view.SetBitmapSize(kSize);
    view.resize(kSize);
    view.show();
    while (!view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    view.repaint();
    EXPECT_EQ(OnScreen(view), black);
    EXPECT_EQ(Shown(view), black);

    const QRect part(10, 5, 20, 10);
    view.Paint(Filled(kSize.width(), kSize.height(), kGreen), part, part);
    QImage expected = black;
    raster::CopyScaled(expected, part, Filled(kSize.width(), kSize.height(), kGreen), part);
    EXPECT_EQ(Shown(view), expected);
    EXPECT_EQ(OnScreen(view), expected);
    EXPECT_EQ(view.Bitmap(), black);

    view.SetBitmap(Filled(kSize.width(), kSize.height(), kRed));
    view.ShowBitmap();
    EXPECT_EQ(OnScreen(view), Filled(kSize.width(), kSize.height(), kRed));
}

// A shown view has its composed frames written into the window's own pixels; the
// frame is computed once, and the next paint of the picture replaces it.
TEST(FrameViewTest, AShownViewPutsComposedFramesOnScreenOnce) {
    FrameView view(nullptr);
    ShowRedOnScreen(view);
    ASSERT_EQ(OnScreen(view), Filled(kSize.width(), kSize.height(), kRed));

    int compositions = 0;
    // Green with a blue column, so a frame landing shifted or scaled shows.
    const auto frame = [&](QImage& shown, bool) {
        ++compositions;
        raster::Clear(shown, kGreen);
        raster::CopyScaled(shown, QRect(5, 0, 1, kSize.height()), Filled(1, 1, kBlue),
                           QRect(0, 0, 1, 1));
    };
    view.PaintComposed(kSize, frame);
    EXPECT_EQ(compositions, 1);
    QImage expected = Filled(kSize.width(), kSize.height(), kGreen);
    frame(expected, false);
    EXPECT_EQ(OnScreen(view), expected);
    EXPECT_EQ(view.Bitmap(), Filled(kSize.width(), kSize.height(), kRed));

    view.ShowBitmap();
    EXPECT_EQ(OnScreen(view), Filled(kSize.width(), kSize.height(), kRed));
    EXPECT_EQ(Shown(view), Filled(kSize.width(), kSize.height(), kRed));
}

// A reveal paints a region of the new picture: only the pixels under the region
// change, on the surface and on screen, and the picture it shares pixels with stays.
TEST(FrameViewTest, ARegionPaintChangesOnlyThePixelsUnderTheRegion) {
    FrameView view(nullptr);
    ShowRedOnScreen(view);

    const QRegion region = QRegion(QRect(2, 3, 20, 12), QRegion::Ellipse) + QRect(40, 30, 9, 4);
    const QImage green = Filled(kSize.width(), kSize.height(), kGreen);
    view.PaintRegion(green, region);
    QImage expected = Filled(kSize.width(), kSize.height(), kRed);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            if (region.contains(QPoint(x, y))) expected.setPixel(x, y, kGreen);
    EXPECT_EQ(Shown(view), expected);
    EXPECT_EQ(OnScreen(view), expected);
    EXPECT_EQ(view.Bitmap(), Filled(kSize.width(), kSize.height(), kRed));
}

// The window keeps a composed frame until something else paints there, so the next
// composition is told it may write only what changed; after a paint of the picture,
// or with another widget over the view, it is not.
TEST(FrameViewTest, ACompositionIsToldWhetherTheWindowStillHoldsTheLastOne) {
    QWidget window;
    window.resize(kSize);
    auto* view = new FrameView(&window);
    view->SetBitmapSize(kSize);
    view->resize(kSize);
    view->Bitmap() = Filled(kSize.width(), kSize.height(), kRed);
    window.show();
    while (!window.windowHandle()->isExposed()) QCoreApplication::processEvents();
    view->ShowBitmap();

    std::vector<bool> told;
    // Writes green only when the window does not hold it already.
    const auto green = [&](QImage& frame, bool holdsLast) {
        told.push_back(holdsLast);
        if (!holdsLast) raster::Clear(frame, kGreen);
    };
    const auto onScreen = [&] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const QImage allGreen = Filled(kSize.width(), kSize.height(), kGreen);
    view->PaintComposed(kSize, green);
    view->PaintComposed(kSize, green);
    EXPECT_EQ(onScreen(), allGreen);
    view->ShowBitmap();
    view->PaintComposed(kSize, green);
    EXPECT_EQ(onScreen(), allGreen);
    QWidget over(&window);
    over.setGeometry(2, 2, 4, 4);
    over.show();
    view->PaintComposed(kSize, green);
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, false}));
}

// What waits for the first frame on screen (the show's sound) runs once, after a paint
// has put the picture there, and not while the view has never been painted.
TEST(FrameViewTest, WhatWaitsForThePaintRunsOnceWithThePictureOnScreen) {
    FrameView view(nullptr);
    std::vector<QImage> seen;
    view.CallAfterNextPaint([&] { seen.push_back(OnScreen(view)); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    ShowRedOnScreen(view);
    ASSERT_TRUE(test::WaitUntil([&] { return !seen.empty(); }, 2000));
    view.Paint(view.Bitmap(), view.Bitmap().rect(), view.Bitmap().rect());
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), Filled(kSize.width(), kSize.height(), kRed));
}

// A GIF's next frame is drawn into the picture the surface shows: announced with
// BitmapToChange, the change copies neither, the paint that follows puts it on screen,
// and the surface shares the picture again.
TEST(FrameViewTest, AnAnnouncedChangeOfTheShownPictureCopiesNothing) {
    FrameView view(nullptr);
    ShowRedOnScreen(view);
    const uchar* const pixels = view.Bitmap().constBits();
    ASSERT_EQ(Shown(view).constBits(), pixels);
    QImage expected = Filled(kSize.width(), kSize.height(), kRed);
    const QRect part(10, 5, 20, 10);
    // The paint of the changed part only, then of the whole picture.
    for (const auto& [changed, color] :
         {std::pair{part, kGreen}, std::pair{QRect(QPoint(), kSize), kBlue}}) {
        const QImage colored = Filled(kSize.width(), kSize.height(), color);
        QImage& picture = view.BitmapToChange();
        raster::CopyScaled(picture, part, colored, part);
        EXPECT_EQ(picture.constBits(), pixels);
        view.Paint(view.Bitmap(), changed, changed);
        raster::CopyScaled(expected, part, colored, part);
        EXPECT_EQ(Shown(view).constBits(), pixels);
        EXPECT_EQ(OnScreen(view), expected);
        view.repaint();
        EXPECT_EQ(OnScreen(view), expected) << "repainted from the surface";
    }
}

// The first frame is composed straight into the window's store before the window is
// shown: the first paint puts it on screen as it is, and the view keeps a copy of its
// own, which the next frames written into the store leave as it was.
TEST(FrameViewTest, AFrameComposedOnTheStoreIsShownAndKeptApartFromIt) {
    FrameView view(nullptr);
    view.SetBitmapSize(kSize);
    view.resize(kSize);
    view.PrepareBackingStore();
    const QImage canvas = view.StoreCanvas();
    ASSERT_EQ(canvas.size(), kSize);
    // Written as a decoder writes it, on the store's pixels themselves.
    QImage pixels(const_cast<uchar*>(canvas.constBits()), kSize.width(), kSize.height(),
                  canvas.bytesPerLine(), QImage::Format_ARGB32);
    raster::Clear(pixels, kGreen);
    view.SetBitmap(canvas);
    view.Paint(canvas, canvas.rect(), canvas.rect());
    const QImage green = Filled(kSize.width(), kSize.height(), kGreen);
    EXPECT_EQ(view.Snapshot(kSize), green);

    view.show();
    while (!view.windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(OnScreen(view), green);
    EXPECT_TRUE(view.StoreCanvas().isNull()) << "the view has its own copy now";
    const QImage before = view.Snapshot(kSize);
    view.PaintComposed(kSize, [](QImage& frame, bool) { raster::Clear(frame, kRed); });
    EXPECT_EQ(OnScreen(view), Filled(kSize.width(), kSize.height(), kRed));
    EXPECT_EQ(before, green);
    EXPECT_EQ(view.Bitmap(), green);
}

}  // namespace
}  // namespace ss
