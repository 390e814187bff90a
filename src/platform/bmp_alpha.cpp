/*
 * Reads the BMP file a second time, beside the picture already decoded from it, and puts each
 * pixel's fourth byte into that picture's alpha. Every check comes before the picture is touched,
 * so a file that does not fit returns it unchanged.
 */
#include "platform/bmp_alpha.h"

#include <QFile>
#include <cstdint>
#include <cstdlib>

#include "platform/raster.h"

namespace ss {
namespace {

constexpr qsizetype kHeadersSize = 14 + 40;  // file header, BITMAPINFOHEADER
constexpr uint32_t kPlainRgb = 0;            // BI_RGB

// Reads a little-endian number from its last byte down: 36 00 00 00 gives 54.
uint32_t Le(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

QImage WithBmpAlpha(const std::string& path, QImage decoded) {
    QFile file(QString::fromStdString(path));
    if (decoded.isNull() || !file.open(QIODevice::ReadOnly)) return decoded;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < kHeadersSize || !bytes.startsWith("BM") || Le(bytes, 28, 2) != 32 ||
        Le(bytes, 30, 4) != kPlainRgb)
        return decoded;
    const qsizetype offset = Le(bytes, 10, 4);
    const auto width = static_cast<int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<int32_t>(Le(bytes, 22, 4));  // negative: rows top-down
    const int rows = std::abs(height);
    // Keeps the loop below inside both the picture and the file's bytes. Rows of 32-bit pixels
    // need no padding, so width * 4 is the whole stride.
    if (width != decoded.width() || rows != decoded.height() ||
        offset + qsizetype{width} * 4 * rows > bytes.size())
        return decoded;
    QImage picture = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: with 3 rows, y 0 reads stored
        // row 2.
        const qsizetype row = offset + qsizetype{height > 0 ? rows - 1 - y : y} * width * 4;
        raster::Pixel* pixels = raster::Row(picture, y);
        for (int x = 0; x < width; ++x)
            pixels[x] = (pixels[x] & 0x00FFFFFFu) |
                        uint32_t{static_cast<uint8_t>(bytes[row + x * 4 + 3])} << 24;
    }
    return picture;
}

}  // namespace ss
