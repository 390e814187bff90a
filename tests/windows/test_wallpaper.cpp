// F2's wallpaper: the notice on the frame, the BMP in the user's data folder, the
// desktop values in the settings store, the desktop's own setting, and the root
// window's background on a bare X server.
#include "windows/wallpaper.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include "e2e/xvfb_session.h"
#include "package/package_reader.h"
#include "platform/registry.h"
#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"
#include "support/small_disk.h"
#include "windows/chunk_picture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ss {
namespace {

// Exercises the wallpaper code from its pure helpers outwards: the notice painted on a frame, the
// choice of desktop, and the command lines built for gsettings and xfconf. The WallpaperTest cases
// then run the whole setter against a temporary folder, a settings store in a file and a
// FakeRunner that records commands instead of running them. A set goes picture file first, then
// settings, then desktop, and the failure cases break one step at a time to see that the later
// ones are not reached. The last case leaves the fake desktop aside and reads the result back from
// a real X server.
TEST(WallpaperNotice, WrittenAt100And200OnAnOpaqueBox) {
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::red);
    DrawWallpaperNotice(frame);
    // The box begins exactly at (100, 200): that pixel is white while its left and upper
    // neighbours keep the red ground. By y = 260 the box has ended.
    EXPECT_EQ(frame.pixelColor(100, 200), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(99, 200), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(100, 199), QColor(Qt::red));
    EXPECT_EQ(frame.pixelColor(100, 260), QColor(Qt::red));
    int ink = 0;
    for (int y = 200; y < 220; ++y)
        for (int x = 100; x < 300; ++x) ink += qGray(frame.pixel(x, y)) < 96;
    EXPECT_GT(ink, 50) << "the text is drawn in dark ink";
}

TEST(DesktopFamily, ComesFromTheCurrentDesktopList) {
    // The value is a colon-separated list, so "ubuntu:GNOME" counts as GNOME through its second
    // entry. An unknown name and an empty one both fall to Other.
    const std::pair<const char*, DesktopFamily> cases[] = {
        {"GNOME", DesktopFamily::Gnome},        {"ubuntu:GNOME", DesktopFamily::Gnome},
        {"Budgie:GNOME", DesktopFamily::Gnome}, {"X-Cinnamon", DesktopFamily::Cinnamon},
        {"MATE", DesktopFamily::Mate},          {"XFCE", DesktopFamily::Xfce},
        {"KDE", DesktopFamily::Other},          {"", DesktopFamily::Other},
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ(DesktopFamilyOf(QString::fromLatin1(name)), family) << name;
}

TEST(DesktopWallpaperCalls, GnomeGetsAFileUriAndThePlacement) {
    const auto calls = GsettingsCalls(DesktopFamily::Gnome,
                                      "/home/u/.local/share/ssplayer/Screen Saver Wallpaper.bmp",
                                      WallpaperPlacement::Stretched);
    // gsettings parses a value as GVariant text, hence the single quotes inside the string. The
    // URI form also turns each space of the file name into %20.
    const QString uri = "'file:///home/u/.local/share/ssplayer/Screen%20Saver%20Wallpaper.bmp'";
    const QString schema = "org.gnome.desktop.background";
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], (ProcessCall{"gsettings", {"set", schema, "picture-uri", uri}}));
    EXPECT_EQ(calls[1], (ProcessCall{"gsettings", {"set", schema, "picture-uri-dark", uri}, true}));
    EXPECT_EQ(calls[2],
              (ProcessCall{"gsettings", {"set", schema, "picture-options", "'stretched'"}}));
    const auto mate =
        GsettingsCalls(DesktopFamily::Mate, "/home/o'brien\\/w.bmp", WallpaperPlacement::Centred);
    // MATE is given a plain path, not a URI. The quote in o'brien would end the GVariant string
    // early, so it gets a backslash, and the path's own single backslash is doubled.
    EXPECT_EQ(mate.front().Arguments.last(), "'/home/o\\'brien\\\\/w.bmp'")
        << "quotes and backslashes escaped";
    EXPECT_EQ(mate.back().Arguments.last(), "'centered'");
    // Xfce keeps its backdrop in xfconf, so it has no gsettings calls at all.
    EXPECT_TRUE(GsettingsCalls(DesktopFamily::Xfce, "/w.bmp", WallpaperPlacement::Centred).empty());
}

