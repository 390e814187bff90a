#include "render/frame_composer.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/picture_loader.h"
#include "platform/raster.h"
#include "render/caption.h"
#include "render/decorations.h"
#include "render/geometry.h"
#include "support/filled_bitmap.h"
#include "support/scripted_random.h"

namespace ss {
namespace {

using raster::Pixel;

using test::Filled;
using test::ScriptedRandom;

// Serves prepared images; a missing one fails to decode, as a damaged file would.
class FakePictures final : public PictureSource {
public:
    std::map<int, QImage> items, masks;
    QImage logo, background;
    std::vector<std::string> calls;

    // Decoded at the size the composer asks for, as the picture loader does.
    QImage ItemPicture(int index, const ShownSize& shown) override {
        const QImage picture = Find(items, index, "item");
        const QSize size = DecodedSize(picture.size(), shown);
        return size == picture.size() ? picture : picture.scaled(size);
    }
    QImage MaskPicture(int index) override { return Find(masks, index, "mask"); }
    QImage LogoPicture() override { return Served(logo, "logo"); }
    QImage BackgroundPicture() override { return Served(background, "background"); }

private:
    // An index without an entry is served as a null image, so leaving a picture out of the map is
    // enough to make its decoding fail.
    QImage Find(const std::map<int, QImage>& images, int index, const std::string& kind) {
        const auto it = images.find(index);
        return Served(it == images.end() ? QImage() : it->second, kind + std::to_string(index));
    }
    QImage Served(const QImage& image, const std::string& name) {
        // Recorded before the null check, so a request that throws is listed too.
        calls.push_back(name);
        if (image.isNull()) throw PictureError(name + " does not decode");
        return image;
    }
};

class FrameComposerTest : public testing::Test {
protected:
    // The body runs after the composer member has been built, which works because the header is
    // read later, when painting. Both colours are red, so the gradient is a flat fill and a single
    // pixel value identifies the background.
    FrameComposerTest() {
        package.Header.BackgroundColor = 0x0000FF;  // red
        package.Header.BackgroundColor2 = 0x0000FF;
        package.Header.BackgroundPattern = 1;
    }

    // Adds a row to the item table and the picture served for it. Callers set further fields
    // through the returned reference at once, since adding another row may move the records.
    ItemRecord& AddItem(const std::string& extension, QImage picture) {
        // Keyed by the table size before the row is added, which is the new item's index.
        pictures.items[static_cast<int>(package.ItemTable.size())] = std::move(picture);
        package.ItemTable.emplace_back();
        package.ItemTable.back().Extension = extension;
        return package.ItemTable.back();
    }

    // A white logo `side` pixels square at `anchor`, `offset` in from it, on a background
    // of `client` size.
    void ShowLogo(int anchor, int side, QPoint offset, QSize client) {
        package.Header.LogoPackedSize = 5;
        package.Header.LogoAnchor = anchor;
        package.Header.LogoOffsetX = offset.x();
        package.Header.LogoOffsetY = offset.y();
        package.Header.LogoTransparentColor = kNoColor;
        pictures.logo = Filled(side, side, 0xFFFFFFFFu);
        composer.PaintBackground(client);
        composer.LoadLogo();
    }

