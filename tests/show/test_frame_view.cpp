// The show's display control as a paint target: the surface it shows may share its
// pixels with its own picture, yet each keeps its own content.
#include <gtest/gtest.h>

#include "show/frame_view.h"
#include "support/filled_bitmap.h"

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
    const auto fillGreen = [](QImage& frame) { raster::Clear(frame, kGreen); };

    view.PaintComposed(QSize(16, 8), fillGreen);
    QImage expected = Filled(kSize.width(), kSize.height(), kRed);
    raster::CopyScaled(expected, QRect(0, 0, 16, 8), Filled(16, 8, kGreen), QRect(0, 0, 16, 8));
    EXPECT_EQ(Shown(view), expected);

    view.PaintComposed(kSize, fillGreen);
    EXPECT_EQ(Shown(view), Filled(kSize.width(), kSize.height(), kGreen));
    EXPECT_EQ(view.Bitmap(), Filled(kSize.width(), kSize.height(), kRed));
}

}  // namespace
}  // namespace ss
