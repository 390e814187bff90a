// The frame of a picture item composed from package records as the show does it:
// background fill and picture, the item fitted and placed by its size mode, its
// flags and mask, the logo at its anchor and the caption with its font, size, style
// and anchor. The records' numbers come from the input unchecked, as a hostile
// package gives them; the pictures are small, so that the placing, not the pixel
// work, takes the time. The frame must keep the client area's size.
#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "platform/picture_loader.h"
#include "platform/random.h"
#include "render/frame_composer.h"

namespace {

constexpr int kMaxSide = 96;
constexpr std::array<const char*, 3> kFaces = {"", "DejaVu Sans", "DejaVu Serif"};

// A picture of the input's size (0 fails to decode) in colours the input picks.
QImage Picture(ss::fuzz::InputReader& input) {
    const int w = input.Take<uint8_t>() % kMaxSide, h = input.Take<uint8_t>() % kMaxSide;
    const uint32_t colour = input.Take<uint32_t>();
    if (w == 0 || h == 0) return QImage();
    QImage picture(w, h, colour & 1 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.fill(colour);
    picture.setPixel(w / 2, h / 2, ~colour);
    return picture;
}

class InputPictures final : public ss::PictureSource {
public:
    QImage item, mask, logo, background;

    QImage ItemPicture(int, const ss::ShownSize&) override { return Served(item); }
    QImage MaskPicture(int) override { return Served(mask); }
    QImage LogoPicture() override { return Served(logo); }
    QImage BackgroundPicture() override { return Served(background); }

private:
    static QImage Served(const QImage& picture) {
        if (picture.isNull()) throw ss::PictureError("does not decode");
        return picture;
    }
};

// Fonts are set up once: a QGuiApplication on the offscreen platform.
QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "fuzz_frame_composition";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    ss::fuzz::InputReader input(data, size);
    ss::Package package;
    ss::PackageHeader& header = package.Header;
    header.BackgroundColor = input.Take<uint32_t>();
    header.BackgroundColor2 = input.Take<uint32_t>();
    header.BackgroundPattern = input.Take<int8_t>();
    header.BackgroundPictureMode = input.Take<int8_t>();
    const uint8_t switches = input.Take<uint8_t>();
    header.RandomBackgroundColors = switches & 1;
    header.RandomBackgroundPattern = switches & 2;
    header.RepaintBackgroundPerItem = switches & 4;
    header.BackgroundPackedSize = switches & 8 ? 1 : 0;
    header.LogoPackedSize = switches & 16 ? 1 : 0;
    header.LogoAnchor = input.Take<int32_t>();
    header.LogoOffsetX = input.Take<int32_t>();
    header.LogoOffsetY = input.Take<int32_t>();
    header.LogoTransparentColor = input.Take<uint32_t>();

    ss::ItemRecord& item = package.ItemTable.emplace_back();
    item.Extension = switches & 32 ? ".gif" : ".png";
    item.Stretch = input.Take<int8_t>();
    item.ImageFlags = input.Take<int32_t>();
    item.MaskIndex = input.Take<int8_t>();
    package.MaskTable.emplace_back().MaskFormat = input.Take<uint8_t>() % 3;
    item.CaptionAnchor = input.Take<int32_t>();
    item.CaptionOffsetX = input.Take<int32_t>();
    item.CaptionOffsetY = input.Take<int32_t>();
    item.CaptionColor = input.Take<uint32_t>();
    item.CaptionBackColor = input.Take<uint32_t>();
    item.CaptionFontName = kFaces[input.Take<uint8_t>() % kFaces.size()];
    item.CaptionFontStyle = input.Take<int32_t>();
    item.CaptionFontSize = input.Take<int32_t>();
    const uint8_t caption = input.Take<uint8_t>();
    item.CaptionTransparent = caption & 1;
    item.CaptionMultiLine = caption & 2;
    item.CaptionShadow = caption & 4;

    const int clientW = 1 + input.Take<uint8_t>() % kMaxSide;
    const int clientH = 1 + input.Take<uint8_t>() % kMaxSide;
    InputPictures pictures;
    pictures.item = Picture(input);
    pictures.mask = Picture(input);
    pictures.logo = Picture(input);
    pictures.background = Picture(input);
    item.CaptionText = std::string(input.Rest().substr(0, 64));

    ss::ThreadSafeRandom random(size);
    ss::FrameComposer composer(package, input.Take<int8_t>(), pictures, random);
    try {
        composer.PaintBackground(QSize(clientW, clientH));
    } catch (const ss::PictureError&) {
        return 0;  // the package is refused as a whole
    }
    composer.LoadLogo();
    try {
        const QImage frame = composer.PictureFrame(0);
        if (frame.size() != QSize(clientW, clientH)) std::abort();
    } catch (const ss::PictureError&) {
    }
    QImage mediaFrame = composer.BeginFrame(-1);
    composer.DrawLogo(mediaFrame);
    if (mediaFrame.size() != QSize(clientW, clientH)) std::abort();
    return 0;
}
