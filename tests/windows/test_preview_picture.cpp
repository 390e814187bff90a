// The small live preview: the package's preview picture stretched over the
// preview window, black without one, and never more than a line on stderr.
#include "windows/preview_picture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTemporaryDir>
#include <algorithm>

#include "sspack/package_writer.h"
#include "support/private_temp_folder.h"

namespace ss {
namespace {

// Encodes in memory, so no picture file is written to disk. The bytes may contain zeros, and
// toStdString keeps them because it copies by length.
std::string Bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

class PreviewPictureTest : public ::testing::Test {
protected:
    // The name lets one test keep several packages side by side; with the default a second call
    // would replace the first file.
    std::string Write(const std::optional<std::string>& preview, const QString& name = "show.scr") {
        PackageContents contents;
        if (preview) contents.Preview = PackFile{{}, *preview};
        const std::string path = dir_.filePath(name).toStdString();
        WritePackage(contents, path);
        return path;
    }
    bool TempFolderEmpty() const { return temp_.Files().empty(); }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
};

// The picture is stretched four times each way, 38 to 152 and 28 to 112, which moves the colour
// change from column 19 to 76. The samples at 70 and 82 keep six pixels away from it, so blending
// at the edge cannot disturb them.
TEST_F(PreviewPictureTest, StretchesThePreviewOverTheWindow) {
    // Left half blue, right half yellow, at a quarter of the window's size.
    QImage picture(38, 28, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 28; ++y)
        for (int x = 19; x < 38; ++x) picture.setPixelColor(x, y, Qt::yellow);
    const QImage shown = LoadPreviewImage(Write(Bmp(picture)), QSize(152, 112));
    ASSERT_EQ(shown.size(), QSize(152, 112));
    EXPECT_EQ(shown.pixelColor(10, 56), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(70, 100), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(82, 10), QColor(Qt::yellow));
    EXPECT_EQ(shown.pixelColor(151, 111), QColor(Qt::yellow));
    EXPECT_TRUE(TempFolderEmpty()) << "the extracted file is deleted at once";
}

TEST_F(PreviewPictureTest, BlackWithoutAPreviewABrokenOneOrAPackage) {
    const QString notAPackage = dir_.filePath("plain.scr");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement, leaving it empty.
    QFile(notAPackage).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        std::string path;
        int stderrLines;
    };
    // Only a preview that is present but unreadable earns a line on stderr. The packages are
    // written while this table is built, before any capture starts, so nothing printed by the
    // writer is counted.
    const Case cases[] = {
        {"NoPreview", Write(std::nullopt, "none.scr"), 0},
        {"BrokenPreview", Write(std::string("BM not really a bitmap"), "broken.scr"), 1},
        {"NotAPackage", notAPackage.toStdString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const QImage shown = LoadPreviewImage(c.path, QSize(152, 112));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.stderrLines) << err;
        // A failed load must still give a picture of the full size. The assertion stops the test
        // before the corner pixels are read from a smaller or null image.
        ASSERT_EQ(shown.size(), QSize(152, 112));
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
        EXPECT_EQ(shown.pixelColor(151, 111), QColor(Qt::black));
    }
    // Checked after all cases, so it also covers the broken preview, where loading fails partway.
    EXPECT_TRUE(TempFolderEmpty());
}

}  // namespace
}  // namespace ss
