// The windows around the show as a user meets them on a private X server: the
// presentation's control bar, the exit banner, the preview picture and F2's
// wallpaper.
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/registry.h"
#include "platform/x11_display.h"
#include "player_run.h"
#include "support/qt_test_support.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ss::e2e {
namespace {

// The bar's place on the 800 x 600 test screen: centred, 20 pixels above the bottom.
constexpr QRect kBar(303, 539, 193, 41);
// Button centres on the bar: Play, Pause | Back, Next | Close, 32 pixels wide each.
constexpr QPoint kPauseButton(kBar.x() + 54, kBar.y() + 20);
// Next is reached from Pause by two 32-pixel steps plus 9 pixels for the separator between the
// groups: 54 + 64 + 9 = 127, which is (430, 559) on the screen.
constexpr QPoint kNextButton(kBar.x() + 127, kBar.y() + 20);

// Window 0 is the root window, so the picture holds what the player, a separate process, has put
// on the screen.
QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// The bar's frame differs from the item shown just above it.
bool BarShown() {
    // Both samples come from one shot, so a change of item between two grabs cannot pass for the
    // bar. They are (305, 559) inside the frame and (305, 529), ten pixels above the bar's top
    // edge.
    const QImage shot = Screen();
    return !SameColor(shot.pixelColor(kBar.x() + 2, kBar.y() + 20),
                      shot.pixelColor(kBar.x() + 2, kBar.y() - 10));
}

// Which item's colour the centre shows, or -1.
int ItemOnScreen() {
    // One sample serves all three comparisons. A colour that matches none of the items, such as a
    // blend in the middle of a fade, gives -1, so callers that wait for an index keep waiting.
    const QColor centre = CentreColor();
    for (int i = 0; i < 3; ++i)
        if (SameColor(centre, kItemColors[i])) return i;
    return -1;
}

// One xdotool run: a pointer it moved springs back when it exits, so a move and
// the click that needs it go together.
// The move shows the bar; the click waits long enough for a loaded machine to have
// shown it, or it would land on the show.
void ClickAt(QPoint p) {
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "sleep", "1", "click",
             "1"});
}

TEST(E2ePresentation, TheBarFollowsThePointerAndItsButtonsWork) {
    PackageContents contents = ContentsOf(TestShow{});
    // The saver is started without a switch, unlike the other runs here, which pass /s or /p. This
    // permission and the .EXE name are what this run sets up instead.
    contents.Header.AllowExeMode = true;
    PlayerRun run;
    const QString saver = run.InstallSaver(contents, "talk.EXE");
    run.Start({}, {}, saver);
    ASSERT_TRUE(test::WaitUntil([] { return ItemOnScreen() == 0; }, 3000))
        << run.Stderr().toStdString();
    // Without this check a bar that was up from the start would satisfy the next wait and prove
    // nothing about the pointer.
    EXPECT_FALSE(BarShown());

    QElapsedTimer sinceMove;
    // Started before the pointer moves, so the time measured includes xdotool's own run and is not
    // shorter than the bar's time on the screen. The 4900 leaves 100 ms of timer slack below five
    // seconds.
    sinceMove.start();
    // The "--" ends the options, or -40 would be read as one.
    Xdotool({"mousemove_relative", "--", "40", "-40"});
    ASSERT_TRUE(test::WaitUntil(BarShown, 2000));
    ASSERT_TRUE(test::WaitUntil([] { return !BarShown(); }, 9000));
    EXPECT_GE(sinceMove.elapsed(), 4900) << "hidden before five seconds";

    ClickAt(kPauseButton);
    test::WaitUntil([] { return false; }, 800);  // a skipped fade ends on its item
    // The show has been running on its own, so any of the three items may be up when Pause takes
    // effect. The test remembers which one; -1 must be ruled out, because the checks below compare
    // with this index.
    const int paused = ItemOnScreen();
    ASSERT_NE(paused, -1);
    EXPECT_FALSE(test::WaitUntil([&] { return ItemOnScreen() != paused; }, 1500))
        << "Pause holds the item";
    ClickAt(kNextButton);
    // The modulo covers the wrap: paused on item 2, Next has to show item 0.
    EXPECT_TRUE(test::WaitUntil([&] { return ItemOnScreen() == (paused + 1) % 3; }, 3000));

    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
}