TEST(DesktopWallpaperCalls, XfceSetsEveryMonitorsBackdrop) {
    // Four listed properties give three calls: each last-image gets the path, the image-style gets
    // the number of the placement, and the desktop-icons property is passed over although it also
    // ends in "style".
    const QString listed =
        "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
        "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
        "/backdrop/screen0/monitorDP-2/workspace0/last-image\n"
        "/desktop-icons/style\n";
    const auto calls = XfceSetCalls(listed, "/w.bmp", WallpaperPlacement::Stretched);
    const QStringList base{"-c", "xfce4-desktop", "-p"};
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].Arguments,
              base + QStringList({"/backdrop/screen0/monitorHDMI-1/workspace0/last-image", "-s",
                                  "/w.bmp"}));
    EXPECT_EQ(
        calls[1].Arguments,
        base + QStringList({"/backdrop/screen0/monitorHDMI-1/workspace0/image-style", "-s", "3"}));
    // Index 3 is the property name, after the three base arguments -c, xfce4-desktop and -p.
    EXPECT_EQ(calls[2].Arguments.at(3), "/backdrop/screen0/monitorDP-2/workspace0/last-image");
    // A fresh desktop lists no backdrop yet: the first monitor's is created.
    const auto created = XfceSetCalls("", "/w.bmp", WallpaperPlacement::Centred);
    // One call for the image and one for its style. xfconf-query refuses to set a property that
    // does not exist unless -n asks for its creation.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_TRUE(created[0].Arguments.contains("-n"));
    EXPECT_EQ(created[1].Arguments.last(), "1");
}

TEST(SystemProcessRunnerTest, PassesEachArgumentWholeAndReportsFailures) {
    SystemProcessRunner runner;
    // No shell stands between: the space, the quotes and the semicolon reach printf as they are,
    // and its output comes back as the result.
    EXPECT_EQ(runner.Run({"printf", {"%s|%s", "a b", "'c';d"}}), QString("a b|'c';d"));
    // A program that exits with an error and one that cannot be started look the same to the
    // caller: both give an empty optional.
    EXPECT_FALSE(runner.Run({"false", {}}));
    EXPECT_FALSE(runner.Run({"no-such-program-ssplayer", {}}));
}

// Stands in for the desktop's tools. Every call is recorded, even one that is then made to fail,
// and a successful call answers with empty output, which XfceSetCalls takes as a desktop that has
// no backdrop yet.
class FakeRunner : public ProcessRunner {
public:
    std::optional<QString> Run(const ProcessCall& call) override {
        calls.push_back(call);
        if (failing) return std::nullopt;
        return QString();
    }
    std::vector<ProcessCall> calls;
    bool failing = false;
};

