// The main window in-process under the offscreen platform: how inputs end the
// show, a close during a running transition, and an item that does not decode.
#include "show/saver_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "show/frame_view.h"
#include "show/item_display.h"
#include "sspack/package_writer.h"
#include "full_screen_mode.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

// Writes a small package into a temporary folder and opens a real window on it. Tests send events
// straight to that window and read the result from its state or from the pixel at its centre.
class SaverWindowTest : public ::testing::Test {
protected:
    // The variables must be set before the first window exists, so that it finds the test's own
    // folder instead of the user's. The folder is ready here because members are built before the
    // constructor body runs.
    SaverWindowTest() {
        qputenv("SSPLAYER_CONFIG_DIR", dir_.filePath("config").toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
    }

    // A show of pictures with these file contents, every one stretched over the
    // screen, one second each, fading slowly (speed 1) from one to the next.
    struct Options {
        // Tests fill these by name, and designated initialisers must follow the order of
        // declaration, so moving a field breaks them.
        bool exitKeyboard = false;
        bool exitMouseButton = false;
        QString fileName = "show.scr";  // stands for the program's own file
        bool allowExeMode = false;
        bool desktopStart = false;
        int effectSpeed = 1;
    };

    std::unique_ptr<SaverWindow> StartShow(const std::vector<std::string>& pictures, const Options& options) {
        PackageContents contents;
        contents.Header.AllowExeMode = options.allowExeMode;
        contents.Header.DefaultExitMouseButton = options.exitMouseButton;
        contents.Header.DefaultSeconds = 1;
        contents.Header.DefaultStretch = 1;
        contents.Header.DefaultEffectSpeed = options.effectSpeed;
        contents.Header.DefaultExitKeyboard = options.exitKeyboard;
        contents.Header.DefaultExitESC = true;
        contents.Header.DefaultDesktopStart = options.desktopStart;
        // A selection of a single code leaves nothing to chance: every change uses the same
        // effect.
        contents.Strings.Strings[StringBlock::kDefaultEffects] = std::string(1, char(115));
        for (const std::string& bytes : pictures) {
            PackRecord<ItemRecord> item;
            item.File.Bytes = bytes;
            // The extension is fixed whatever the bytes are, so broken contents still enter the
            // show as a picture.
            item.Record.Extension = ".png";
            contents.Items.push_back(std::move(item));
        }
        const QString path = dir_.filePath(options.fileName);
        // The file has to be complete before the window is built, since the window is only given
        // its path.
        WritePackage(contents, path.toStdString());
        auto window = std::make_unique<SaverWindow>(
            path, path, [](QWidget&, ModeHandlers handlers) { return std::make_unique<test::FullScreenMode>(std::move(handlers)); });
        window->show();
        return window;
    }

    static QColor CentreOf(SaverWindow& window) {
        // Each picture is one solid colour stretched over the screen, so the centre pixel tells
        // which item is there.
        QImage shown = window.MainView().Snapshot(window.MainView().Bitmap().size());
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    static void Press(SaverWindow& window, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes to the native window handle, which exists once the window has been shown.
        // sendEvent returns after delivery, so callers can check the effect at once.
        QCoreApplication::sendEvent(window.windowHandle(), &press);
    }

    QTemporaryDir dir_;
};

TEST_F(SaverWindowTest, OnlyEscEndsTheShowWhenTheKeyboardDoesNot) {
    auto window = StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)}, {});
    ASSERT_EQ(CentreOf(*window), QColor(Qt::red)) << "the first item is shown at once";
    Press(*window, Qt::Key_A);
    EXPECT_FALSE(window->Closed());
    Press(*window, Qt::Key_Escape);
    // Closing may need the event loop, so the test waits for it instead of checking directly.
    EXPECT_TRUE(test::WaitUntil([&] { return window->Closed(); }, 3000));
}

TEST_F(SaverWindowTest, APresentationEndsOnlyByEsc) {
    auto window = StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)},
                            {.exitKeyboard = true, .exitMouseButton = true, .fileName = "talk.exe", .allowExeMode = true});
    // Both the .exe name and the package's permission are given here.
    ASSERT_TRUE(window->PresentationMode);
    EXPECT_TRUE(window->Data().Header.DefaultExitKeyboard) << "the package keeps its defaults";
    EXPECT_FALSE(window->EffectiveSettings().ExitKeyboard);
    Press(*window, Qt::Key_A);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &click);
    EXPECT_FALSE(window->Closed()) << "keyboard and button exits are off in a presentation";
    Press(*window, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitUntil([&] { return window->Closed(); }, 3000));
}

TEST_F(SaverWindowTest, AKeyDuringATransitionClosesOnlyAfterTheWorkerWithoutItsFinalPaint) {
    auto window = StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)}, {.exitKeyboard = true});
    // The first item stays for one second and the slow fade follows, so the key below falls inside
    // a running transition.
    ASSERT_TRUE(test::WaitUntil([&] { return window->Display()->Transition().Running(); }, 3000));
    Press(*window, Qt::Key_A);
    // The close waits for the worker's completion, which this thread runs later.
    EXPECT_FALSE(window->Closed());
    ASSERT_TRUE(test::WaitUntil([&] { return window->Closed(); }, 3000));
    EXPECT_FALSE(window->Display()->Transition().Running());
    // Green is the second picture, which a completed fade would have left on screen.
    EXPECT_NE(CentreOf(*window), QColor(Qt::green)) << "the transition's final frame was painted";
}

// The show opens on a copy of the desktop, and the first item follows over it
// instead of being shown at once.
TEST_F(SaverWindowTest, DesktopStartShowsTheDesktopFirstAndThenTheFirstItem) {
    auto window = StartShow({test::SolidPng(Qt::magenta), test::SolidPng(Qt::green)},
                            {.desktopStart = true, .effectSpeed = 10});
    // Checked straight after the start, while the desktop copy should still be up.
    EXPECT_NE(CentreOf(*window), QColor(Qt::magenta));
    // The fast effect lets the first item be fully drawn within the limit.
    EXPECT_TRUE(test::WaitUntil([&] { return CentreOf(*window) == QColor(Qt::magenta); }, 5000));
}

TEST_F(SaverWindowTest, AnItemThatDoesNotDecodeIsSkippedAndTheShowGoesOn) {
    // The first item's bytes are no image at all, so the show has to reach the blue one by itself.
    auto window = StartShow({"not a picture", test::SolidPng(Qt::blue)}, {});
    EXPECT_TRUE(test::WaitUntil([&] { return CentreOf(*window) == QColor(Qt::blue); }, 3000));
    EXPECT_FALSE(window->Closed());
}

}  // namespace
}  // namespace ss