TEST(E2eExitBanner, FollowsEscAndAClickOpensItsAddressOnce) {
    const QColor banner = kBannerColor;
    PlayerRun run;
    run.Start({"--package", run.WritePackage(ShowWithExitBanner()), "/s"});
    ASSERT_TRUE(test::WaitUntil([] { return ItemOnScreen() == 0; }, 3000))
        << run.Stderr().toStdString();

    Xdotool({"key", "Escape"});
    ASSERT_TRUE(test::WaitUntil([&] { return SameColor(CentreColor(), banner); }, 3000));
    EXPECT_FALSE(run.WaitForExit(300)) << "the banner waits for the user";
    EXPECT_EQ(run.OpenedAddresses(), QStringList{});

    // This is 20 pixels below the screen's centre, where the banner's colour was just seen. A
    // centred 300 x 200 banner covers y 200 to 400, so the click lands well inside it.
    ClickAt({400, 320});
    ASSERT_TRUE(run.WaitForExit(4000)) << "the program ends with the banner";
    EXPECT_EQ(run.ExitCode(), 0);
    test::WaitUntil([] { return false; }, 500);  // a second opening would show up by now
    // Comparing the whole list checks the address and the number of openings at once.
    EXPECT_EQ(run.OpenedAddresses(), QStringList{"1|https://example.org/banner?a=1&b=2"});
}

// A session manager or a closing terminal does not wait for a click: one signal
// ends the program, the banner up or not, and leaves no track file behind.
struct SignalMoment {
    const char* name;
    bool bannerUp;  // a click ended the show first
};

void PrintTo(const SignalMoment& c, std::ostream* os) { *os << c.name; }

const SignalMoment kSignalMoments[] = {{"DuringTheShow", false}, {"WithTheBannerUp", true}};

class E2eExitBannerSignal : public testing::TestWithParam<SignalMoment> {};