class WallpaperTest : public ::testing::Test {
protected:
    // Two levels below the temporary folder and not created here, so a successful Set has to make
    // both.
    std::filesystem::path Folder() const { return dir_.filePath("data/ssplayer").toStdString(); }
    std::filesystem::path File() const { return Folder() / kWallpaperFileName; }
    // Hidden entries are included so that a leftover temporary file would be counted even under a
    // dotted name.
    QStringList FolderEntries() const {
        return QDir(QString::fromStdString(Folder().string()))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Gives nothing for a missing value, which a test can tell from an empty one. The type is
    // checked on each read: numbers such as "0" are stored as strings too.
    std::optional<std::string> Value(const char* name) const {
        auto value = settings_.Read(kDesktopSettingsKey, name);
        if (!value) return std::nullopt;
        EXPECT_EQ(value->Type, RegistryType::String) << name;
        return value->Bytes;
    }
    // Runs the setter and returns how many lines it wrote to stderr.
    int Set(const QImage& picture, WallpaperPlacement placement,
            DesktopFamily desktop = DesktopFamily::Gnome) {
        ::testing::internal::CaptureStderr();
        // A new setter is built for each call, so nothing it knows about the previous wallpaper
        // can come from its own members.
        WallpaperSetter(Folder(), settings_, desktop, runner_).Set(picture, placement);
        const std::string err = ::testing::internal::GetCapturedStderr();
        return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
    }

    // A JPEG item in a package, decoded as the show decodes it for F2.
    QImage JpegItemPicture() {
        QImage drawn(64, 48, QImage::Format_RGB32);
        // The factors keep the channels in range over the whole picture: 63 * 4 = 252 and 47 * 5 =
        // 235.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) drawn.setPixel(x, y, qRgb(x * 4, y * 5, 128));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        drawn.save(&buffer, "JPG", 90);
        PackageContents contents;
        PackRecord<ItemRecord> item;
        item.File.Bytes = jpeg.toStdString();
        item.Record.Extension = ".jpg";
        item.Compress = true;
        contents.Items.push_back(item);
        const std::string path = dir_.filePath("show.scr").toStdString();
        WritePackage(contents, path);
        // The tables are asked for because the next line takes the item's chunk and its extension
        // from ItemTable.
        const Package package = ReadPackage(path, true);
        return ExtractPicture(path, ItemChunk(package, package.ItemTable[0]), "SSWIMG",
                              package.ItemTable[0].Extension);
    }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    Registry settings_{std::filesystem::path(dir_.filePath("registry.ini").toStdString())};
    FakeRunner runner_;
};

TEST_F(WallpaperTest, AJpegItemBecomesTheBitmapTheSettingsAndTheDesktopsPicture) {
    const QImage picture = JpegItemPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(Set(picture, WallpaperPlacement::Stretched), 0);

    QImage written(QString::fromStdString(File().string()), "BMP");
    ASSERT_EQ(written.size(), picture.size());
    // The comparison is with the decoded picture, not the drawn one, because JPEG loses detail and
    // BMP does not. Both sides get the same format, as QImage counts pictures of different formats
    // as unequal.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(FolderEntries().size(), 2) << "the file and the desktop's name for it";

    EXPECT_EQ(Value("Wallpaper"), File().string());
    // The placement is carried by WallpaperStyle, "2" for stretched and "0" for centred below,
    // while tiling stays off.
    EXPECT_EQ(Value("TileWallpaper"), "0");
    EXPECT_EQ(Value("WallpaperStyle"), "2");
    EXPECT_EQ(Value("WallpaperOriginX"), "0");
    EXPECT_EQ(Value("WallpaperOriginY"), "0");
    ASSERT_EQ(runner_.calls.size(), 3u);
    // The trailing %20 shows that the desktop gets the second name, which goes on after the
    // settings' file name with a space and something more.
    EXPECT_TRUE(runner_.calls[0].Arguments.last().contains("Screen%20Saver%20Wallpaper%20"));

    EXPECT_EQ(Set(picture, WallpaperPlacement::Centred), 0);
    EXPECT_EQ(Value("WallpaperStyle"), "0");
    EXPECT_EQ(FolderEntries().size(), 2) << "replaced in place";
}

TEST_F(WallpaperTest, AFailedStepCostsOneLineAndTouchesNothingAfterIt) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);

    // A null picture is turned down before the folder is made, so even an empty folder would be a
    // failure here.
    EXPECT_EQ(Set(QImage(), WallpaperPlacement::Stretched), 1) << "an unreadable picture";
    EXPECT_FALSE(std::filesystem::exists(Folder()));

    // The result's name is taken by a folder: the rename fails after the write.
    std::filesystem::create_directories(File());
    EXPECT_EQ(Set(picture, WallpaperPlacement::Stretched), 1);
    // The only entry left is the blocking folder itself, so the file written under another name
    // was removed after the failed rename.
    EXPECT_EQ(FolderEntries(), QStringList{kWallpaperFileName}) << "no temporary file is left";
    std::filesystem::remove(File());

    // The data folder cannot be created.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder().parent_path());
    // A plain file now sits where the folder should be, while its parent exists, so creating the
    // folder must fail.
    QFile(QString::fromStdString(Folder().string())).open(QIODevice::WriteOnly);
    EXPECT_EQ(Set(picture, WallpaperPlacement::Stretched), 1);
    EXPECT_FALSE(Value("Wallpaper")) << "the settings wait for the file";
    EXPECT_TRUE(runner_.calls.empty());
    std::filesystem::remove(Folder());

    // The desktop comes last, so its refusal leaves the file and the settings in place. It still
    // costs one line, although GNOME takes three calls.
    runner_.failing = true;
    EXPECT_EQ(Set(picture, WallpaperPlacement::Stretched), 1) << "the desktop refuses it";
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(Value("WallpaperStyle"), "2");
}

