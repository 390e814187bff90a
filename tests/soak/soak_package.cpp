// sssoak-pack OUT [--items N] [--size WxH] [--flash-every K]
// Writes the long-run package: N items (1,000 by default) of every kind the player
// shows — pictures of each decoded extension at several sizes, animated GIFs, a few
// videos and Flash movies — with masks, captions, enter sounds, music, a logo and a
// background picture, at the shortest display time and the fastest effect speed.
// With --flash-every, every K-th item is a Flash movie as well.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "demo_pictures.h"
#include "flash/swf_writer.h"
#include "sound/generated_media.h"
#include "sspack/package_writer.h"
#include "support/gif_writer.h"

namespace {

using ss::ItemRecord;
using ss::PackRecord;

// Ties the extension an item carries to the encoder that makes its bytes, since several extensions
// share one encoder. main goes through the table picture by picture; the other helpers make GIFs,
// Flash movies, masks and captions from plain numbers, so the same arguments give the same mix of
// items. The media made by ffmpeg and the sound writers lie in a temporary folder until
// WritePackage has put everything into OUT.
struct PictureFormat {
    const char* extension;
    const char* writer;  // Qt's name of the encoder
};

// Every picture extension the player decodes; dib and rle are bitmaps by another name,
// fax a TIFF.
const PictureFormat kPictureFormats[] = {
    {".bmp", "BMP"}, {".dib", "BMP"},  {".rle", "BMP"},   {".ico", "ICO"},
    {".jpg", "JPG"}, {".jpeg", "JPG"}, {".jpe", "JPG"},   {".jfif", "JPG"},
    {".png", "PNG"}, {".tif", "TIFF"}, {".tiff", "TIFF"}, {".fax", "TIFF"},
};

const char* const kVideoExtensions[] = {".avi", ".wmv", ".mpg"};

int Usage() {
    std::fprintf(stderr, "usage: sssoak-pack OUT [--items N] [--size WxH] [--flash-every K]\n");
    return 2;
}

std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// Sizes from a thumbnail to larger than the screen, so fitting scales both ways.
QSize PictureSize(int index, const QSize& screen) {
    // For a 1024 x 768 screen the four sizes are 160 x 120, 512 x 384, 1024 x 768 and 1280 x 960.
    switch (index % 4) {
        case 0:
            return {160, 120};
        case 1:
            return screen / 2;
        case 2:
            return screen;
        default:
            return screen * 5 / 4;
    }
}

std::string Picture(int index, const PictureFormat& format, const QSize& screen) {
    // Icons hold at most 256 x 256 pixels.
    const QSize size =
        std::string(format.writer) == "ICO" ? QSize(256, 192) : PictureSize(index, screen);
    return ss::demo::EncodePicture(ss::demo::DemoPicture(index, size), format.writer, 85);
}

// Four frames of a moving bar, some drawn over a transparent ground.
std::string AnimatedGif(int index) {
    // Index 3 gives 240 x 90, index 13 gives 240 x 120.
    const QSize size(120 + index % 5 * 40, 90 + index % 3 * 30);
    ss::test::GifContents gif{size, ss::test::kTestColors, 0, true, {}};
    for (int f = 0; f < 4; ++f) {
        // The frame covers the whole canvas and starts out filled with W; the loops below paint a
        // quarter of the width over it. At width 240, frame 1 fills columns 60 to 119.
        ss::test::GifFrameContents frame{
            QRect(QPoint(), size),
            std::vector<uint8_t>(size_t(size.width() * size.height()), ss::test::W)};
        for (int y = 0; y < size.height(); ++y)
            for (int x = f * size.width() / 4; x < (f + 1) * size.width() / 4; ++x)
                frame.indices[size_t(y * size.width() + x)] = uint8_t(f % 3);
        // 5, 10, 15 and 20 hundredths of a second, half a second a round.
        frame.delayCs = 5 + f * 5;
        frame.disposal = f % 2 ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        if (index % 2) frame.transparentIndex = ss::test::W;
        gif.frames.push_back(std::move(frame));
    }
    return ss::test::WriteGif(gif).toStdString();
}

std::string FlashMovie(int index) {
    // SWF lengths are in twips, 20 to a pixel, hence the factors of 20.
    ss::test::SwfWriter movie(320 * 20, 240 * 20, 24);
    // Index 1 gives (40, 160, 215). From index 7 on the products leave the byte range and wrap,
    // 280 becoming 24, which just gives another colour.
    const ss::test::SwfRgb colour{uint8_t(index * 40), 160, uint8_t(255 - index * 40)};
    movie.Background({0, 0, 64}).SolidRect(1, 200 * 20, 150 * 20, colour).Place(1, 1);
    for (int f = 0; f < 12; ++f) movie.ShowFrame();
    const std::vector<uint8_t> bytes = movie.Build(ss::test::SwfEncoding::Zlib);
    return {bytes.begin(), bytes.end()};
}

// A brightness mask: a white ellipse fading to black, as BMP, PNG or GIF.
PackRecord<ss::MaskRecord> Mask(int format) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // White reaches 0.7 x 150 = 105 pixels from the centre and has faded out at 150. The top edge,
    // 120 pixels away, is a third of the way to black; the corners, 200 away, are fully black.
    QRadialGradient glow(QPointF(160, 120), 150);
    glow.setColorAt(0, Qt::white);
    glow.setColorAt(0.7, Qt::white);
    glow.setColorAt(1, Qt::black);
    painter.fillRect(image.rect(), glow);
    painter.end();
    static const char* const kWriters[] = {"BMP", "PNG", "GIF"};
    PackRecord<ss::MaskRecord> mask;
    // The same number is stored in the record and picks the encoder, so the order of kWriters must
    // stay in step with the stored format numbers.
    mask.Record.MaskFormat = uint8_t(format);
    mask.File.Bytes = ss::demo::EncodePicture(image, kWriters[format]);
    if (mask.File.Bytes.empty())  // no GIF encoder in Qt: the tests' writer's two-tone one
        mask.File.Bytes =
            ss::test::SolidFramesGif({320, 240}, {0xFFFFFF, 0x000000}, {10, 10}).toStdString();
    // PNG and GIF data are compressed already; the bitmap is not.
    mask.Compress = format == 0;
    return mask;
}