TEST_P(E2eExitBannerSignal, OneSigtermEndsTheProgram) {
    TestShow show;
    show.exitMouseButton = true;
    show.melodyCount = 1;
    show.melodySeconds = 20;
    show.mute = false;
    QProcessEnvironment audio;
    audio.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    PlayerRun run;
    run.Start({"--package", run.WritePackage(ShowWithExitBanner(show)), "/s"}, audio);
    ASSERT_TRUE(test::WaitUntil(
        [&] { return ItemOnScreen() == 0 && !run.LeftoverFiles().filter("SSSND").isEmpty(); },
        4000))
        << run.Stderr().toStdString();
    if (GetParam().bannerUp) {
        Xdotool({"click", "1"});
        ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kBannerColor); }, 3000));
    }

    run.Terminate();
    ASSERT_TRUE(run.WaitForExit(2000)) << run.Stderr().toStdString();
    EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
    EXPECT_EQ(run.LeftoverFiles().filter("SSSND"), QStringList{});
    EXPECT_EQ(run.OpenedAddresses(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Moments, E2eExitBannerSignal, testing::ValuesIn(kSignalMoments),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(E2ePreview, ShowsThePreviewPictureInItsSmallWindow) {
    const QColor colour(0, 128, 255);
    // The picture is a quarter of the expected 152 x 112 in each direction, so it has to be
    // enlarged four times to reach the far corner checked below.
    QImage picture(38, 28, QImage::Format_RGB32);
    picture.fill(colour);
    PackageContents contents = ContentsOf(TestShow{});
    contents.Preview = PackFile{{}, Encoded(picture, "BMP")};
    // This window belongs to the test process and plays the settings dialog's part: the player
    // gets its id with /p and draws inside it.
    QWidget host;
    host.setGeometry(100, 100, 400, 300);
    host.show();
    ASSERT_TRUE(test::WaitUntil([&] { return host.isVisible(); }, 2000));
    PlayerRun run;
    run.Start({"--package", run.WritePackage(contents), "/p", QString::number(host.winId())});
    // Turns a point of the host into screen coordinates and reads it from a fresh screen grab,
    // since the pixels are drawn by another process.
    const auto at = [&](QPoint p) {
        const QPoint global = host.mapToGlobal(p);
        return Screen().pixelColor(global.x(), global.y());
    };
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            // The two points lie just inside opposite corners of the 152 x 112 area, whose last
            // pixel is (151, 111).
            return SameColor(at({1, 1}), colour) && SameColor(at({150, 110}), colour);
        },
        4000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(SameColor(at({200, 150}), colour)) << "the picture stays inside 152 x 112";
    run.Terminate();
    ASSERT_TRUE(run.WaitForExit(2000));
    // Looked up only after the exit, because the player may still need the file while the preview
    // is up.
    EXPECT_EQ(run.LeftoverFiles(), QStringList{}) << "the picture's temporary file is gone";
}

// The pixmap the root window's _XROOTPMAP_ID names, or None.
Pixmap RootPixmap() {
    Display* display = X11Display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    // Asks for one 32-bit unit of type PIXMAP. If the property is absent or has another type, no
    // item comes back and the result stays None.
    XGetWindowProperty(display, DefaultRootWindow(display),
                       XInternAtom(display, "_XROOTPMAP_ID", False), 0, 1, False, XA_PIXMAP, &type,
                       &format, &count, &remaining, &data);
    // Xlib hands out 32-bit items as longs, which is the size of a Pixmap, so the cast also holds
    // where a long has 64 bits.
    if (data != nullptr && count == 1) pixmap = *reinterpret_cast<Pixmap*>(data);
    // Freed apart from the count check, since Xlib can return a buffer that holds no items.
    if (data != nullptr) XFree(data);
    return pixmap;
}

TEST(E2eWallpaper, F2MakesTheJpegItemTheDesktopsPictureAndTheShowGoesOn) {
    QImage drawn(64, 48, QImage::Format_RGB32);
    // Red follows x up to 252 and green follows y up to 235, so a shifted, flipped or rescaled
    // copy shows up in the comparison; pixel (10, 20) is (40, 100, 128). The constant blue
    // identifies the item on the screen wherever it is sampled.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) drawn.setPixel(x, y, qRgb(x * 4, y * 5, 128));
    const std::string jpeg = Encoded(drawn, "JPG");
    TestShow show;
    show.exitKeyboard = true;
    // With a single item no other picture can be on the screen when F2 is pressed.
    show.itemCount = 1;
    PackageContents contents = ContentsOf(show);
    contents.Header.AllowWallpaperKey = 1;
    contents.Items[0].File.Bytes = jpeg;
    contents.Items[0].Record.Extension = ".jpg";
    PlayerRun run;
    const QString data = QDir(run.Folder()).filePath("data");
    QProcessEnvironment env;
    // Keeps the wallpaper file inside the run's own folder; the path checked below is built from
    // the same value.
    env.insert("XDG_DATA_HOME", data);
    env.insert("XDG_CURRENT_DESKTOP", "");  // a bare X session
    run.Start({"--package", run.WritePackage(contents), "/s"}, env);
    ASSERT_TRUE(test::WaitUntil([] { return std::abs(CentreColor().blue() - 128) < 8; }, 3000))
        << run.Stderr().toStdString();
    // On a fresh server this may be None, so the wait after F2 asks for a value that is both
    // different and not None.
    const Pixmap before = RootPixmap();

    Xdotool({"key", "F2"});
    const QString file = QDir(data).filePath("ssplayer/Screen Saver Wallpaper.bmp");
    ASSERT_TRUE(
        test::WaitUntil([&] { return RootPixmap() != before && RootPixmap() != None; }, 4000))
        << run.Stderr().toStdString();
    EXPECT_FALSE(run.WaitForExit(300)) << "F2 does not end the show";
    EXPECT_EQ(Screen().pixelColor(100, 200), QColor(Qt::white)) << "the notice at 100,200";

    // Naming the format makes a file of another kind load as a null image, which then fails the
    // size check.
    const QImage written(file, "BMP");
    // The reference is the decoded JPEG and not `drawn`, because compression has already changed
    // some of the drawn pixels.
    const QImage item =
        QImage::fromData(QByteArray::fromStdString(jpeg)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(written.size(), item.size());
    int worst = 0;
    for (int y = 0; y < item.height(); ++y)
        for (int x = 0; x < item.width(); ++x) {
            const QRgb a = written.pixel(x, y), b = item.pixel(x, y);
            // Keeps the largest difference in any single channel: (40, 100, 128) against (41, 98,
            // 128) gives 2, the most that is accepted.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2) << "the item's own pixels, not the screen's";

    const Registry settings(
        std::filesystem::path(QDir(run.Folder()).filePath("config/registry.ini").toStdString()));
    const auto value = [&](const char* name) {
        // A missing value becomes readable text, so the comparison fails with a message and an
        // empty result is not dereferenced.
        const auto read = settings.Read("Control Panel\\Desktop", name);
        return read ? read->Bytes : std::string("(none)");
    };
    EXPECT_EQ(value("Wallpaper"), file.toStdString());
    EXPECT_EQ(value("WallpaperStyle"), "2") << "Stretch is 1";
    EXPECT_EQ(value("TileWallpaper"), "0");

    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
}

}  // namespace
}  // namespace ss::e2e
