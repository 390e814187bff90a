/*
 * Checks the in-memory paint surface against simpler means of getting the same pixels: the raster
 * layer's copy for painting and QImage's own copy for snapshots. The last test follows the flag
 * handed to a composing callback, which depends on the order of the calls made before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/raster.h"
#include "support/filled_bitmap.h"
#include "transitions/image_target.h"
#include "transitions/recording_target.h"

namespace ss {
namespace {

using raster::Ltrb;
using test::Filled;

// The block copy must agree with the raster layer's copy, clipping included.
TEST(ImageTargetTest, PaintsLikeTheRasterCopyWithClipping) {
    // No two pixels of these pictures are alike, so a copy that lands one pixel off cannot pass.
    const QImage surface = test::TestPicture(40, 30, 1), source = test::TestPicture(40, 30, 2);
    struct Case {
        const char* name;
        QRect src, dst;
    };
    const Case cases[] = {
        {"inside, shifted", Ltrb(5, 6, 15, 16), Ltrb(20, 10, 30, 20)},
        {"destination past the bottom right", Ltrb(0, 0, 20, 20), Ltrb(30, 20, 50, 40)},
        {"destination past the top left", Ltrb(10, 10, 30, 30), Ltrb(-5, -8, 15, 12)},
        {"source past its right edge", Ltrb(30, 0, 50, 10), Ltrb(0, 0, 20, 10)},
        {"stretched line", Ltrb(12, 0, 13, 30), Ltrb(12, 0, 40, 30)},
        {"empty", Ltrb(0, 0, 0, 0), Ltrb(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a target of its own, so no earlier paint can hide a wrong one.
        ImageTarget target(surface);
        target.Paint(source, c.src, c.dst);
        QImage expected = surface;
        raster::CopyScaled(expected, c.dst, source, c.src);
        EXPECT_EQ(target.Surface(), expected);
    }
}

TEST(ImageTargetTest, SnapshotIsTheTopLeftOfTheSurface) {
    const QImage surface = test::TestPicture(40, 30, 1);
    const ImageTarget target(surface);
    EXPECT_EQ(target.Snapshot(QSize(10, 5)), surface.copy(0, 0, 10, 5));
}

// The surface keeps a composed frame until a paint lands on it.
TEST(ImageTargetTest, ACompositionIsToldWhetherTheSurfaceStillHoldsTheLastOne) {
    ImageTarget target(Filled(8, 4, 0xFFFF0000u));
    std::vector<bool> told;
    const auto record = [&](QImage& frame, bool holdsLast) {
        told.push_back(holdsLast);
        raster::Clear(frame, 0xFF00FF00u);
    };
    target.PaintComposed(QSize(8, 4), record);
    target.PaintComposed(QSize(8, 4), record);
    target.Paint(Filled(1, 1, 0xFF0000FFu), QRect(0, 0, 1, 1), QRect(3, 1, 1, 1));
    target.PaintComposed(QSize(8, 4), record);
    target.PaintComposed(QSize(4, 4), record);  // a part: composed apart, then painted
    target.PaintComposed(QSize(8, 4), record);
    // Only the second call directly follows a full composition. The third comes after a one-pixel
    // paint, the fourth covers just 4 of the 8 columns, and the fifth finds that part painted over
    // the surface.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, false, false}));
}

}  // namespace
}  // namespace ss
