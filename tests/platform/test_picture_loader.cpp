#include "platform/picture_loader.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdlib>
#include <stop_token>
#include <string>

#include "support/allocation_limit.h"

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

// The headers of a width x height BMP of `bits` (24 or 32) per pixel, a negative
// height for one stored top row first; with `alphaField`, a version 4 header whose
// bit fields give the fourth byte as alpha.
QByteArray BmpHeaders(int width, int height, int bits, bool alphaField) {
    const int header = alphaField ? 108 : 40;
    const uint32_t pixelBytes = uint32_t((width * bits + 31) / 32 * 4) * uint32_t(std::abs(height));
    QByteArray bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.append(char(value >> (8 * i)));
    };
    bytes.append("BM");
    put(14 + header + pixelBytes, 4), put(0, 4), put(14 + header, 4);
    put(header, 4), put(width, 4), put(height, 4), put(1, 2), put(bits, 2);
    put(alphaField ? 3 : 0, 4), put(pixelBytes, 4), put(2835, 4), put(2835, 4);
    put(0, 4), put(0, 4);
    if (alphaField) {
        put(0x00FF0000, 4), put(0x0000FF00, 4), put(0x000000FF, 4), put(0xFF000000, 4);
        bytes.append(QByteArray(header - 56, '\0'));
    }
    return bytes;
}

// Such a BMP, every pixel opaque red.
QByteArray RedBmp(int width, int height, int bits, bool alphaField) {
    QByteArray bytes = BmpHeaders(width, height, bits, alphaField);
    QByteArray row((width * bits + 31) / 32 * 4, '\0');
    for (int x = 0; x < width; ++x) {
        row[x * bits / 8 + 2] = char(0xFF);
        if (bits == 32) row[x * 4 + 3] = char(0xFF);
    }
    for (int y = 0; y < height; ++y) bytes += row;
    return bytes;
}

// A BMP that ends early shows the rows it has; the rows it never reached are cleared,
// not whatever the decoder's memory held before.
TEST_F(PictureLoaderTest, RowsATruncatedBmpNeverReachedAreCleared) {
    const struct {
        int bits;
        bool alphaField;
        QRgb unread;
    } cases[] = {{24, false, qRgb(0, 0, 0)}, {32, false, qRgb(0, 0, 0)}, {32, true, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.alphaField ? " bits, alpha field" : " bits"));
        const QByteArray whole = RedBmp(64, 64, c.bits, c.alphaField);
        // Rows are stored bottom first: half the file holds the lower half of the picture.
        const std::string path = Write("short.bmp", whole.left(whole.size() - whole.size() / 2));
        // Memory freed just before, as a long show leaves it, holds a colour of its own.
        for (int i = 0; i < 8; ++i) QByteArray dirt(64 * 64 * 4 + 256, '\x7f');
        const QImage image = LoadPicture(path, ".bmp");
        ASSERT_EQ(image.size(), QSize(64, 64));
        EXPECT_EQ(image.pixel(10, 60), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(10, 3), c.unread);
    }
}

// A header claiming more pixels than may be allocated is refused before any pixel
// memory is taken, whichever way its rows are stored.
TEST_F(PictureLoaderTest, APictureClaimingTooManyPixelsIsRefusedUnread) {
    for (const int height : {8000, -8000}) {
        SCOPED_TRACE(height);
        const std::string path = Write("huge.bmp", BmpHeaders(8000, height, 24, false) + "tail");
        try {
            LoadPicture(path, ".bmp");
            ADD_FAILURE() << "decoded";
        } catch (const PictureError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with("8000x8000 pixels is too large"))
                << error.what();
        }
    }
}

