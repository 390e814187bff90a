/*
 * Writes small BMP files to a temporary folder, decodes them with LoadPicture and checks which
 * pictures WithBmpAlpha changes, given the file's path and the decoded image.
 */
#include "platform/bmp_alpha.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "platform/picture_loader.h"
#include "support/bmp32.h"

namespace ss {
namespace {

class BmpAlphaTest : public testing::Test {
protected:
    // Each call overwrites the same file, so a path returned earlier then names the new bytes.
    std::string Write(const QByteArray& bytes) {
        const QString path = dir_.filePath("mask.bmp");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path.toStdString();
    }
    QTemporaryDir dir_;
};

TEST_F(BmpAlphaTest, APlain32BitBmpKeepsItsFourthBytesAsAlpha) {
    // A negative height stores the top row first; both row orders must give the same pixels.
    for (const int32_t height : {2, -2}) {
        SCOPED_TRACE(height);
        const std::string path = Write(test::Bmp32(height));
        const QImage mask = WithBmpAlpha(path, LoadPicture(path, ".bmp"));
        ASSERT_EQ(mask.size(), QSize(2, 2));
        EXPECT_EQ(mask.pixel(0, 0), 0x00FF0000u);
        EXPECT_EQ(mask.pixel(1, 0), 0x8000FF00u);
        EXPECT_EQ(mask.pixel(0, 1), 0xFF0000FFu);
    }
}

TEST_F(BmpAlphaTest, OtherPicturesAreLeftAsDecoded) {
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(0xFF123456u);
    const std::string path = Write("not a bitmap at all");
    EXPECT_EQ(WithBmpAlpha(path, opaque), opaque);
    const std::string bitfields = Write(test::Bmp32(2, 3));
    EXPECT_EQ(WithBmpAlpha(bitfields, opaque), opaque);
    const std::string otherSize = Write(test::Bmp32(2));
    // The file is 2 x 2 but the picture 3 x 3, so the fourth bytes have no matching pixels.
    EXPECT_EQ(WithBmpAlpha(otherSize, opaque.scaled(3, 3)), opaque.scaled(3, 3));
}

}  // namespace
}  // namespace ss