    Package package;
    FakePictures pictures;
    ScriptedRandom random;
    // Declared last because members are initialised in declaration order and the composer is given
    // the three above.
    FrameComposer composer{package, kNaturalCentred, pictures, random};
};

TEST_F(FrameComposerTest, PaintsTheFillAndTheBackgroundPicture) {
    package.Header.BackgroundPackedSize = 10;
    package.Header.BackgroundPictureMode = 2;  // centred
    pictures.background = Filled(2, 2, 0xFF00FF00u);
    composer.PaintBackground(QSize(6, 4));
    const QImage& background = composer.BackgroundBitmap();
    ASSERT_EQ(background.size(), QSize(6, 4));
    EXPECT_EQ(background.pixel(0, 0), 0xFFFF0000u);
    // The 2 x 2 picture sits at x = (6 - 2) / 2 = 2 and y = (4 - 2) / 2 = 1.
    EXPECT_EQ(background.pixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(composer.WindowColor(), 0x0000FF);
}

TEST_F(FrameComposerTest, BackgroundPictureThatDoesNotDecodeReachesTheCaller) {
    package.Header.BackgroundPackedSize = -1;  // any non-zero size names a picture
    EXPECT_THROW(composer.PaintBackground(QSize(6, 4)), PictureError);
}

TEST_F(FrameComposerTest, RandomColoursAtStartAndPerItemRepaint) {
    package.Header.RandomBackgroundColors = true;
    package.Header.RandomBackgroundPattern = true;
    random = ScriptedRandom({1, 2, 3, 4, 5, 6, 0, /* repaint: */ 10, 20, 30, 40, 50, 60, 1});
    composer.PaintBackground(QSize(256, 256));  // one gradient band per row or column
    EXPECT_EQ(composer.WindowColor(), 0x030201);
    EXPECT_EQ(composer.BackgroundColor(), 0x030201);
    EXPECT_EQ(composer.BackgroundColor2(), 0x060504);
    EXPECT_EQ(composer.BackgroundPattern(), 1);
    EXPECT_TRUE(composer.BackgroundBitmap().isNull()) << "fills wait for the first frame";

    // No per-item repaint asked for: the start's choices are drawn.
    EXPECT_EQ(composer.BeginFrame(-1).pixel(0, 0), 0xFF010203u);
    EXPECT_EQ(composer.BackgroundColor(), 0x030201);

    package.Header.RepaintBackgroundPerItem = true;
    const QImage frame = composer.BeginFrame(-1);
    EXPECT_EQ(composer.BackgroundColor(), 0x1E140A);
    EXPECT_EQ(composer.BackgroundColor2(), 0x3C3228);
    EXPECT_EQ(composer.BackgroundPattern(), 2);
    EXPECT_EQ(package.Header.BackgroundColor, 0x0000FF) << "the package keeps its colours";
    EXPECT_EQ(package.Header.BackgroundPattern, 1);
    EXPECT_EQ(composer.WindowColor(), 0x030201);  // the window keeps its colour
    EXPECT_EQ(frame.pixel(0, 0), 0xFF0A141Eu);
    EXPECT_EQ(frame.pixel(255, 0), 0xFF28323Cu);    // pattern 2 runs across,
    EXPECT_EQ(frame.pixel(255, 255), 0xFF28323Cu);  // not down
}

TEST_F(FrameComposerTest, DesktopBackgroundIsNeverRepainted) {
    package.Header.BackgroundFromDesktop = true;
    package.Header.RepaintBackgroundPerItem = true;
    package.Header.RandomBackgroundColors = true;
    composer.PaintBackground(QSize(4, 4));
    // The ranges asked for so far serve as a log; if it is unchanged after BeginFrame, no new
    // colours were drawn.
    const std::vector<int> drawsAtStart = random.ranges;
    const QImage first = composer.BeginFrame(-1);
    EXPECT_EQ(random.ranges, drawsAtStart);
    // Kept, not drawn again: the desktop is covered by the show once it runs.
    EXPECT_EQ(composer.BeginFrame(-1).constBits(), first.constBits());
}

TEST_F(FrameComposerTest, PictureFramePlacesFlagsMasksAndKeepsTheState) {
    QImage picture = Filled(4, 2, 0xFF00FF00u);
    picture.setPixel(0, 0, 0x000000FFu);  // transparent blue, made opaque black
    ItemRecord& item = AddItem(".jpg", picture);
    item.ImageFlags = 1;  // mirrored
    composer.PaintBackground(QSize(8, 6));
    const QImage frame = composer.PictureFrame(0);
    // At natural size the 4 x 2 picture is centred in 8 x 6, so it starts at (2, 2).
    EXPECT_EQ(composer.PlacementRect(), raster::Ltrb(2, 2, 6, 4));
    // Mirroring moves the source pixel from x = 0 to x = 3, and the placement adds 2, giving 5.
    EXPECT_EQ(frame.pixel(5, 2), 0xFF000000u);
    EXPECT_EQ(frame.pixel(2, 2), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(1, 2), 0xFFFF0000u);
    // The stored item picture already has the mirroring and the black applied, so they are not
    // merely effects of drawing the frame.
    EXPECT_EQ(composer.ItemPicture().pixel(3, 0), 0xFF000000u);
    EXPECT_FALSE(composer.ItemMask());
}

// A picture that covers the frame at its own size is the frame: no frame-sized copy
// of the background is made for it, and the background stays as it was.
TEST_F(FrameComposerTest, APictureCoveringTheFrameBecomesTheFrame) {
    QImage picture = Filled(8, 6, 0xFF00FF00u);
    picture.setPixel(1, 1, 0x800000FFu);      // half-transparent blue, over black
    AddItem(".png", picture).ImageFlags = 1;  // mirrored
    composer.PaintBackground(QSize(8, 6));
    const QImage frame = composer.PictureFrame(0);
    EXPECT_EQ(composer.PlacementRect(), QRect(0, 0, 8, 6));
    EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
    EXPECT_EQ(frame.pixel(6, 1), 0xFF000080u);
    EXPECT_EQ(frame.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(frame.constBits(), composer.ItemPicture().constBits());
    EXPECT_EQ(composer.BeginFrame(0), Filled(8, 6, 0xFFFF0000u));
}

TEST_F(FrameComposerTest, WhatAPicturesTransparencyCoversIsBlack) {
    package.MaskTable.resize(1);
    package.MaskTable[0].MaskFormat = kBmpMask;
    pictures.masks[0] = Filled(1, 1, 0xFFFFFFFFu);  // white: the whole picture shows
    struct Case {
        const char* name;
        const char* extension;
        int maskIndex;
        Pixel hidden;  // pixel (0, 0) of the picture
        Pixel shown;
    };
    // The background is red, so a wrong blend would show: half-transparent red over it would stay
    // 0xFF, while over black it drops to 0x80. The last row shows that a GIF with a mask loses its
    // transparency to black like the other formats.
    const Case cases[] = {
        {"transparent red", ".png", -1, 0x00FF0000u, 0xFF000000u},
        {"half-transparent red", ".tif", -1, 0x80FF0000u, 0xFF800000u},
        {"transparent GIF pixel under a white mask", ".gif", 0, 0x00FFFFFFu, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = Filled(2, 2, 0xFF00FF00u);
        picture.setPixel(0, 0, c.hidden);
        AddItem(c.extension, picture).MaskIndex = c.maskIndex;
        composer.PaintBackground(QSize(4, 4));
        // Items pile up in the table from one case to the next, so the one just added is always
        // the last row.
        const QImage frame = composer.PictureFrame(static_cast<int>(package.ItemTable.size()) - 1);
        EXPECT_EQ(frame.pixel(1, 1), c.shown);
        EXPECT_EQ(frame.pixel(2, 2), 0xFF00FF00u);
    }
}

// GIFs keep their transparency over the background; the extension table says which
// items are GIFs, whatever the case of the extension and with or without its dot.
TEST_F(FrameComposerTest, ATransparentGifShowsTheBackgroundWhereOtherPicturesShowBlack) {
    struct Case {
        const char* extension;
        Pixel shown;  // under the picture's transparent pixel
    };
    const Case cases[] = {
        {".gif", 0xFFFF0000u},
        {".GIF", 0xFFFF0000u},
        {"gif", 0xFFFF0000u},
        {".png", 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        QImage picture = Filled(2, 2, 0xFF00FF00u);
        picture.setPixel(0, 0, 0x00FFFFFFu);
        AddItem(c.extension, picture);
        composer.PaintBackground(QSize(4, 4));
        const QImage frame = composer.PictureFrame(static_cast<int>(package.ItemTable.size()) - 1);
        EXPECT_EQ(frame.pixel(1, 1), c.shown);
    }
}

// A picture is placed by its natural size and decoded no larger than its place: a
// 4000 x 3000 photo fitted into 1000 x 600 is held at 800 x 600.
TEST_F(FrameComposerTest, ALargePictureIsPlacedByItsOwnSizeAndDecodedAtItsPlace) {
    AddItem(".jpg", Filled(4000, 3000, 0xFF00FF00u)).Stretch = kFitCentred;
    composer.PaintBackground(QSize(1000, 600));
    const QImage frame = composer.PictureFrame(0);
    EXPECT_EQ(composer.PlacementRect(), QRect(100, 0, 800, 600));
    EXPECT_EQ(composer.ItemPicture().size(), QSize(800, 600));
    EXPECT_EQ(frame.pixel(500, 300), 0xFF00FF00u);
    EXPECT_EQ(frame.pixel(50, 300), 0xFFFF0000u);
}

TEST_F(FrameComposerTest, ItemSizeModeOverridesTheSetting) {
    // The first item carries its own size mode and fills the frame. The second leaves the field
    // alone and is placed by the natural, centred mode given to the composer: (8 - 2) / 2 = 3 and
    // (6 - 2) / 2 = 2.
    AddItem(".png", Filled(2, 2, 0xFF00FF00u)).Stretch = kStretchToFrame;
    AddItem(".png", Filled(2, 2, 0xFF00FF00u));
    composer.PaintBackground(QSize(8, 6));
    composer.PictureFrame(0);
    EXPECT_EQ(composer.PlacementRect(), raster::Ltrb(0, 0, 8, 6));
    composer.PictureFrame(1);
    EXPECT_EQ(composer.PlacementRect(), raster::Ltrb(3, 2, 5, 4));
}

TEST_F(FrameComposerTest, MaskCasesDecideWhatShows) {
    package.MaskTable.resize(2);
    package.MaskTable[0].MaskFormat = kPngMask;
    pictures.masks[0] = Filled(1, 1, 0xFF0000FFu);  // blue: fully shown
    struct Case {
        int maskIndex;
        bool hasMask;
        bool shown;
    };
    // A mask that fails to decode does not throw to the caller, unlike an item picture. It still
    // counts as a mask, so the picture is hidden and the red background shows; an index outside
    // the two-row table means no mask and the picture shows in full.
    const Case cases[] = {
        {0, true, true},   // decodes
        {1, true, false},  // does not decode: empty mask, picture hidden
        {5, false, true},  // beyond the table: no mask
        {-1, false, true},
    };
    for (const Case& c : cases) {
        AddItem(".png", Filled(2, 2, 0xFF00FF00u)).MaskIndex = c.maskIndex;
        composer.PaintBackground(QSize(4, 4));
        const QImage frame = composer.PictureFrame(static_cast<int>(package.ItemTable.size()) - 1);
        EXPECT_EQ(composer.ItemMask().has_value(), c.hasMask) << c.maskIndex;
        EXPECT_EQ(frame.pixel(2, 2), c.shown ? 0xFF00FF00u : 0xFFFF0000u) << c.maskIndex;
    }
}

TEST_F(FrameComposerTest, PictureThatDoesNotDecodeReachesTheCaller) {
    AddItem(".jpg", Filled(2, 2, 0xFF00FF00u));
    AddItem(".jpg", QImage());
    composer.PaintBackground(QSize(4, 4));
    composer.PictureFrame(0);
    // BeginFrame and ComposePicture are called separately here so that the frame is still at hand
    // after the exception.
    QImage frame = composer.BeginFrame(1);
    EXPECT_THROW(composer.ComposePicture(1, frame), PictureError);
    // The picture of item 0, composed just before, must not linger as if it belonged to item 1.
    // The frame itself stays plain background.
    EXPECT_TRUE(composer.ItemPicture().isNull());
    EXPECT_EQ(frame.pixel(2, 2), 0xFFFF0000u);
}

TEST_F(FrameComposerTest, LogoIsDrawnAtItsAnchorAndAFailingLogoIsLeftOut) {
    ShowLogo(4, 1, QPoint(), QSize(4, 4));
    QImage frame = composer.BeginFrame(-1);
    composer.DrawLogo(frame);
    EXPECT_EQ(frame.pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(frame.pixel(2, 3), 0xFFFF0000u);

    pictures.logo = QImage();
    composer.LoadLogo();
    EXPECT_TRUE(composer.LogoBitmap().isNull());
}

TEST_F(FrameComposerTest, GifItemKeepsItsTransparency) {
    QImage gif = Filled(2, 2, 0xFF00FF00u);
    gif.setPixel(0, 0, 0u);
    AddItem(".gif", gif);
    ShowLogo(0, 1, QPoint(), QSize(4, 4));
    ASSERT_TRUE(composer.IsGifItem(0));
    const QImage frame = composer.PictureFrame(0);
    EXPECT_EQ(frame.pixel(1, 1), 0xFFFF0000u);  // the transparent pixel shows the background
    EXPECT_EQ(frame.pixel(2, 2), 0xFF00FF00u);
}

// The backdrop covers the GIF's place only, and there holds what a whole frame of
// background, logo and caption holds, the two reaching into the place from outside.
TEST_F(FrameComposerTest, GifBackdropIsTheBackgroundWithLogoAndCaptionUnderThePlace) {
    ItemRecord& item = AddItem(".gif", Filled(20, 10, 0xFF00FF00u));
    item.CaptionText = "Hi";
    item.CaptionAnchor = 0;
    item.CaptionOffsetX = 22;
    item.CaptionOffsetY = 14;
    item.CaptionBackColor = 0x00FFFF;  // yellow
    ShowLogo(0, 4, QPoint(8, 8), QSize(40, 30));
    composer.PictureFrame(0);
    const QRect place(10, 10, 20, 10);  // centred
    ASSERT_EQ(composer.PlacementRect(), place);

    QImage whole = Filled(40, 30, 0xFFFF0000u);
    composer.DrawLogo(whole);
    DrawCaption(item, whole);
    EXPECT_EQ(composer.GifBackdrop(), whole.copy(place));
    EXPECT_EQ(composer.GifBackdrop().pixel(1, 1), 0xFFFFFFFFu);  // the logo's corner
}

TEST_F(FrameComposerTest, ExtensionsAreMatchedWithoutRegardToCase) {
    AddItem(".Gif", Filled(1, 1, 0xFF000000u));
    // The whole extension has to match, not just its beginning. An index of -1 names no item and
    // gives false without a lookup failure.
    AddItem(".GIFF", Filled(1, 1, 0xFF000000u));
    EXPECT_TRUE(composer.IsGifItem(0));
    EXPECT_FALSE(composer.IsGifItem(1));
    EXPECT_FALSE(composer.IsGifItem(-1));
}

// Decorations far larger than the screen are kept at no more than the frame shows of
// them, and show as they would at full size.
TEST_F(FrameComposerTest, DecorationsLargerThanTheFrameAreKeptAtWhatItShows) {
    constexpr int kHuge = 1200;
    const QSize client(64, 48);
    QImage huge = Filled(kHuge, kHuge, 0xFFFFFFFFu);
    huge.setPixel(0, 0, 0xFF00FF00u);
    huge.setPixel(kHuge - 1, kHuge - 1, 0xFF0000FFu);
    package.Header.BackgroundPackedSize = 5;
    package.Header.BackgroundPictureMode = kTileBackground;
    pictures.background = huge;
    package.Header.LogoPackedSize = 5;
    package.Header.LogoAnchor = 4;
    package.Header.LogoTransparentColor = kNoColor;
    pictures.logo = huge;
    package.MaskTable.emplace_back();
    package.MaskTable.back().MaskFormat = kPngMask;
    pictures.masks[0] = Filled(kHuge, kHuge, 0xFFFFFFFFu);
    ItemRecord& item = AddItem(".png", Filled(32, 24, 0xFFFF0000u));
    item.MaskIndex = 0;

    composer.PaintBackground(client);
    composer.LoadLogo();
    const QImage frame = composer.PictureFrame(0);

    const qint64 frameBytes = qint64(client.width()) * client.height() * 4;
    EXPECT_LE(composer.BackgroundPicture().sizeInBytes(), frameBytes);
    EXPECT_LE(composer.LogoBitmap().sizeInBytes(), frameBytes);
    ASSERT_TRUE(composer.ItemMask());
    EXPECT_EQ(composer.ItemMask()->size(), composer.PlacementRect().size());
    EXPECT_EQ(frame.pixel(63, 47), 0xFF0000FFu);  // the logo's own corner, anchored there
    EXPECT_EQ(frame.pixel(62, 47), 0xFFFFFFFFu);
    EXPECT_EQ(composer.BackgroundBitmap().pixel(0, 0), 0xFF00FF00u);  // the tile's corner
}

TEST_F(FrameComposerTest, AFittedBackgroundPictureIsKeptAtItsFittedSize) {
    package.Header.BackgroundPackedSize = 5;
    package.Header.BackgroundPictureMode = kFitBackground;
    pictures.background = Filled(800, 400, 0xFF00FF00u);
    composer.PaintBackground(QSize(64, 48));
    EXPECT_EQ(composer.BackgroundPicture().size(), QSize(64, 32));
    EXPECT_EQ(composer.BackgroundBitmap().pixel(32, 24), 0xFF00FF00u);
    EXPECT_EQ(composer.BackgroundBitmap().pixel(32, 2), 0xFFFF0000u);  // the fill above it
}

}  // namespace
}  // namespace ss