// A picture too large to hold at its own size is decoded at the size it will be shown
// at, without ever holding it whole: refused at its natural size, it decodes within
// the same limit when shown smaller.
TEST_F(PictureLoaderTest, LargePicturesDecodeAtTheSizeTheyAreShown) {
    // 2000 x 1000 pixels take 8 MB at 32 bits; the limit allows 4.
    QImage left(2000, 1000, QImage::Format_RGB32);
    left.fill(qRgb(200, 30, 30));
    for (int y = 0; y < 1000; ++y)
        for (int x = 1000; x < 2000; ++x) left.setPixel(x, y, qRgb(30, 30, 200));
    const struct {
        const char* name;
        std::string path;
        int tolerance;
    } cases[] = {
        {"8-bit PNG", Save("large.png", left, "png"), 0},
        {"16-bit PNG", Save("large16.png", left.convertToFormat(QImage::Format_RGBX64), "png"), 0},
        {"JPEG", Save("large.jpg", left, "jpeg"), 12},
    };
    const test::AllocationLimit limit(4);
    const ShownSize quarter = [](const QSize& natural) { return natural / 4; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string extension = c.path.substr(c.path.rfind('.'));
        try {
            LoadPicture(c.path, extension);
            ADD_FAILURE() << "decoded at its natural size";
        } catch (const PictureError& error) {
            EXPECT_TRUE(std::string(error.what()).ends_with("2000x1000 pixels is too large"))
                << error.what();
        }
        const QImage shown = LoadPicture(c.path, extension, quarter);
        ASSERT_EQ(shown.size(), QSize(500, 250));
        for (const auto& [x, colour] :
             {std::pair{10, qRgb(200, 30, 30)}, {490, qRgb(30, 30, 200)}}) {
            const QRgb pixel = shown.pixel(x, 100);
            EXPECT_NEAR(qRed(pixel), qRed(colour), c.tolerance) << x;
            EXPECT_NEAR(qBlue(pixel), qBlue(colour), c.tolerance) << x;
        }
    }
}

// A PNG decoded smaller gives each pixel the average of those it covers, weighted by
// their opacity: the colour of a transparent pixel never bleeds into its neighbours.
TEST_F(PictureLoaderTest, APngDecodedSmallerAveragesByOpacity) {
    QImage picture(4, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y) {
        picture.setPixel(0, y, qRgba(0, 0, 0, 255));
        picture.setPixel(1, y, qRgba(255, 255, 255, 255));
        picture.setPixel(2, y, qRgba(255, 0, 0, 255));
        picture.setPixel(3, y, qRgba(0, 255, 0, 0));
    }
    const QImage half = LoadPicture(Save("mix.png", picture, "png"), ".png",
                                    [](const QSize&) { return QSize(2, 1); });
    ASSERT_EQ(half.size(), QSize(2, 1));
    EXPECT_EQ(half.pixel(0, 0), qRgba(128, 128, 128, 255));
    EXPECT_EQ(half.pixel(1, 0), qRgba(255, 0, 0, 128));
}

// An open device decodes as the file with its bytes would, and names itself in errors.
TEST_F(PictureLoaderTest, DecodesFromADeviceAsFromItsFile) {
    const struct {
        const char* extension;
        const char* writer;  // nothing: garbage bytes
    } cases[] = {
        {".png", "png"}, {".jpg", "jpeg"}, {".tif", "tiff"}, {".bmp", "bmp"}, {".jpg", nullptr}};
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
            EXPECT_EQ(LoadPicture(buffer, "in memory", c.extension),
                      LoadPicture(path, c.extension));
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

// The show calls a picture's decoding off when it moves on: once the stop is
// requested, before the file is read or once its header has told its size, the
// decoder gives up instead of reading the pixels.
TEST_F(PictureLoaderTest, AStopRequestedEndsTheDecoding) {
    const struct {
        const char* extension;
        const char* writer;
        bool afterHeader;  // asked once the size is known, else before anything is read
    } cases[] = {{".bmp", "bmp", false}, {".png", "png", false}, {".jpg", "jpeg", false},
                 {".tif", "tiff", false}, {".png", "png", true},  {".jpg", "jpeg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.afterHeader ? " after its header" : ""));
        // Larger than the blocks a decoder reads its header with.
        QImage picture(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x, y, x ^ y));
        const std::string path = Save(std::string("s") + c.extension, picture, c.writer);
        std::stop_source stop;
        EXPECT_EQ(LoadPicture(path, c.extension, {}, stop.get_token()), LoadPicture(path, c.extension))
            << "a stop never requested changes nothing";
        if (!c.afterHeader) stop.request_stop();
        const ShownSize stopHere = [&](const QSize& natural) {
            stop.request_stop();
            return Shown(natural);
        };
        EXPECT_THROW(LoadPicture(path, c.extension, stopHere, stop.get_token()), PictureError);
    }
}

}  // namespace
}  // namespace ss
