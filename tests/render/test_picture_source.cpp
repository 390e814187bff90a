/*
 * Checks how PackagePictures turns chunks of a program file into pictures by way of extracted
 * temporary files. The fixture writes a small program file and fills a Package whose item and mask
 * records point into it by offset and size. The tests then ask for pictures and check both the
 * pixels and that no extracted file is left, after success as after failure.
 */
#include "render/picture_source.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>

#include "package/chunk_extract.h"
#include "platform/picture_loader.h"
#include "support/bmp32.h"
#include "support/private_temp_folder.h"

namespace ss {
namespace {

// A program file holding a plain PNG chunk at offset 16 and a damaged one after it,
// with extracted files going to a folder of the test's own.
class PackagePicturesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage picture(5, 4, QImage::Format_RGB32);
        picture.fill(0xFF00FF00u);
        ASSERT_TRUE(picture.save(&buffer, "png"));

        // Half of the PNG keeps its signature but loses the end of its data. The record below
        // gives this shortened size, so record and file agree and only the picture itself is
        // incomplete.
        const QByteArray damaged = png.left(png.size() / 2);
        package_.FilePath = dir_.filePath("saver.scr").toStdString();
        QFile file(QString::fromStdString(package_.FilePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(16, '\0') + png + damaged);
        // Closing flushes the bytes to disk before a test reads the file through its path.
        file.close();

        auto plain = [](int32_t offset, int32_t size) {
            ItemRecord item;
            item.ChunkOffset = offset;
            item.UnpackedSize = size;
            item.Extension = ".PNG";
            return item;
        };
        // With a PNG of n bytes, item 0 covers bytes 16 to 16 + n - 1 and the damaged item 1
        // starts at 16 + n.
        package_.ItemTable = {
            plain(16, static_cast<int32_t>(png.size())),
            plain(16 + static_cast<int32_t>(png.size()), static_cast<int32_t>(damaged.size()))};
        // The mask shares the chunk of item 0, and format 1 gives it the .png extension.
        MaskRecord mask;
        mask.ChunkOffset = 16;
        mask.UnpackedSize = static_cast<int32_t>(png.size());
        mask.MaskFormat = 1;
        package_.MaskTable = {mask};
    }

    static bool Exists(const std::string& prefix, const std::string& extension) {
        return std::filesystem::exists(TempFilePath(prefix, extension));
    }

    test::PrivateTempFolder temp_;
    QTemporaryDir dir_;
    Package package_;
};

TEST_F(PackagePicturesTest, ExtractsDecodesAndRemovesTheFile) {
    PackagePictures pictures(package_);
    EXPECT_EQ(pictures.ItemPicture(0, {}).size(), QSize(5, 4));
    // Decoded at the size it will be shown at.
    const auto small = [](const QSize&) { return QSize(2, 2); };
    // The callback's answer replaces the picture's own 5 x 4 size; the empty one above leaves it
    // alone.
    EXPECT_EQ(pictures.ItemPicture(0, small).size(), QSize(2, 2));
    EXPECT_EQ(pictures.MaskPicture(0).pixel(0, 0), 0xFF00FF00u);
    EXPECT_FALSE(Exists("SSIMG", ".PNG"));
    EXPECT_FALSE(Exists("SSMASK", ".png"));
}

TEST_F(PackagePicturesTest, A32BitBmpMaskKeepsItsAlpha) {
    const QByteArray bmp = test::Bmp32(2);
    QFile file(QString::fromStdString(package_.FilePath));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Taken before the write, so it is the old end of the file and thus where the new chunk
    // begins.
    const auto offset = static_cast<int32_t>(file.size());
    file.write(bmp);
    file.close();
    package_.MaskTable[0].ChunkOffset = offset;
    package_.MaskTable[0].UnpackedSize = static_cast<int32_t>(bmp.size());
    package_.MaskTable[0].MaskFormat = 0;
    const QImage mask = PackagePictures(package_).MaskPicture(0);
    // The red survives beside alpha 0, which a premultiplied format could not keep.
    EXPECT_EQ(mask.pixel(0, 0), 0x00FF0000u);  // alpha 0: hides the picture
    EXPECT_EQ(mask.pixel(0, 1), 0xFF0000FFu);
}

// The exception must not skip the removal of the extracted file.
TEST_F(PackagePicturesTest, DamagedChunkFailsAndLeavesNoFile) {
    PackagePictures pictures(package_);
    EXPECT_THROW(pictures.ItemPicture(1, {}), PictureError);
    EXPECT_FALSE(Exists("SSIMG", ".PNG"));
}

TEST(MaskExtension, ByFormat) {
    EXPECT_EQ(MaskExtension(0), ".bmp");
    EXPECT_EQ(MaskExtension(1), ".png");
    EXPECT_EQ(MaskExtension(7), ".gif");
}

}  // namespace
}  // namespace ss
