// The show window in-process under the offscreen platform: how inputs end the
// show, a close during a running transition, an item that does not decode, the
// presentation bar's actions, the exit banner, GIF animation around transitions
// and item enter sounds.
#include "show/show_window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "package/temp_folder.h"
#include "show/frame_view.h"
#include "show/item_display.h"
#include "sound/generated_media.h"
#include "sspack/package_writer.h"
#include "support/gif_writer.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"
#include "windows/exit_banner.h"

namespace ss {
namespace {

// Runs a whole show from a package written to a temporary folder. Tests reach the running show
// through the window's Session, send input events to the native window, and let WaitUntil turn the
// event loop until a condition holds or its time is up.
class ShowWindowTest : public ::testing::Test {
protected:
    ShowWindowTest() {
        // Set before a window exists, so the show looks for its configuration in the test's
        // folder.
        qputenv("SSPLAYER_CONFIG_DIR", dir_.filePath("config").toLocal8Bit());
    }
    ~ShowWindowTest() override {
        // A banner is a top-level window of its own and does not go with the show window. One left
        // open would be counted by the next test's BannerWindows.
        for (QWidget* banner : BannerWindows()) banner->close();
        // No event loop runs between tests, so deletions that closing a banner has put off are
        // carried out here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A show of pictures with these file contents, every one stretched over the
    // screen, one second each, fading slowly (speed 1) from one to the next.
    struct Options {
        // Tests name these fields in designated initialisers, which must keep the order of
        // declaration.
        bool exitKeyboard = false;
        bool exitMouseButton = false;
        QString fileName = "show.scr";  // stands for the program's own file
        bool allowExeMode = false;
        bool desktopStart = false;
        int effectSpeed = 1;
        std::string exitBanner = {};  // a picture file, or none
        bool mute = false;
        // A WAV file every item enters with.
        std::string enterSound{};
        // The lowest byte is red, so 0x0000ff00 is pure green.
        uint32_t backgroundColor = 0;  // 0x00BBGGRR, filled plainly
    };

    // Pictures whose contents start "GIF" are GIF items.
    std::unique_ptr<ShowWindow> StartShow(const std::vector<std::string>& pictures,
                                           const Options& options) {
        PackageContents contents;
        contents.Header.AllowExeMode = options.allowExeMode;
        contents.Header.DefaultExitMouseButton = options.exitMouseButton;
        contents.Header.DefaultSeconds = 1;
        contents.Header.DefaultStretch = 1;
        contents.Header.DefaultEffectSpeed = options.effectSpeed;
        contents.Header.DefaultExitKeyboard = options.exitKeyboard;
        contents.Header.DefaultExitESC = true;
        contents.Header.DefaultDesktopStart = options.desktopStart;
        contents.Header.DefaultMute = options.mute;
        // Both colours are the same, so the background has one colour that a single pixel can
        // confirm.
        contents.Header.BackgroundColor = contents.Header.BackgroundColor2 = options.backgroundColor;
        contents.Header.BackgroundPattern = 1;
        if (!options.enterSound.empty())
            contents.EnterSounds.push_back({{}, {options.enterSound, {}}});
        // One code only, so every change uses the same effect and its speed alone decides how long
        // it takes.
        contents.Strings.Strings[StringBlock::kDefaultEffects] = std::string(1, char(115));
        if (!options.exitBanner.empty()) {
            contents.ExitBanner = PackFile{{}, options.exitBanner};
            contents.Header.ExitBannerExt = ".png";
        }
        for (const std::string& bytes : pictures) {
            PackRecord<ItemRecord> item;
            item.File.Bytes = bytes;
            // The leading bytes decide the extension, so a damaged GIF that keeps its signature is
            // still packed as a GIF.
            item.Record.Extension = bytes.starts_with("GIF") ? ".gif" : ".png";
            // Points at the one sound stored above. All items share it, so any item that enters
            // can play it.
            if (!options.enterSound.empty()) item.Record.EnterSoundIndex = 0;
            contents.Items.push_back(std::move(item));
        }
        const QString path = dir_.filePath(options.fileName);
        WritePackage(contents, path.toStdString());
        // A program file named *.exe runs as a presentation.
        auto window = std::make_unique<ShowWindow>(
            path, ShowMode{.Presentation = options.fileName.endsWith(QLatin1String(".exe"))});
        // Start comes before the window is shown. It also creates the Session that the tests go
        // through, so nothing may ask for that earlier.
        window->Start();
        // The frame view gets the screen, and paints.
        window->showFullScreen();
        return window;
    }

    static QColor CentreOf(ShowWindow& window) {
        // Taken at the size of the view's own bitmap, so the centre is that of the picture as
        // composed. With solid pictures this one pixel identifies the item.
        QImage shown = window.MainView().Snapshot(window.MainView().Bitmap().size());
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    static void Press(ShowWindow& window, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Delivered synchronously to the window handle, so a test can check right afterwards that
        // a key did nothing.
        QCoreApplication::sendEvent(window.windowHandle(), &press);
    }

    static std::vector<QWidget*> BannerWindows() {
        std::vector<QWidget*> banners;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<ExitBannerWindow*>(widget) != nullptr && widget->isVisible())
                banners.push_back(widget);
        return banners;
    }

    // A paused four-item presentation, its first item on screen.
    std::unique_ptr<ShowWindow> StartPresentation() {
        auto window = StartShow(kFourColours, {.fileName = "talk.exe", .allowExeMode = true});
        // Paused right after the start, before the first item's one second is over, so item 0
        // stays until the test moves on.
        window->Session()->PresentationBar()->Trigger(BarAction::Pause);
        return window;
    }

    static bool Shows(ShowWindow& window, int item) {
        // LoadedItem changes when an item is taken up, not when it is fully drawn, so this can
        // succeed while its transition still runs. CentreOf tells what is on screen.
        return test::WaitUntil([&] { return window.Session()->Display()->LoadedItem() == item; }, 1000);
    }

    // Four distinct colours, so a step forward, a step back and a wrong item can all be told
    // apart.
    const std::vector<std::string> kFourColours = {
        test::SolidPng(Qt::red), test::SolidPng(Qt::green), test::SolidPng(Qt::blue),
        test::SolidPng(Qt::yellow)};
    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
};

TEST_F(ShowWindowTest, OnlyEscEndsTheShowWhenTheKeyboardDoesNot) {
    auto window = StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)}, {});
    // StartShow has already shown the window, so the first picture must be there without any
    // waiting.
    ASSERT_EQ(CentreOf(*window), QColor(Qt::red)) << "the first item is shown at once";
    Press(*window, Qt::Key_A);
    EXPECT_FALSE(window->Session()->Closed());
    Press(*window, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
}

TEST_F(ShowWindowTest, APresentationEndsOnlyByEsc) {
    auto window =
        StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)}, {.exitKeyboard = true,
                                                                         .exitMouseButton = true,
                                                                         .fileName = "talk.exe",
                                                                         .allowExeMode = true});
    ASSERT_TRUE(window->PresentationMode());
    EXPECT_TRUE(window->Session()->Data().Header.DefaultExitKeyboard) << "the package keeps its defaults";
    // A presentation overrides the package's exit options in the settings in force, while the
    // header above still has them.
    EXPECT_FALSE(window->Session()->EffectiveSettings().ExitKeyboard);
    Press(*window, Qt::Key_A);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &click);
    EXPECT_FALSE(window->Session()->Closed()) << "keyboard and button exits are off in a presentation";
    Press(*window, Qt::Key_Escape);
    EXPECT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
}

