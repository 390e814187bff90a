/*
 * Small in-memory images are prepared or painted here and then checked by reading back single
 * pixels. PrepareMask and BuildLogo hand back an image and leave the decoded one usable for the
 * next call, while DrawBackgroundPicture paints straight onto the canvas it is given. Those
 * canvases therefore start in a colour the picture lacks, so that an untouched pixel can be told
 * from a painted one.
 */
#include "render/decorations.h"

#include <gtest/gtest.h>

#include "platform/raster.h"
#include "support/filled_bitmap.h"

namespace ss {
namespace {

using raster::Pixel;

using test::Filled;

TEST(PrepareMask, PngAndGifBecomeOpaqueWithTransparencyBlack) {
    QImage decoded = Filled(2, 1, 0xFFFFFFFFu);
    decoded.setPixel(1, 0, 0x00FFFFFFu);
    // All three non-zero formats must give the same result: 0x00FFFFFF turns into opaque black,
    // not opaque white, so a transparent mask pixel cannot pass for a white one.
    for (uint8_t format : {uint8_t{1}, uint8_t{2}, uint8_t{7}}) {
        const QImage mask = PrepareMask(decoded, format);
        EXPECT_EQ(mask.pixel(0, 0), 0xFFFFFFFFu) << int(format);
        EXPECT_EQ(mask.pixel(1, 0), 0xFF000000u) << int(format);
    }
    EXPECT_EQ(PrepareMask(decoded, 0).pixel(1, 0), 0x00FFFFFFu);  // a BMP keeps its own alpha
}

TEST(BuildLogo, TransparentColourAndUndrawnPixelsBecomeClear) {
    QImage decoded = Filled(3, 1, 0xFFFFFFFFu);  // white ground
    decoded.setPixel(1, 0, 0xFF0000FFu);         // a blue mark
    decoded.setPixel(2, 0, 0x00000000u);         // left undrawn by the picture
    const QImage keyed = BuildLogo(decoded, 0xFFFFFF);
    EXPECT_EQ(keyed.pixel(0, 0), 0u);
    EXPECT_EQ(keyed.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(keyed.pixel(2, 0), 0u);

    // Without a key colour nothing is cleared: the white ground stays, and even the undrawn pixel
    // ends up opaque.
    const QImage plain = BuildLogo(decoded, kNoColor);
    EXPECT_EQ(plain.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(plain.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(qAlpha(plain.pixel(2, 0)), 255);
}

TEST(DrawBackgroundPicture, TilesFromTheTopLeftCutAtTheEdges) {
    QImage canvas = Filled(1024, 768, 0xFF000000u);
    QImage picture = Filled(300, 200, 0xFF00FF00u);
    picture.setPixel(0, 0, 0xFFFF0000u);  // marks each copy's corner
    DrawBackgroundPicture(canvas, kTileBackground, picture);
    int copies = 0;
    // Copies start at x = 0, 300, 600, 900 and y = 0, 200, 400, 600, which gives 4 * 4 = 16
    // corners.
    for (int y = 0; y < 768; y += 200)
        for (int x = 0; x < 1024; x += 300) copies += canvas.pixel(x, y) == 0xFFFF0000u;
    EXPECT_EQ(copies, 16);
    EXPECT_EQ(canvas.pixel(1023, 767), 0xFF00FF00u);
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF00FF00u);
}

TEST(DrawBackgroundPicture, CentresOrFitsWhenTooLarge) {
    struct Case {
        int mode;
        QSize picture;
        QRect covered;
    };
    // Ltrb takes exclusive right and bottom edges. The 2000 x 1000 picture shrinks to 1024 x 512,
    // leaving (768 - 512) / 2 = 128 rows above it.
    const Case cases[] = {
        {2, QSize(2000, 1000), raster::Ltrb(0, 128, 1024, 640)},
        {5, QSize(100, 50), raster::Ltrb(462, 359, 562, 409)},
        {kFitBackground, QSize(100, 50), raster::Ltrb(0, 128, 1024, 640)},
    };
    for (const Case& c : cases) {
        QImage canvas = Filled(1024, 768, 0xFF000000u);
        DrawBackgroundPicture(canvas, c.mode,
                              Filled(c.picture.width(), c.picture.height(), 0xFFFFFFFFu));
        const QRect& r = c.covered;
        EXPECT_EQ(canvas.pixel(r.left(), r.top()), 0xFFFFFFFFu) << "mode " << c.mode;
        EXPECT_EQ(canvas.pixel(r.right(), r.bottom()), 0xFFFFFFFFu) << "mode " << c.mode;
        EXPECT_EQ(canvas.pixel(r.left(), r.top() - 1), 0xFF000000u) << "mode " << c.mode;
        EXPECT_EQ(canvas.pixel(r.right(), r.bottom() + 1), 0xFF000000u) << "mode " << c.mode;
    }
}

TEST(DrawBackgroundPicture, OwnTransparencyShowsTheFillUnlessFitted) {
    QImage picture = Filled(2, 2, 0x00FFFFFFu);
    QImage centred = Filled(4, 4, 0xFF0000FFu);
    DrawBackgroundPicture(centred, 2, picture);
    EXPECT_EQ(centred.pixel(1, 1), 0xFF0000FFu);
    QImage fitted = Filled(4, 4, 0xFF0000FFu);
    // Fitting lays the picture's transparency over black, so the blue fill is lost even where the
    // picture is fully clear.
    DrawBackgroundPicture(fitted, kFitBackground, picture);
    EXPECT_EQ(fitted.pixel(1, 1), 0xFF000000u);
}

}  // namespace
}  // namespace ss
