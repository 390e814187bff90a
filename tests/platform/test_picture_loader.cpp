#include "platform/picture_loader.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace ss {
namespace {

// A 1 x 1 GIF whose only pixel is the transparent colour index.
const char kTransparentGif[] =
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";

class PictureLoaderTest : public testing::Test {
protected:
    std::string Write(const std::string& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    std::string Save(const std::string& name, const QImage& image, const char* format) {
        const QString path = dir_.filePath(QString::fromStdString(name));
        EXPECT_TRUE(image.save(path, format)) << name;
        return path.toStdString();
    }
    static QImage Sample() {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 40));
        return image;
    }

    QTemporaryDir dir_;
};

TEST_F(PictureLoaderTest, DecodesEveryAcceptedExtension) {
    struct Case {
        const char* extension;
        const char* writer;
    };
    const Case cases[] = {
        {".bmp", "bmp"},   {".DIB", "bmp"},  {".rle", "bmp"},   {".ico", "ico"},
        {".png", "png"},   {".jpg", "jpeg"}, {".JPEG", "jpeg"}, {".jpe", "jpeg"},
        {".jfif", "jpeg"}, {".tif", "tiff"}, {".Tiff", "tiff"}, {".fax", "tiff"},
    };
    for (const Case& c : cases) {
        const std::string path = Save(std::string("picture") + c.extension, Sample(), c.writer);
        const QImage image = LoadPicture(path, c.extension);
        ASSERT_EQ(image.size(), QSize(4, 3)) << c.extension;
        EXPECT_TRUE(image.format() == QImage::Format_RGB32 ||
                    image.format() == QImage::Format_ARGB32)
            << c.extension;
        EXPECT_EQ(qAlpha(image.pixel(1, 1)), 255) << c.extension;
        EXPECT_NEAR(qRed(image.pixel(1, 1)), 200, 8) << c.extension;
        EXPECT_NEAR(qGreen(image.pixel(1, 1)), 40, 8) << c.extension;
    }
}

TEST_F(PictureLoaderTest, TransparencySurvivesAsArgb) {
    const QImage gif = LoadPicture(
        Write("a.gif", QByteArray(kTransparentGif, sizeof kTransparentGif - 1)), ".gif");
    ASSERT_EQ(gif.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(gif.pixel(0, 0)), 0);

    QImage translucent(2, 1, QImage::Format_ARGB32);
    translucent.fill(0x80FF0000u);
    const QImage png = LoadPicture(Save("a.png", translucent, "png"), "png");
    ASSERT_EQ(png.format(), QImage::Format_ARGB32);
    EXPECT_EQ(png.pixel(1, 0), 0x80FF0000u);
}

TEST_F(PictureLoaderTest, UndecodableFilesFailAsDamagedPictures) {
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "png");
        return bytes;
    }();
    ASSERT_FALSE(png.isEmpty());
    struct Case {
        const char* name;
        std::string path;
        const char* extension;
    };
    const Case cases[] = {
        {"metafile", Write("a.wmf", "\xd7\xcd\xc6\x9a junk"), ".wmf"},
        {"enhanced metafile", Write("a.emf", "junk"), ".emf"},
        {"unknown extension", Save("a.xyz", Sample(), "png"), ".xyz"},
        {"no extension", Save("a", Sample(), "png"), ""},
        {"truncated", Write("t.png", png.left(png.size() / 2)), ".png"},
        {"garbage", Write("g.jpg", QByteArray(300, '\x42')), ".jpg"},
        {"empty", Write("e.bmp", QByteArray()), ".bmp"},
        {"missing", dir_.filePath("none.png").toStdString(), ".png"},
        {"other format's bytes", Write("p.jpg", png), ".jpg"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(LoadPicture(c.path, c.extension), PictureError) << c.name;
}

// An open device decodes as the file with its bytes would, and names itself in errors.
TEST_F(PictureLoaderTest, DecodesFromADeviceAsFromItsFile) {
    const struct {
        const char* extension;
        const char* writer;  // nothing: garbage bytes
    } cases[] = {{".png", "png"}, {".jpg", "jpeg"}, {".tif", "tiff"}, {".bmp", "bmp"},
                 {".jpg", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.writer ? "" : " garbage"));
        const std::string path = c.writer ? Save(std::string("d") + c.extension, Sample(), c.writer)
                                          : Write("g.jpg", QByteArray(300, '\x42'));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        if (c.writer) {
            EXPECT_EQ(LoadPicture(buffer, "in memory", c.extension), LoadPicture(path, c.extension));
        } else {
            try {
                LoadPicture(buffer, "in memory", c.extension);
                ADD_FAILURE() << "garbage decoded";
            } catch (const PictureError& error) {
                EXPECT_TRUE(std::string(error.what()).starts_with("in memory: "));
            }
        }
    }
}

}  // namespace
}  // namespace ss
