// The panel's web banner, the About window, the effect preview and the keys
// that close the panel.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "panel/about_window.h"
#include "panel/effect_preview.h"
#include "panel/sample_pictures.h"
#include "panel/web_banner.h"
#include "panel_fixture.h"
#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"

namespace ss {
namespace {

using test::PanelFixture;

// Checks the panel's windows through their child widgets and through callbacks that record opened
// addresses, close requests and button presses. The banner tests draw a picture in memory, write
// it into a package on disk, read the package back and pass it to the panel together with the
// decoded image. The About tests fill the window and read its labels; the effect tests ask for a
// preview and wait until the surface equals a sample picture. The key tests build a fresh panel
// for each case and activate its window before sending a key.
std::string BannerBmp() {
    QImage banner(468, 60, QImage::Format_RGB32);
    banner.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    banner.save(&buffer, "BMP");
    return bytes.toStdString();
}

// The package as read from a file that carries `banner` (none when empty).
Package WithBanner(const QTemporaryDir& dir, const std::string& banner, const std::string& url) {
    PackageContents contents;
    contents.Strings.Strings[StringBlock::kWebBannerUrl] = url;
    // An empty string leaves WebBanner unset, which is a different case from a banner whose bytes
    // cannot be decoded: the first hides the placeholder, the second keeps it visible but empty.
    if (!banner.empty()) contents.WebBanner = PackFile{{}, banner};
    const std::string path = dir.filePath("banner.scr").toStdString();
    // Writing and reading back sends the banner and its address through the real package format,
    // so the tests see what a stored package yields.
    WritePackage(contents, path);
    return ReadPackage(path, false);
}

class WebBannerTest : public ::testing::Test {
protected:
    // Declared first, so it is set up before dir_ and the panel are built and is torn down after
    // them.
    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    PanelFixture f_;
};

TEST_F(WebBannerTest, ALinkedBannerShowsWithAHandCursorAndOpensItsAddressOnClick) {
    const Package package = WithBanner(dir_, BannerBmp(), "https://example.org/banner");
    f_.Panel().SetWebBanner(package, LoadBannerImage(package));
    auto& image = f_.Child<BannerImage>("imgBanner");
    EXPECT_FALSE(f_.Child("BannerPlaceHolderPanel").isHidden());
    ASSERT_FALSE(image.pixmap().isNull());
    EXPECT_EQ(image.pixmap().size(), QSize(468, 60));
    EXPECT_EQ(image.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(f_.Panel().height(), ConfigPanel::DesignSize().height());
    // The click is delivered synchronously, so the address is already recorded when the next line
    // compares it.
    QTest::mouseClick(&image, Qt::LeftButton);
    EXPECT_EQ(f_.opened, std::vector<QString>{"https://example.org/banner"});
    EXPECT_TRUE(temp_.Files().empty()) << "the banner file is deleted";
}

TEST_F(WebBannerTest, WithoutAnAddressTheBannerIsNoLink) {
    const Package package = WithBanner(dir_, BannerBmp(), "");
    f_.Panel().SetWebBanner(package, LoadBannerImage(package));
    auto& image = f_.Child<BannerImage>("imgBanner");
    EXPECT_NE(image.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&image, Qt::LeftButton);
    EXPECT_TRUE(f_.opened.empty());
}

TEST_F(WebBannerTest, AnUnreadableBannerLeavesAnEmptyArea) {
    const Package package = WithBanner(dir_, "not a picture", "https://example.org");
    // A failed decode is reported as a null image, not an exception, and SetWebBanner has to
    // accept that null image.
    EXPECT_TRUE(LoadBannerImage(package).isNull());
    f_.Panel().SetWebBanner(package, LoadBannerImage(package));
    EXPECT_FALSE(f_.Child("BannerPlaceHolderPanel").isHidden());
    EXPECT_TRUE(f_.Child<BannerImage>("imgBanner").pixmap().isNull());
}

TEST_F(WebBannerTest, WithoutABannerThePanelIsShorterByThePlaceholder) {
    const Package package = WithBanner(dir_, "", "https://example.org");
    f_.Panel().SetWebBanner(package, LoadBannerImage(package));
    EXPECT_TRUE(f_.Child("BannerPlaceHolderPanel").isHidden());
    // The 69 is in design units and goes through DesignScale, so the expected height holds at
    // other scales too; at a factor of 1 the panel is 69 pixels shorter. The controls then move up
    // to y 0, into the space the banner would take.
    EXPECT_EQ(f_.Panel().height(), ConfigPanel::DesignSize().height() - DesignScale()(69));
    EXPECT_EQ(f_.Child("ConfigControlsPanel").y(), 0);
}

// Read by name at start, every window's icon comes in both drawn sizes.
TEST(ProgramIcon, HoldsItsPicturesOfBothSizes) {
    const QIcon icon = ProgramIcon();
    // Lists compare in order, so the 32 pixel picture has to be reported before the 64 pixel one.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
    EXPECT_FALSE(icon.pixmap(64).isNull());
}

TEST(AboutWindow, WithoutTextOrAddressKeepsItsCaptionsAndHidesTheLink) {
    AboutWindow about([](const QString&) {});
    about.Fill("", "", "");
    EXPECT_EQ(about.findChild<QLabel*>("Title")->text(), "Screen Saver");
    EXPECT_EQ(about.findChild<QLabel*>("Text")->text(), "Version 1.0");
    EXPECT_TRUE(about.findChild<QLabel*>("Link")->isHidden());
    EXPECT_FALSE(about.findChild<QLabel*>("imgIcon")->pixmap().isNull()) << "the program's icon";
}

TEST(AboutWindow, ShowsTheSaverAndOpensItsAddressAsOneArgument) {
    std::vector<QString> opened;
    AboutWindow about([&](const QString& url) { opened.push_back(url); });
    // Thirty copies of a 36-character sentence make 1080 characters, enough to overflow the scroll
    // area. The tags must come back as literal characters.
    const QString longText = QString("A long story about <b>pictures</b>. ").repeated(30);
    // The address holds an ampersand, which a shell would treat as a separator; the callback must
    // receive the whole address as a single string.
    about.Fill("My Saver", longText, "https://example.org/?a=1&b=2");
    about.show();
    auto* link = about.findChild<QLabel*>("Link");
    EXPECT_EQ(about.findChild<QLabel*>("Title")->text(), "My Saver");
    EXPECT_EQ(about.findChild<QLabel*>("Text")->text(), longText) << "plain text, not markup";
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QString>{"https://example.org/?a=1&b=2"});
    auto* box = about.findChild<QScrollArea*>("ScrollBox1");
    // Scroll bar ranges are settled by layout events still queued after show(), so these are
    // processed before the maxima are read. A maximum of 0 means there is nothing to scroll.
    QCoreApplication::processEvents();
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0) << "a long text scrolls";
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "but only vertically";
}

class EffectPreviewTest : public ::testing::Test {
protected:
    EffectPreviewTest() {
        // The preview asks this callback for the effect instead of storing a number, so a test can
        // change selected_ later and have it take effect.
        preview_.SetSelectedEffect([this] { return selected_; });
    }
    bool Shows(const QImage& picture) {
        // The effect advances over time, so the surface is polled for up to 3000 ms. Images
        // compare by their pixels, so only the finished picture counts; running out of time gives
        // false.
        return test::WaitUntil([&] { return preview_.Surface() == picture; }, 3000);
    }