TEST_F(ShowWindowTest, AKeyDuringATransitionClosesOnlyAfterTheWorkerWithoutItsFinalPaint) {
    auto window =
        StartShow({test::SolidPng(Qt::red), test::SolidPng(Qt::green)}, {.exitKeyboard = true});
    // Item 0 stays for a second before the fade starts; speed 1 keeps the fade running long enough
    // for the key to fall inside it.
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Display()->Transition().Running(); }, 3000));
    Press(*window, Qt::Key_A);
    // The close waits for the worker's completion, which this thread runs later.
    EXPECT_FALSE(window->Session()->Closed());
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
    EXPECT_FALSE(window->Session()->Display()->Transition().Running());
    // The close cut the fade short, so the second picture must never have been completed.
    EXPECT_NE(CentreOf(*window), QColor(Qt::green)) << "the transition's final frame was painted";
}

// The show opens on a copy of the desktop, and the first item follows over it
// instead of being shown at once.
TEST_F(ShowWindowTest, DesktopStartShowsTheDesktopFirstAndThenTheFirstItem) {
    auto window = StartShow({test::SolidPng(Qt::magenta), test::SolidPng(Qt::green)},
                            {.desktopStart = true, .effectSpeed = 10});
    EXPECT_NE(CentreOf(*window), QColor(Qt::magenta));
    // Item 0 arrives over the desktop by an effect; speed 10 lets it finish within the wait.
    EXPECT_TRUE(test::WaitUntil([&] { return CentreOf(*window) == QColor(Qt::magenta); }, 5000));
}

