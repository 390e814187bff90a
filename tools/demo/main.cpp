// ssdemo-pack OUT [--items N] [--size WxH] [--seconds S] [--player BIN]
// Writes the demo saver: generated pictures with captions, a logo and a varied
// effect selection, packed after a copy of the player when --player is given.
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "demo_pictures.h"
#include "sspack/package_writer.h"

namespace {

// One or two effects of every family, so the demo shows the range.
const int kDemoEffects[] = {1,  6,  9,  14, 21, 23,  31,  37,  44,  52,  65, 69,
                            70, 72, 78, 90, 96, 101, 104, 110, 115, 116, 118};

int Usage() {
    std::fprintf(stderr,
                 "usage: ssdemo-pack OUT [--items N] [--size WxH] [--seconds S] [--player BIN]\n");
    return 2;
}

}  // namespace

// Everything is assembled in memory and written by one call at the end, so a rejected option
// returns 2 before a picture is drawn, and an exception while writing returns 1.
int main(int argc, char** argv) {
    // Pictures and fonts need a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin in this constructor, so the variable above has to be set
    // before it.
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 2) return Usage();
    std::string out = args[1].toStdString(), player;
    int items = 12, seconds = 4;
    QSize size(1920, 1080);
    // Options are taken as name and value pairs, hence the step of two.
    for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
        const QString& option = args[i];
        const QString& value = args[i + 1];
        if (option == QLatin1String("--items")) {
            items = value.toInt();
        } else if (option == QLatin1String("--seconds")) {
            seconds = value.toInt();
        } else if (option == QLatin1String("--player")) {
            player = value.toStdString();
        } else if (option == QLatin1String("--size")) {
            const QStringList parts = value.split(QLatin1Char('x'));
            if (parts.size() != 2) return Usage();
            // toInt gives 0 for text that is not a number, so a size such as "axb" becomes 0 x 0
            // and is turned down by the check after the loop.
            size = QSize(parts[0].toInt(), parts[1].toInt());
        } else {
            return Usage();
        }
    }
    // This one check also covers unreadable numbers, which arrive here as 0. A size is empty when
    // either side is 0 or less.
    if (items < 1 || seconds < 1 || size.isEmpty()) return Usage();

    ss::PackageContents contents;
    ss::PackageHeader& h = contents.Header;
    h.DefaultSeconds = seconds;
    h.DefaultDisplayOrder = 0;
    h.DefaultStretch = 0;
    h.DefaultEffectSpeed = 7;
    h.DefaultMute = true;
    h.DefaultExitMouseMove = h.DefaultExitMouseButton = h.DefaultExitKeyboard = h.DefaultExitESC =
        true;
    h.BackgroundColor = 0x201010;
    h.BackgroundColor2 = 0x000000;
    h.BackgroundPattern = 1;
    h.LogoAnchor = 1;
    h.LogoOffsetX = h.LogoOffsetY = 24;
    // Red and blue are equal in this colour, so it reads the same in either byte order.
    h.LogoTransparentColor = ss::demo::kLogoTransparentColor;
    h.AllowExeMode = true;
    contents.Strings.Strings[ss::StringBlock::kSaverName] = "ssplayer demo";
    contents.Strings.Strings[ss::StringBlock::kAboutText] =
        "A demonstration saver: generated pictures with captions, a logo and transition effects "
        "from every "
        "family. Its settings are kept apart from your own.";
    contents.Strings.Strings[ss::StringBlock::kWebsiteUrl] = "example.org/ssplayer";
    contents.Strings.Strings[ss::StringBlock::kWebBannerUrl] = "https://example.org/ssplayer";
    contents.WebBanner = ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoBanner(), "BMP")};
    h.AllowCustomPlaylist = true;
    // Each effect number becomes one byte of the string. The highest here is 118, which fits a
    // char even where char is signed; numbers above 127 would need care in whatever reads them
    // back.
    for (int effect : kDemoEffects)
        contents.Strings.Strings[ss::StringBlock::kDefaultEffects] += char(effect);
    // BMP keeps the pixels exact. A lossy format would shift the magenta ground away from the
    // transparent colour set above.
    contents.Logo = ss::PackFile{{}, ss::demo::EncodePicture(ss::demo::DemoLogo(), "BMP")};
    contents.Header.LogoExt = ".bmp";

    for (int i = 0; i < items; ++i) {
        ss::PackRecord<ss::ItemRecord> item;
        // Items 2, 5, 8 and 11 of the default twelve are PNG, the other eight JPEG. The same flag
        // sets the encoding, the Compress mark and the extension, which have to agree.
        bool png = i % 3 == 2;  // some stored compressed, most as JPEG
        // The 90 matters for how JPEG looks; PNG is lossless, so there it can only affect the size
        // of the file.
        item.File.Bytes =
            ss::demo::EncodePicture(ss::demo::DemoPicture(i, size), png ? "PNG" : "JPG", 90);
        item.Compress = png;
        item.Record.Extension = png ? ".png" : ".jpg";
        item.Record.CaptionText = ss::demo::DemoCaption(i).toStdString();
        item.Record.CaptionFontName = "DejaVu Sans";
        // The caption scales with the picture, 27 at a height of 1080, and stays at 10 for heights
        // below 440.
        item.Record.CaptionFontSize = std::max(10, size.height() / 40);
        item.Record.CaptionFontStyle = 2;  // bold
        item.Record.CaptionColor = 0xFFFFFF;
        item.Record.CaptionBackColor = 0x000000;
        item.Record.CaptionTransparent = 1;
        item.Record.CaptionMultiLine = 1;
        item.Record.CaptionShadow = 1;
        item.Record.CaptionAnchor = 5;
        item.Record.CaptionOffsetX = 0;
        // A twentieth of the height, 54 at 1080, so the offset keeps its proportion at other
        // sizes.
        item.Record.CaptionOffsetY = size.height() / 20;
        // The item is built anew on each pass, so its picture bytes can be moved instead of
        // copied.
        contents.Items.push_back(std::move(item));
    }
    try {
        // player is still an empty string when --player was not given.
        ss::WritePackage(contents, out, player);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssdemo-pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