    int selected_ = 115;
    EffectPreview preview_{nullptr};
};

TEST_F(EffectPreviewTest, EachRequestPlaysTheEffectOnceToTheOtherSample) {
    const QImage first = SamplePicture(0), second = SamplePicture(1);
    // Were the samples equal, the waits below would succeed without any effect having run.
    ASSERT_NE(first, second);
    EXPECT_EQ(preview_.Surface(), second) << "the second sample is shown at first";
    preview_.StartPendingPreview();
    EXPECT_FALSE(preview_.PreviewRunning()) << "nothing asked for";
    preview_.RequestPreview();
    preview_.StartPendingPreview();
    EXPECT_TRUE(Shows(first));
    // The surface now holds the first sample, so this request must lead back to the second.
    // StartPendingPreview is deliberately not called again.
    preview_.RequestPreview();
    EXPECT_TRUE(Shows(second)) << "the timer starts the next one";
}

TEST_F(EffectPreviewTest, WithoutASelectedEntryTheRequestWaits) {
    // Zero stands for no selected entry. The request made now must survive the failed start,
    // because after the selection changes only StartPendingPreview is called again.
    selected_ = 0;
    preview_.RequestPreview();
    preview_.StartPendingPreview();
    EXPECT_FALSE(preview_.PreviewRunning());
    selected_ = 116;
    preview_.StartPendingPreview();
    EXPECT_TRUE(Shows(SamplePicture(0)));
}

TEST(PanelKeys, EnterAndEscBothClose) {
    // Four widgets with three keys give twelve cases, each with its own panel and counter.
    // Key_Return is the main key and Key_Enter the one on the keypad.
    for (const char* focus : {"edSeconds", "lbEffects", "tbEffectSpeed", "cbMute"})
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            PanelFixture f;
            f.Fill();
            int closes = 0;
            QObject::connect(&f.Panel(), &ConfigPanel::CloseRequested, [&] { ++closes; });
            QWidget* window = f.Panel().window();
            window->show();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            // The key is sent straight to the named widget, so no setFocus is needed. Exactly one
            // close is expected: a key handled by both the widget and the panel would count twice.
            QTest::keyClick(&f.Child(focus), static_cast<Qt::Key>(key));
            EXPECT_EQ(closes, 1) << focus << " " << key;
        }
}

TEST(PanelKeys, EnterPressesTheFocusedButtonInsteadOfClose) {
    for (const char* focus : {"btnAbout", "btnWebsite"}) {
        PanelFixture f;
        // The address is put into the package before Fill, so the panel is filled with a website
        // for btnWebsite to open.
        f.package.Strings.Strings[StringBlock::kWebsiteUrl] = "example.org";
        f.Fill();
        int closes = 0, presses = 0;
        QObject::connect(&f.Panel(), &ConfigPanel::CloseRequested, [&] { ++closes; });
        auto& button = f.Child<QPushButton>(focus);
        QObject::connect(&button, &QPushButton::clicked, [&] { ++presses; });
        QWidget* window = f.Panel().window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Return);
        // Both counters matter: the press shows that Enter reached the button, and zero closes
        // shows that the panel did not act on the same key.
        EXPECT_EQ(presses, 1) << focus;
        EXPECT_EQ(closes, 0) << focus;
    }
}

}  // namespace
}  // namespace ss