TEST_F(ShowWindowTest, AnItemThatDoesNotDecodeIsSkippedAndTheShowGoesOn) {
    auto window = StartShow({"not a picture", test::SolidPng(Qt::blue)},
                            {.effectSpeed = 10, .backgroundColor = 0x0000ff00});
    // With nothing decoded yet, only the background can be on screen, and the package sets it to
    // green.
    EXPECT_EQ(CentreOf(*window), QColor(Qt::green)) << "the show's background, not black";
    EXPECT_TRUE(test::WaitUntil([&] { return CentreOf(*window) == QColor(Qt::blue); }, 3000));
    EXPECT_FALSE(window->Session()->Closed());
}

// ---- Presentation bar ------------------------------------------------------------

TEST_F(ShowWindowTest, NextAndBackDuringATransitionChangeTheItemAtOnce) {
    auto window = StartShow(kFourColours, {.fileName = "talk.exe", .allowExeMode = true});
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Display()->Transition().Running(); }, 3000));
    // The incoming item counts as loaded while its transition still runs, so the steps below are
    // reckoned from 1, not from 0.
    ASSERT_EQ(window->Session()->Display()->LoadedItem(), 1);
    window->Session()->PresentationBar()->Trigger(BarAction::Next);
    EXPECT_TRUE(Shows(*window, 2)) << "waited for the transition to end";
    // Back is meant to interrupt a transition as well, so the one towards item 2 must still be
    // running.
    ASSERT_TRUE(window->Session()->Display()->Transition().Running());
    // With 2 now the loaded item, back leads to 1.
    window->Session()->PresentationBar()->Trigger(BarAction::Back);
    EXPECT_TRUE(Shows(*window, 1)) << "the item before the one on screen";
    // Stepping changes the item but leaves a playing presentation playing.
    EXPECT_TRUE(window->Session()->PresentationPlaying());
}

TEST_F(ShowWindowTest, PauseEndsTheTransitionAndHoldsTheItemUntilNextOrPlay) {
    auto window = StartShow(kFourColours, {.fileName = "talk.exe", .allowExeMode = true});
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Display()->Transition().Running(); }, 3000));
    window->Session()->PresentationBar()->Trigger(BarAction::Pause);
    EXPECT_FALSE(window->Session()->PresentationPlaying());
    // At speed 1 the fade would not end this soon by itself, so the short limit shows that Pause
    // cut it off.
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Session()->Display()->Transition().Running(); }, 1000))
        << "the transition was not skipped";
    EXPECT_EQ(CentreOf(*window), QColor(Qt::green))
        << "a skipped transition ends on the new picture";
    // The condition never holds, so this just runs the event loop for the whole time and gives the
    // slide timer its chance to fire.
    test::WaitUntil([] { return false; }, 1500);  // more than the one second an item stays
    EXPECT_EQ(window->Session()->Display()->LoadedItem(), 1);

    window->Session()->PresentationBar()->Trigger(BarAction::Next);
    ASSERT_TRUE(Shows(*window, 2));
    // A step during a pause still gets its full slow transition, hence the long limit.
    ASSERT_TRUE(test::WaitUntil([&] { return !window->Session()->Display()->Transition().Running(); }, 20000));
    test::WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(window->Session()->Display()->LoadedItem(), 2) << "a step keeps the show paused";

    // Item 2 has already been up for longer than its second, and Play moves on without starting
    // that time again.
    window->Session()->PresentationBar()->Trigger(BarAction::Play);
    EXPECT_TRUE(Shows(*window, 3)) << "Play goes on at once";
}

