// The exit banner: its place on the screen, its close button, what a click does
// with and without a web address, at most one per run, and building it from a
// package.
#include "windows/exit_banner.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "package/package_reader.h"
#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"
#include "support/qt_test_support.h"
#include "support/zero_stream.h"

namespace ss {
namespace {

// The odd size shows the rounding: (1024 - 401) / 2 is 311 and (768 - 301) / 2 is 233, both
// rounded down. The close button starts 30 pixels left of the banner's right edge, 400 - 30 = 370,
// and being 21 wide it leaves 9 pixels free beside it.
TEST(ExitBannerGeometry, CentredByIntegerDivision) {
    EXPECT_EQ(ExitBannerRect(QSize(400, 300), QSize(1024, 768)), QRect(312, 234, 400, 300));
    EXPECT_EQ(ExitBannerRect(QSize(401, 301), QSize(1024, 768)), QRect(311, 233, 401, 301));
    EXPECT_EQ(ExitBannerCloseRect(QSize(342, 292)), QRect(312, 8, 21, 21));
    EXPECT_EQ(ExitBannerCloseRect(QSize(400, 300)), QRect(370, 8, 21, 21));
}

struct Opened {
    // The returned function keeps a pointer to this object, so the object must stay in place and
    // outlive any window that holds the opener.
    UrlOpener opener() {
        return [this](const QString& url) { urls.push_back(url); };
    }
    QStringList urls;
};

QImage Solid(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class ExitBannerWindowTest : public ::testing::Test {
protected:
    // A shown banner window and whether it has announced its close.
    ExitBannerWindow* Open(const QString& url) {
        auto* window =
            new ExitBannerWindow(Solid(QSize(400, 300), Qt::green), url, opened.opener());
        // Counts the signals instead of setting a flag, so a window that announces its close twice
        // fails the tests that expect 1.
        QObject::connect(window, &ExitBannerWindow::Closed, [this] { ++closed; });
        window->show();
        return window;
    }
    // The point (380, 18) is the middle of the button's rectangle, 370 + 10 and 8 + 10. childAt
    // returns null when no child lies there, so check the result before using it.
    QWidget* CloseButton(ExitBannerWindow* window) const { return window->childAt(380, 18); }

    Opened opened;
    int closed = 0;
};

// The point (100, 150) is on the picture, well away from the close button. Comparing the whole
// list also catches an address that is opened twice.
TEST_F(ExitBannerWindowTest, AClickOnThePictureOpensTheAddressOnceAndCloses) {
    ExitBannerWindow* window = Open(QStringLiteral("https://example.org/thanks"));
    EXPECT_EQ(window->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(opened.urls, QStringList{QStringLiteral("https://example.org/thanks")});
    EXPECT_EQ(closed, 1);
}

// The opener must not be called even with an empty string, since that too would add an entry to
// the list. The cursor shows the hand only when there is something to open.
TEST_F(ExitBannerWindowTest, AClickWithoutAnAddressOnlyCloses) {
    ExitBannerWindow* window = Open(QString());
    EXPECT_NE(window->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(closed, 1);
}

// The click is given in the button's own coordinates and lands at (380, 18) of the window. An
// address is set on purpose: a click that also reached the picture below would open it.
TEST_F(ExitBannerWindowTest, TheCloseButtonClosesWithoutOpening) {
    ExitBannerWindow* window = Open(QStringLiteral("https://example.org/"));
    QWidget* close = CloseButton(window);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->geometry(), QRect(370, 8, 21, 21));
    EXPECT_EQ(close->toolTip(), "Close");
    EXPECT_EQ(close->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_EQ(closed, 1);
}

// Without a picture the window's own painting is visible. The outline is checked at the first and
// last pixel, (0, 0) and (59, 39) of 60 by 40, and the white at a point inside it.
TEST_F(ExitBannerWindowTest, WhiteWithABlackOutlineBehindThePicture) {
    auto* window = new ExitBannerWindow(QImage(), QString(), opened.opener());
    window->resize(60, 40);
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(59, 39), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(5, 30), QColor(Qt::white));
    // This window has no parent and was neither shown nor closed, so the test deletes it itself.
    delete window;
}

class ExitBannerFromPackage : public ::testing::Test {
protected:
    // Wraps plain bytes as a PackFile and hands over to the other overload. An absent banner stays
    // absent and does not turn into an empty file.
    Package Write(const std::optional<std::string>& banner, const std::string& url) {
        return Write(banner ? std::optional(PackFile{{}, *banner}) : std::nullopt, url);
    }
    Package Write(const std::optional<PackFile>& banner, const std::string& url) {
        PackageContents contents;
        if (banner) {
            contents.ExitBanner = banner;
            // The extension is set only together with a banner, so a package without one carries
            // neither.
            contents.Header.ExitBannerExt = ".png";
        }
        contents.Strings.Strings[StringBlock::kExitBannerUrl] = url;
        // Each call writes to the same path, so a second package within one test replaces the
        // first on disk.
        const std::string path = dir_.filePath("show.scr").toStdString();
        WritePackage(contents, path);
        return ReadPackage(path, true);
    }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    Opened opened;
};

// The second request comes while the window is open and the third after it is gone. Both must
// fail, which shows that the limit belongs to the ExitBanner object and not to the window it has
// open.
TEST_F(ExitBannerFromPackage, ShowsThePictureCentredOncePerRun) {
    const Package package = Write(test::SolidPng(Qt::red, QSize(400, 300)), "https://example.org/");
    ExitBanner banner(opened.opener());
    ASSERT_TRUE(banner.Show(package, QRect(0, 0, 1024, 768)));
    ExitBannerWindow* window = banner.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(312, 234, 400, 300));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->grab().toImage().pixelColor(200, 150), QColor(Qt::red));
    EXPECT_TRUE(temp_.Files().empty()) << "no file left behind";

    EXPECT_FALSE(banner.Show(package, QRect(0, 0, 1024, 768))) << "a second request does nothing";
    window->close();
    // The window may go away only once events are processed, so the test waits up to 2000 ms for
    // the pointer to become null.
    EXPECT_TRUE(test::WaitUntil([&] { return banner.Window() == nullptr; }, 2000));
    EXPECT_FALSE(banner.Show(package, QRect(0, 0, 1024, 768))) << "nor after the window closed";
}

// Of a banner wider than the screen, the middle shows, in a window the screen's width.
TEST_F(ExitBannerFromPackage, ABannerLargerThanTheScreenShowsItsPartOnScreen) {
    // Centring cuts (1200 - 1024) / 2 = 88 columns off each side, so column 511 of the window
    // shows 599 and 513 shows 601, either side of the colour change at 600. A picture aligned to
    // the left would still be red at 513.
    QImage picture(1200, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 300; ++y)
        for (int x = 600; x < 1200; ++x) picture.setPixelColor(x, y, Qt::blue);
    ExitBanner banner(opened.opener());
    // The package is a temporary that is gone after this statement, so the window grabbed below
    // has to manage without it.
    ASSERT_TRUE(banner.Show(Write(test::Png(picture), ""), QRect(0, 0, 1024, 768)));
    ExitBannerWindow* window = banner.Window();
    EXPECT_EQ(window->geometry(), QRect(0, 234, 1024, 300));
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixelColor(511, 150), QColor(Qt::red)) << "column 599 of the picture";
    EXPECT_EQ(shown.pixelColor(513, 150), QColor(Qt::blue)) << "column 601 of the picture";
    window->close();
}

// The oversized case is refused for its size: 8 shifted left by 20 is 8388608 bytes, above the
// 7340032 named in the message.
TEST_F(ExitBannerFromPackage, NoBannerOrABrokenOneShowsNothingAndABrokenOneSaysWhy) {
    // A file of 8 MiB stored in 8 kB: more than any picture of the screen's size.
    const PackFile bomb{{}, test::ZerosStream(8), int64_t(8) << 20};
    const struct {
        const char* name;
        std::optional<PackFile> banner;
        const char* line;  // what stderr says
    } cases[] = {
        {"no banner", std::nullopt, ""},
        {"not a picture", PackFile{{}, "not a picture"}, "ssplayer: the exit banner is left out: "},
        {"larger than a screen's worth", bomb,
         "ssplayer: the exit banner is left out: a file of 8388608 bytes is more than the "
         "7340032 its kind may take\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Package package = Write(c.banner, "");
        // A fresh object for each case, so that the limit of one banner per run cannot be why a
        // later case shows nothing.
        ExitBanner banner(opened.opener());
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(banner.Show(package, QRect(0, 0, 1024, 768)));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(banner.Window(), nullptr);
        // Only the start is compared, because the second case leaves the reason after the colon
        // open. An empty expected line matches any output, so for the first case it is the count
        // of line ends below that proves the silence.
        EXPECT_TRUE(said.starts_with(c.line)) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), *c.line ? 1 : 0) << said;
        EXPECT_TRUE(temp_.Files().empty()) << "no file left behind";
    }
}

}  // namespace
}  // namespace ss