// The file the desktop was told of last: gsettings' URI or xfconf's value.
QString HandedFile(const std::vector<ProcessCall>& calls) {
    // The first match is returned, so the list must hold the calls of one Set only; the tests
    // clear it before each. The argument test compares whole strings, which keeps picture-uri-dark
    // from matching picture-uri.
    for (const ProcessCall& call : calls) {
        const QString value = call.Arguments.last();
        if (call.Program == QLatin1String("gsettings") &&
            call.Arguments.contains(QLatin1String("picture-uri")))
            return QUrl(value.mid(1, value.size() - 2)).toLocalFile();
        if (call.Arguments.filter(QStringLiteral("last-image")).size() == 1) return value;
    }
    return {};
}

// A desktop reloads its picture only for a new name: a second F2 must change it.
TEST_F(WallpaperTest, EveryChangeHandsTheDesktopANewNameAndKeepsTheNamedFileCurrent) {
    QImage first(8, 8, QImage::Format_RGB32), second(8, 8, QImage::Format_RGB32);
    first.fill(Qt::red);
    second.fill(Qt::blue);
    // The second round starts with the files the first one left, so the count of two entries also
    // holds across a change of desktop.
    for (DesktopFamily desktop : {DesktopFamily::Gnome, DesktopFamily::Xfce}) {
        SCOPED_TRACE(desktop == DesktopFamily::Gnome ? "gsettings" : "xfconf");
        runner_.calls.clear();
        ASSERT_EQ(Set(first, WallpaperPlacement::Stretched, desktop), 0);
        const QString before = HandedFile(runner_.calls);
        runner_.calls.clear();
        ASSERT_EQ(Set(second, WallpaperPlacement::Stretched, desktop), 0);
        const QString after = HandedFile(runner_.calls);
        ASSERT_FALSE(after.isEmpty());
        EXPECT_NE(after, before);
        EXPECT_FALSE(QFile::exists(before)) << "the name before goes";
        // Blue under the new name proves that it leads to the second picture, not to a fresh name
        // for the old one.
        EXPECT_EQ(QImage(after).pixelColor(4, 4), QColor(Qt::blue));
        EXPECT_EQ(QImage(QString::fromStdString(File().string())).pixelColor(4, 4),
                  QColor(Qt::blue));
        EXPECT_EQ(Value("Wallpaper"), File().string()) << "the settings name the one file";
        EXPECT_EQ(FolderEntries().size(), 2);
    }
}

// The wallpaper file on a disk that fills up or turns read-only: the step fails with
// its cause on one line, the wallpaper set before stays whole and stays the setting.
TEST_F(WallpaperTest, ADiskThatCannotTakeTheFileKeepsThePreviousWallpaper) {
    // Each cause is a piece of the system's own error text, so the printed line has to carry the
    // reason and not only say that the step failed.
    const struct {
        const char* name;
        void (*breakDisk)(test::SmallDisk&);
        const char* cause;
    } cases[] = {
        {"a full disk", [](test::SmallDisk& disk) { disk.FillSpace(); }, "No space left"},
        {"a read-only disk", [](test::SmallDisk& disk) { ASSERT_TRUE(disk.MakeReadOnly()); },
         "Read-only"},
    };
    QImage before(8, 8, QImage::Format_RGB32);
    before.fill(Qt::blue);
    QImage next(300, 200, QImage::Format_RGB32);  // larger than the space left
    next.fill(Qt::yellow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SmallDisk disk;
        // The skip leaves the whole test, not just this case, when the small disk cannot be
        // mounted.
        if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
        const std::filesystem::path folder = disk.Path() / "ssplayer";
        const std::filesystem::path file = folder / kWallpaperFileName;
        const auto set = [&](const QImage& picture) {
            ::testing::internal::CaptureStderr();
            const bool set = WallpaperSetter(folder, settings_, DesktopFamily::Gnome, runner_)
                                 .Set(picture, WallpaperPlacement::Stretched);
            return std::make_pair(set, ::testing::internal::GetCapturedStderr());
        };
        // This set has to work: it leaves the wallpaper that must survive and puts this disk's
        // path into settings_, which both cases share and the last check reads.
        ASSERT_TRUE(set(before).first);
        const QStringList entries =
            QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::Hidden);
        // Forgets the calls of the successful set, so that any call found later belongs to the
        // failed one.
        runner_.calls.clear();
        c.breakDisk(disk);

        const auto [done, err] = set(next);
        EXPECT_FALSE(done);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.cause), std::string::npos) << err;
        EXPECT_EQ(
            QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32),
            before);
        // The same listing as before means that no partial file stays behind and that the name the
        // desktop holds has not been removed.
        EXPECT_EQ(
            QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::Hidden),
            entries);
        EXPECT_TRUE(runner_.calls.empty()) << "the desktop is not told of a file that failed";
        EXPECT_EQ(Value("Wallpaper"), file.string());
    }
}