// Records carrying these sound files; WAV files are stored compressed.
template <class R>
std::vector<PackRecord<R>> RecordsOf(std::initializer_list<std::string> paths) {
    std::vector<PackRecord<R>> records;
    for (const std::string& path : paths) {
        PackRecord<R> record;
        // Just the path goes into the record, so the file has to stay in place until WritePackage
        // has run.
        record.File.Path = path;
        record.Compress = path.ends_with(".wav");
        records.push_back(std::move(record));
    }
    return records;
}

void AddCaption(ItemRecord& record, int index, const QSize& screen) {
    // The values follow the index with different divisors, so their combinations shift from item
    // to item: item 9 gets size 21, style 1, anchor 2, a transparent ground and a second line.
    record.CaptionText = "Item " + std::to_string(index) + (index % 2 ? "\r\nsecond line" : "");
    record.CaptionFontName = "DejaVu Sans";
    record.CaptionFontSize = 12 + index % 20;
    record.CaptionFontStyle = index % 4;
    record.CaptionColor = 0xFFFFFF;
    record.CaptionBackColor = 0x202020;
    record.CaptionTransparent = index % 2;
    record.CaptionMultiLine = 1;
    record.CaptionShadow = index % 3 == 0;
    record.CaptionAnchor = index % 7;
    record.CaptionOffsetX = 10;
    record.CaptionOffsetY = screen.height() / 20;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) return Usage();
    const std::string out = args[1].toStdString();
    int items = 1000;
    QSize screen(1024, 768);
    int flashEvery = 0;
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--items")) {
            items = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--flash-every")) {
            flashEvery = args[i + 1].toInt();
            if (flashEvery < 1) return Usage();
        } else if (args[i] == QLatin1String("--size")) {
            const QStringList parts = args[i + 1].split(QLatin1Char('x'));
            if (parts.size() != 2) return Usage();
            screen = QSize(parts[0].toInt(), parts[1].toInt());
        } else {
            return Usage();
        }
    }
    if (items < 1 || screen.isEmpty()) return Usage();

    QTemporaryDir work;
    const auto workFile = [&](const char* name) { return work.filePath(name).toStdString(); };
    std::vector<std::string> videos;
    for (const char* extension : kVideoExtensions) {
        videos.push_back(ss::test::EncodeWithFfmpeg(workFile("video") + extension, 1.0));
        if (videos.back().empty()) {
            std::fprintf(stderr, "sssoak-pack: ffmpeg could not make a %s video\n", extension);
            return 1;
        }
    }

    ss::PackageContents contents;
    ss::PackageHeader& h = contents.Header;
    h.DefaultSeconds = 1;
    h.DefaultEffectSpeed = 10;
    h.DefaultDisplayOrder = 0;
    h.DefaultStretch = 1;
    h.DefaultMute = false;
    h.DefaultLoop = true;
    h.DefaultExitESC = true;
    h.BackgroundColor = 0x402010;
    h.BackgroundColor2 = 0x102040;
    h.BackgroundPattern = 2;
    h.RandomBackgroundColors = h.RandomBackgroundPattern = h.RepaintBackgroundPerItem = true;
    h.BackgroundPictureMode = 2;
    h.LogoAnchor = 1;
    h.LogoOffsetX = h.LogoOffsetY = 16;
    h.LogoTransparentColor = ss::demo::kLogoTransparentColor;
    contents.Strings.Strings[ss::StringBlock::kSaverName] = "ssplayer soak";
    for (int effect = 1; effect <= 120; ++effect)
        contents.Strings.Strings[ss::StringBlock::kDefaultEffects] += char(effect);
    contents.Logo = ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoLogo(), "BMP")};
    h.LogoExt = ".bmp";
    contents.Background =
        ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoPicture(3, {200, 150}), "JPG")};
    h.BackgroundExt = ".jpg";

    for (int format = 0; format < 3; ++format) contents.Masks.push_back(Mask(format));
    contents.EnterSounds = RecordsOf<ss::EnterSoundRecord>({
        ss::test::WriteWav(workFile("enter.wav"), 0.5),
        ss::test::WriteMidi(workFile("enter.mid"), 0.5),
        ss::test::EncodeWithFfmpeg(workFile("enter.mp3"), 0.5),
    });
    contents.Melodies = RecordsOf<ss::MelodyRecord>({
        ss::test::WriteWav(workFile("melody.wav"), 20),
        ss::test::WriteMidiSong(workFile("melody.mid"), 20),
        ss::test::EncodeWithFfmpeg(workFile("melody.mp3"), 20),
    });

    int pictures = 0;
    for (int i = 0; i < items; ++i) {
        PackRecord<ItemRecord> item;
        ItemRecord& r = item.Record;
        // Every kind comes within the first quarter, so a warm-up sees each start once.
        if (i % 100 == 50) {
            const int v = i / 100 % 3;
            r.Extension = kVideoExtensions[v];
            item.File.Bytes = ReadFile(videos[size_t(v)]);
            r.Stretch = 2;
        } else if (i % 500 == 120 || (flashEvery > 0 && i % flashEvery == flashEvery - 1)) {
            r.Extension = ".swf";
            // Each its own colour: the soak watches the screen change.
            item.File.Bytes = FlashMovie(i);
            r.Duration = 1;
        } else if (i % 10 == 3) {
            r.Extension = ".gif";
            item.File.Bytes = AnimatedGif(i);
        } else {
            const PictureFormat& format = kPictureFormats[pictures % std::size(kPictureFormats)];
            r.Extension = format.extension;
            item.File.Bytes = Picture(pictures++, format, screen);
            if (item.File.Bytes.empty()) {
                std::fprintf(stderr, "sssoak-pack: Qt cannot write %s pictures\n", format.writer);
                return 1;
            }
            r.Stretch = i % 6;
            r.ImageFlags = i % 8;  // mirror, flip, grey and their combinations
            if (i % 7 == 0) r.MaskIndex = i / 7 % 3;
        }
        if (i % 3 == 0) AddCaption(r, i, screen);
        if (i % 5 == 1) r.EnterSoundIndex = i / 5 % 3;
        if (i % 11 == 0) {
            r.Effects = {char(1 + i % 120), char(1 + (i * 7) % 120)};
            r.EffectSpeed = 10;
        }
        // Bitmaps and TIFFs are stored uncompressed in their files: the package inflates them.
        item.Compress = i % 4 == 0 || r.Extension == ".bmp" || r.Extension == ".dib" ||
                        r.Extension == ".rle" || r.Extension.starts_with(".ti") ||
                        r.Extension == ".fax";
        contents.Items.push_back(std::move(item));
    }
    try {
        ss::WritePackage(contents, out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sssoak-pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