TEST_F(ShowWindowTest, AClickOutsideTheBarShowsTheNextItemAndAMoveShowsTheBar) {
    auto window = StartPresentation();
    ControlBar& bar = *window->Session()->PresentationBar();
    // The bar has its place from the start, even though it is hidden until the mouse moves.
    EXPECT_EQ(bar.geometry(), ControlBarRect(QGuiApplication::primaryScreen()->size()));
    EXPECT_FALSE(bar.isVisible());

    const auto press = [&] {
        // Reads the cursor anew at each call, so the same lambda presses wherever the test has put
        // the pointer.
        const QPointF at = window->mapFromGlobal(QCursor::pos());
        QMouseEvent click(QEvent::MouseButtonPress, at, QCursor::pos(), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &click);
    };
    // The hidden bar still has a geometry, so its centre can be used as a target.
    QCursor::setPos(bar.mapToGlobal(bar.rect().center()));
    press();
    // Gives an unwanted change of item time to happen before the check that item 0 is still
    // loaded.
    test::WaitUntil([] { return false; }, 300);
    EXPECT_EQ(window->Session()->Display()->LoadedItem(), 0) << "a press on the bar is the bar's";
    // Ten pixels from the corner lies outside the bar, so this press belongs to the show.
    QCursor::setPos(window->mapToGlobal(QPoint(10, 10)));
    press();
    EXPECT_TRUE(Shows(*window, 1));

    const auto moveBy = [&](int dx) {
        // The cursor itself is moved before the event is sent, so the event's position and
        // QCursor::pos() agree.
        QCursor::setPos(QCursor::pos() + QPoint(dx, 0));
        QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(QCursor::pos()), QCursor::pos(),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
    };
    moveBy(30);  // from where the window showed
    EXPECT_TRUE(bar.isVisible());
    window->Session()->PresentationBar()->Trigger(BarAction::Close);
    EXPECT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
}

TEST_F(ShowWindowTest, NoBarOutsideAPresentation) {
    auto window = StartShow(kFourColours, {});
    EXPECT_EQ(window->Session()->PresentationBar(), nullptr);
    // The pointer alone could be null while a bar still existed as a child widget, so the widget
    // tree is searched too.
    EXPECT_EQ(window->findChild<ControlBar*>(), nullptr);
}

// ---- Exit banner -------------------------------------------------------------------

TEST_F(ShowWindowTest, TheExitBannerFollowsTheClosedShowCentred) {
    auto window =
        StartShow(kFourColours, {.exitBanner = test::SolidPng(Qt::cyan, QSize(200, 100))});
    // The banner belongs to the end of the show and must not appear while it runs.
    EXPECT_TRUE(BannerWindows().empty());
    Press(*window, Qt::Key_Escape);
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
    const auto banners = BannerWindows();
    ASSERT_EQ(banners.size(), 1u);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window takes the picture's size, and half of the space left over goes to each side: a
    // 200-pixel banner on a screen 800 wide starts at 300.
    EXPECT_EQ(banners[0]->geometry(),
              QRect((screen.width() - 200) / 2, (screen.height() - 100) / 2, 200, 100));
}

TEST_F(ShowWindowTest, AShowEndedDuringATransitionShowsTheBannerOnceWhenTheWorkerHandsBack) {
    auto window =
        StartShow(kFourColours, {.exitKeyboard = true, .exitBanner = test::SolidPng(Qt::cyan)});
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Display()->Transition().Running(); }, 3000));
    Press(*window, Qt::Key_A);
    // The key has asked for the close, but the transition's worker has not handed back yet, so
    // there is nothing to follow.
    EXPECT_TRUE(BannerWindows().empty()) << "shown while the worker still draws";
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
    test::WaitUntil([] { return false; }, 200);  // the completion's own request has come and gone
    // Both the close and the worker's completion could ask for a banner; together they must
    // produce one.
    EXPECT_EQ(BannerWindows().size(), 1u);
}

