// Pictures shown at their natural size, decoded by the real picture loader and
// composed by the real frame composer: one too large to decode whole shows exactly
// what a whole decode would show, while only its part on screen is held; one of the
// screen's size may be decoded straight into the frame it is shown in.
#include <gtest/gtest.h>
#include <QBuffer>

#include <string>

#include "platform/picture_loader.h"
#include "platform/raster.h"
#include "render/compositing.h"
#include "render/frame_composer.h"
#include "render/geometry.h"
#include "support/allocation_limit.h"
#include "support/scripted_random.h"

namespace ss {
namespace {

// Decodes each item's bytes through the picture loader, as the package's pictures are;
// `whole` decodes whole whatever is shown of it, for a reference.
class BytePictures final : public PictureSource {
public:
    QByteArray bytes;
    std::string extension;
    bool whole = false;

    QImage ItemPicture(int, const ShownSize& shown) override {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        return LoadPicture(device, "item", extension, whole ? ShownSize() : shown);
    }
    QImage MaskPicture(int) override { throw PictureError("no masks"); }
    QImage LogoPicture() override { throw PictureError("no logo"); }
    QImage BackgroundPicture() override { throw PictureError("no background"); }
};

// Every pixel tells where it is, so a part taken from the wrong place shows.
QImage Landscape(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 * 50 + y / 256 * 90) % 256));
    return image;
}

// A JPEG whose EXIF block says how the camera was turned.
QByteArray WithOrientation(QByteArray jpeg, int orientation) {
    QByteArray exif = QByteArray::fromHex(
        "FFE10022"            // APP1, 34 bytes
        "457869660000"        // "Exif"
        "4D4D002A00000008"    // big-endian TIFF header
        "0001"                // one entry:
        "0112000300000001"    //   orientation, one short
        "0000000000000000");  //   its value; no next directory
    exif[29] = char(orientation);
    return jpeg.insert(2, exif);
}

// How many pixels differ between two frames; -1 for frames of other sizes.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// The frame item 0 makes at a 320 x 240 screen, and the picture the composer keeps.
// A random place is drawn from the same numbers each time.
struct Composed {
    QImage frame;
    QImage picture;
};
Composed Compose(const QByteArray& bytes, const std::string& extension, int mode, int flags,
                 bool whole, const QImage& canvas = {}) {
    Package package;
    package.ItemTable.emplace_back();
    package.ItemTable[0].Extension = extension;
    package.ItemTable[0].Stretch = mode;
    package.ItemTable[0].ImageFlags = flags;
    BytePictures pictures;
    pictures.bytes = bytes;
    pictures.extension = extension;
    pictures.whole = whole;
    test::ScriptedRandom random({700, 123});
    FrameComposer composer(package, mode, pictures, random);
    composer.PaintBackground(QSize(320, 240));
    QImage frame = composer.PictureFrame(0, canvas);
    return {frame, composer.ItemPicture()};
}

// 1200 x 800 pixels take 3.75 MB at 32 bits; the lowered limit allows 1, the screen's
// 320 x 240 fit. Orientations 5 to 8 turn the stored 800 x 1200 picture upright.
TEST(NaturalSizePictures, ALargePictureShowsAtItsNaturalSizeWhatAWholeDecodeShows) {
    const QImage landscape = Landscape(1200, 800);
    const QImage portrait = Landscape(800, 1200);
    const QByteArray png = Encoded(landscape, "png");
    const QByteArray jpeg = Encoded(landscape, "jpeg");
    const QByteArray storedPortrait = Encoded(portrait, "jpeg");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* extension;
        int mode;
        int flags;
    } cases[] = {
        {"PNG centred", png, ".png", kNaturalCentred, 0},
        {"PNG random, mirrored and flipped", png, ".png", kNaturalRandom, kMirrorFlag | kFlipFlag},
        {"16-bit PNG random", Encoded(landscape.convertToFormat(QImage::Format_RGBX64), "png"),
         ".png", kNaturalRandom, 0},
        {"JPEG centred", jpeg, ".jpg", kNaturalCentred, 0},
        {"JPEG random, mirrored", jpeg, ".jpg", kNaturalRandom, kMirrorFlag},
        {"JPEG mirrored by its orientation", WithOrientation(jpeg, 2), ".jpg", kNaturalRandom, 0},
        {"JPEG turned a quarter (5)", WithOrientation(storedPortrait, 5), ".jpg", kNaturalRandom,
         0},
        {"JPEG turned a quarter (6), flipped", WithOrientation(storedPortrait, 6), ".jpg",
         kNaturalRandom, kFlipFlag},
        {"JPEG turned a quarter (7)", WithOrientation(storedPortrait, 7), ".jpg", kNaturalRandom,
         0},
        {"JPEG turned a quarter (8)", WithOrientation(storedPortrait, 8), ".jpg", kNaturalCentred,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Composed whole = Compose(c.bytes, c.extension, c.mode, c.flags, true);
        ASSERT_EQ(whole.picture.size(), QSize(1200, 800));
        const test::AllocationLimit limit(1);
        EXPECT_THROW(Compose(c.bytes, c.extension, c.mode, c.flags, true), PictureError);
        const Composed part = Compose(c.bytes, c.extension, c.mode, c.flags, false);
        EXPECT_EQ(part.picture.size(), QSize(320, 240));
        EXPECT_EQ(Differing(part.frame, whole.frame), 0);
    }
}

// Only a JPEG that fills the frame as it is stored goes into the canvas (the window's
// store, for the first frame); whichever way it is decoded, the frame is the same.
TEST(NaturalSizePictures, AScreenSizedJpegIsDecodedIntoTheCanvasAndShowsTheSame) {
    const QImage screen = Landscape(320, 240);
    const QByteArray jpeg = Encoded(screen, "jpeg");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* extension;
        int flags;
        bool inCanvas;
    } cases[] = {
        {"JPEG", jpeg, ".jpg", 0, true},
        {"JPEG mirrored", jpeg, ".jpg", kMirrorFlag, false},
        {"JPEG mirrored by its orientation", WithOrientation(jpeg, 2), ".jpg", 0, false},
        {"grey JPEG", Encoded(screen.convertToFormat(QImage::Format_Grayscale8), "jpeg"), ".jpg", 0,
         false},
        {"PNG", Encoded(screen, "png"), ".png", 0, false},
        {"larger JPEG", Encoded(Landscape(640, 480), "jpeg"), ".jpg", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Composed elsewhere = Compose(c.bytes, c.extension, kStretchToFrame, c.flags, false);
        const QImage canvas = raster::NewBitmap(320, 240);
        const Composed onCanvas =
            Compose(c.bytes, c.extension, kStretchToFrame, c.flags, false, canvas);
        EXPECT_EQ(onCanvas.frame.constBits() == canvas.constBits(), c.inCanvas);
        EXPECT_EQ(onCanvas.frame.format(), QImage::Format_ARGB32);
        EXPECT_EQ(Differing(onCanvas.frame, elsewhere.frame), 0);
    }
}

}  // namespace
}  // namespace ss
