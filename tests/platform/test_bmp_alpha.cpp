#include "platform/bmp_alpha.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/picture_loader.h"

namespace ss {
namespace {

// A 2 x 2 BMP of 32 bits per pixel, blue, green, red, alpha per pixel. Pixel
// (0, 0) is red with alpha 0, (1, 0) green with alpha 128; the bottom row is
// opaque blue. `compression` 0 is plain RGB, 3 bit fields.
QByteArray Bmp32(int32_t height, uint32_t compression = 0) {
    QByteArray bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.append(char(value >> (8 * i)));
    };
    const QByteArray top("\x00\x00\xff\x00\x00\xff\x00\x80", 8), bottom("\xff\x00\x00\xff\xff\x00\x00\xff", 8);
    bytes.append("BM");
    put(54 + 16, 4), put(0, 4), put(54, 4);
    put(40, 4), put(2, 4), put(uint32_t(height), 4), put(1, 2), put(32, 2), put(compression, 4);
    put(16, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    bytes += height > 0 ? bottom + top : top + bottom;
    return bytes;
}

class BmpAlphaTest : public testing::Test {
protected:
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
    for (const int32_t height : {2, -2}) {
        SCOPED_TRACE(height);
        const std::string path = Write(Bmp32(height));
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
    const std::string bitfields = Write(Bmp32(2, 3));
    EXPECT_EQ(WithBmpAlpha(bitfields, opaque), opaque);
    const std::string otherSize = Write(Bmp32(2));
    EXPECT_EQ(WithBmpAlpha(otherSize, opaque.scaled(3, 3)), opaque.scaled(3, 3));
}

}  // namespace
}  // namespace ss