TEST(WallpaperFolderTest, UnderTheDataHomeElseTheHomeFolder) {
    // A null result means unset, which differs from set but empty, so the end of the test can
    // restore either state. The checks between are EXPECTs, which do not return early and so
    // cannot skip the restoring.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(WallpaperFolder(), std::filesystem::path("/data/home/ssplayer"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(WallpaperFolder(),
              std::filesystem::path(QDir::homePath().toStdString()) / ".local/share/ssplayer");
    if (!saved.isNull()) qputenv("XDG_DATA_HOME", saved);
}

// ---- A bare X session ---------------------------------------------------------

Pixmap RootProperty(Display* display, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = None;
    // A length of 1 asks for one 32-bit unit, enough for a pixmap id. If the property is missing
    // or has another type, no items come back and the result stays None.
    XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1,
                       False, XA_PIXMAP, &type, &format, &count, &remaining, &data);
    // Xlib hands out items of format 32 as longs, whatever their size on the wire, which is why
    // the buffer can be read as a Pixmap.
    if (data != nullptr && count == 1) pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data != nullptr) XFree(data);
    return pixmap;
}

int g_xErrors = 0;
// Xlib's default handler ends the program on an error. This one counts and returns, through a
// global because a handler gets no data pointer of the caller's.
int CountXError(Display*, XErrorEvent*) {
    ++g_xErrors;
    return 0;
}

TEST_F(WallpaperTest, OnABareXServerTheRootWindowGetsThePicture) {
    e2e::XvfbSession server(320, 240);
    QImage green(32, 24, QImage::Format_RGB32);
    green.fill(qRgb(0, 200, 0));
    EXPECT_EQ(Set(green, WallpaperPlacement::Stretched, DesktopFamily::Other), 0);

    Display* display = XOpenDisplay(server.Display().toLocal8Bit().constData());
    ASSERT_NE(display, nullptr);
    const Pixmap first = RootProperty(display, "_XROOTPMAP_ID");
    ASSERT_NE(first, None);
    // Both properties are conventions for naming the root pixmap, read by different programs, so
    // they must hold the same id.
    EXPECT_EQ(RootProperty(display, "ESETROOT_PMAP_ID"), first);
    // Reads the full 320 x 240 over the test's own connection, so the pixmap has to be as large as
    // the screen and still exist after Set has returned.
    XImage* image = XGetImage(display, first, 0, 0, 320, 240, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // 200 is 0xC8, so the green is 0x00C800 once the mask drops the unused top byte. The 32 x 24
    // picture covers the far corner only when scaled ten times each way.
    EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0x00C800u);
    EXPECT_EQ(XGetPixel(image, 319, 239) & 0xFFFFFF, 0x00C800u) << "stretched over the screen";
    XDestroyImage(image);

    // The next picture replaces it, and the first one's pixmap is freed.
    EXPECT_EQ(Set(green, WallpaperPlacement::Centred, DesktopFamily::Other), 0);
    const Pixmap second = RootProperty(display, "_XROOTPMAP_ID");
    EXPECT_NE(second, None);
    EXPECT_NE(second, first);
    auto* previous = XSetErrorHandler(CountXError);
    g_xErrors = 0;
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    // Asking for the geometry of a freed pixmap raises one X error. XSync then waits for the
    // server, so the error is counted before the old handler returns.
    XGetGeometry(display, first, &root, &x, &y, &width, &height, &border, &depth);
    XSync(display, False);
    XSetErrorHandler(previous);
    EXPECT_EQ(g_xErrors, 1) << "the first pixmap is gone";
    XCloseDisplay(display);
}

}  // namespace
}  // namespace ss
