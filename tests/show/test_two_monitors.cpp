// The show on two monitors, in-process on an offscreen platform with two screens:
// the first frame goes to both, later pictures alternate between the second
// monitor and the primary one, and a GIF animates where it landed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "show/frame_view.h"
#include "show/show_window.h"
#include "sspack/package_writer.h"
#include "support/gif_writer.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

// Each test packs single-colour pictures into a show file, starts a window on it and polls the
// centre pixel of both monitors' views until the expected colour appears. The pictures change on
// timers, so the checks lean on order: wait for the view that should change, then at once check
// that the other has not. main must set up the two screens before the application exists, and both
// take their size from this constant.
constexpr QSize kScreen(64, 48);

// One pixel is enough to tell the pictures apart because each is a single colour. For a 64 x 48
// bitmap it is the one at (32, 24).
QColor CentreOf(FrameView& image) {
    const QImage shown = image.Snapshot(image.Bitmap().size());
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Searches by object name through the children of every top-level widget. Gives null when there is
// no such view, so callers assert on the result before using it.
FrameView* SecondMonitorView() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* image = window->findChild<FrameView*>(QStringLiteral("SecondMonitorView")))
            return image;
    return nullptr;
}

// A show of 1-second items, copied on screen without transitions, in a private
// settings and temporary folder.
struct TwoMonitorShow {
    test::PrivateTempFolder temp;
    QTemporaryDir dir;
    PackageContents contents;

    TwoMonitorShow() {
        // Must be set before a ShowWindow is created, so that the show finds the private folder.
        qputenv("SSPLAYER_CONFIG_DIR", dir.filePath("config").toLocal8Bit());
        contents.Header.DefaultSeconds = 1;
        contents.Header.DefaultStretch = 1;
        contents.Header.DefaultExitESC = true;
    }
    void AddPicture(const QColor& colour) {
        PackRecord<ItemRecord> item;
        item.File.Bytes = test::SolidPng(colour);
        item.Record.Extension = ".png";
        contents.Items.push_back(std::move(item));
    }
    QString Write() {
        // The file goes away with `dir`, so this object has to outlive the window playing it. The
        // tests declare the window later, which destroys it first.
        const QString path = dir.filePath("show.scr");
        WritePackage(contents, path.toStdString());
        return path;
    }
};

std::unique_ptr<ShowWindow> StartShow(const QString& path) {
    auto window = std::make_unique<ShowWindow>(path, ShowMode{});
    window->Start();
    window->show();
    return window;
}

TEST(TwoMonitors, FirstFrameOnBothThenPicturesAlternateFromTheSecond) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    TwoMonitorShow show;
    // No effect selection: every later picture is copied at once.
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        show.AddPicture(colour);
    auto shown = StartShow(show.Write());
    ShowWindow& window = *shown;

    ASSERT_TRUE(window.Session()->TwoMonitors());
    FrameView* second = SecondMonitorView();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->window()->screen(), QGuiApplication::screens()[1]);
    EXPECT_EQ(CentreOf(window.MainView()), QColor(Qt::red));
    EXPECT_EQ(CentreOf(*second), QColor(Qt::red)) << "the first frame goes to both monitors";

    // The limit is three times the 1-second display time, leaving room for a slow machine.
    ASSERT_TRUE(test::WaitUntil([&] { return CentreOf(*second) == QColor(Qt::green); }, 3000));
    EXPECT_EQ(CentreOf(window.MainView()), QColor(Qt::red))
        << "the second picture goes to the second monitor";
    ASSERT_TRUE(
        test::WaitUntil([&] { return CentreOf(window.MainView()) == QColor(Qt::blue); }, 3000));
    EXPECT_EQ(CentreOf(*second), QColor(Qt::green))
        << "the third picture goes to the primary monitor";
    window.close();
}

TEST(TwoMonitors, AGifOnTheSecondMonitorAnimatesThereOnly) {
    TwoMonitorShow show;
    show.AddPicture(Qt::white);
    PackRecord<ItemRecord> gif;
    gif.File.Bytes = test::SolidFramesGif(QSize(4, 4), {0xFF0000, 0x00FF00, 0x0000FF}, {10, 10, 10})
                         .toStdString();
    gif.Record.Extension = ".GIF";
    // Longer than the 2 seconds of polling below, so the show does not move on while frames are
    // being collected.
    gif.Record.Duration = 5;
    show.contents.Items.push_back(std::move(gif));
    auto window = StartShow(show.Write());
    FrameView* second = SecondMonitorView();
    ASSERT_NE(second, nullptr);
    // The first frame put white on this monitor too. Collecting before red arrives would count
    // white as one of the three colours.
    ASSERT_TRUE(test::WaitUntil([&] { return CentreOf(*second) == QColor(Qt::red); }, 3000));

    // Every frame shows on the second monitor while the primary keeps its picture.
    std::set<QRgb> secondColours;
    // Once false it stays false, so even a brief change on the primary monitor seen by a poll
    // fails the test.
    bool primaryStill = true;
    // The result is not needed: after a timeout the set is short of a colour, and the comparison
    // below shows which.
    test::WaitUntil(
        [&] {
            secondColours.insert(CentreOf(*second).rgb());
            primaryStill = primaryStill && CentreOf(window->MainView()) == QColor(Qt::white);
            return secondColours.size() == 3;
        },
        2000);
    EXPECT_EQ(secondColours, (std::set<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}));
    EXPECT_TRUE(primaryStill);
    window->close();
}

}  // namespace
}  // namespace ss

// Two offscreen screens side by side, described to the platform before the
// application starts.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs neither screens nor an application.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    QTemporaryDir dir;
    const QString config = dir.filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    // The first arg() replaces every %1, so the second screen starts at x = 64, right at the
    // primary's edge.
    file.write(QStringLiteral(R"({"screens": [
        {"name": "primary", "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1},
        {"name": "second", "x": %1, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                   .arg(ss::kScreen.width())
                   .arg(ss::kScreen.height())
                   .toUtf8());
    // Closing flushes the text to disk before the platform plugin reads it.
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