// The system stopping the player mid-transition: the close still waits for the
// worker, then the program ends without a banner waiting for a click.
TEST_F(ShowWindowTest, EndingTheProgramDuringATransitionEndsTheLoopWithoutTheBanner) {
    auto window = StartShow(kFourColours, {.exitBanner = test::SolidPng(Qt::cyan)});
    QWidget other;  // the end does not wait for the last window to close
    // With a second window open, Qt does not quit because the last window closed. The loop can
    // only end because EndProgram asked for it.
    other.show();
    ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Display()->Transition().Running(); }, 3000));
    // Posted to run inside exec(), because a request to quit has no effect before the loop has
    // started.
    QTimer::singleShot(0, window.get(), [&] {
        window->EndProgram();
        EXPECT_FALSE(window->Session()->Closed()) << "closed under the running worker";
    });
    // Ends a loop that would otherwise hang. Its code 1 tells this emergency exit from the
    // expected 0.
    QTimer::singleShot(5000 * test::WaitScale(), [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << "the loop did not end";
    EXPECT_TRUE(window->Session()->Closed());
    // The loop may only end after the worker has handed back.
    EXPECT_FALSE(window->Session()->Display()->Transition().Running());
    test::WaitUntil([] { return false; }, 200);  // the completion's own request has come and gone
    EXPECT_TRUE(BannerWindows().empty());
}

// Red, green and blue frames of 100 ms each, looping.
std::string RgbGif() {
    // GIF delays count hundredths of a second, so 10 means 100 ms and a full round takes 300 ms.
    return test::SolidFramesGif(QSize(4, 4), {0xFF0000, 0x00FF00, 0x0000FF}, {10, 10, 10})
        .toStdString();
}

TEST_F(ShowWindowTest, AGifAnimatesOnlyAfterItsTransitionAndStopsForTheNextItem) {
    auto window = StartShow({test::SolidPng(Qt::white), RgbGif(), test::SolidPng(Qt::white)},
                            {.effectSpeed = 3});
    const ItemDisplay& display = *window->Session()->Display();
    // Catches the GIF as the incoming item: loaded, but with its transition still running.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return display.Gif().Loaded() && display.Transition().Running(); }, 3000));
    // A running transition owns the display: no frame may be drawn under it.
    bool drewUnderTransition = false;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            // Read once per poll, so the frame check and the end condition work on the same
            // answer.
            const bool running = display.Transition().Running();
            // Keeps a single bad observation until the end. Frame 0 is the picture the transition
            // draws, so any other index means the animation had already started.
            drewUnderTransition =
                drewUnderTransition || (running && display.Gif().FrameIndex() != 0);
            return !running;
        },
        8000));
    EXPECT_FALSE(drewUnderTransition);
    // One round lasts 300 ms, so the third frame has to come up well within this second.
    ASSERT_TRUE(test::WaitUntil([&] { return display.Gif().FrameIndex() == 2; }, 1000))
        << "animates after it";
    // The frames are released when the following item takes over, about a second after the
    // transition.
    ASSERT_TRUE(test::WaitUntil([&] { return !display.Gif().Loaded(); }, 3000));
    // The next item's transition follows once that item's frame is composed.
    EXPECT_TRUE(display.Transition().Running() || display.Loading())
        << "stopped only for the next item";
}

TEST_F(ShowWindowTest, ADamagedGifIsShownStillOrSkippedAndTheShowGoesOn) {
    const std::string gif = RgbGif();
    // The first variant breaks off halfway; the second keeps 30 bytes and goes on with 40 bytes of
    // 0xFF. Both still begin with "GIF", so StartShow packs them as GIF items.
    for (const std::string& damaged :
         {gif.substr(0, gif.size() / 2), gif.substr(0, 30) + std::string(40, '\xff')}) {
        auto window = StartShow({damaged, test::SolidPng(Qt::blue)}, {.effectSpeed = 10});
        // Whatever could be read of the file, no animation may be left running on it.
        EXPECT_FALSE(window->Session()->Display()->Gif().Loaded());
        EXPECT_TRUE(test::WaitUntil([&] { return CentreOf(*window) == QColor(Qt::blue); }, 4000));
        EXPECT_FALSE(window->Session()->Closed());
    }
}

TEST_F(ShowWindowTest, APictureItemPlaysItsEnterSoundUnlessMuted) {
    // Must be set before the show opens its sound output, so that the test needs no audio device.
    qputenv("SSPLAYER_AUDIO", "null");
    const std::string sound = test::WriteWav(dir_.filePath("enter.wav").toStdString(), 5);
    // The temporary file that the show plays its sound from. Its existence serves as the sign that
    // the sound has been started.
    const QString played = QString::fromStdString(TempFilePath("SSSnd", ".wav"));
    for (bool mute : {false, true}) {
        SCOPED_TRACE(mute ? "muted" : "sound on");
        auto window =
            StartShow({RgbGif(), test::SolidPng(Qt::red)}, {.mute = mute, .enterSound = sound});
        // The sound starts once the first frame is on screen.
        EXPECT_EQ(test::WaitUntil([&] { return QFile::exists(played); }, mute ? 500 : 4000), !mute)
            << "a GIF item enters with its sound too";
        Press(*window, Qt::Key_Escape);
        ASSERT_TRUE(test::WaitUntil([&] { return window->Session()->Closed(); }, 3000));
        // The next round checks the same path, so a file left behind would make the muted show
        // look as if it played.
        EXPECT_FALSE(QFile::exists(played)) << "the sound's file goes with the show";
    }
}

}  // namespace
}  // namespace ss
