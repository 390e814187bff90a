/*
 * Decodes BMP files whose pixels are described by bit masks. The header decides first: a file of
 * another kind gives nothing, while a matching one with unusable dimensions throws. The masks then
 * become one Field per channel, and each row is located by offset and stride, split up by the
 * Fields and stored with the top row first.
 */
#include "platform/bmp_bitfields.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/picture_loader.h"

namespace ss {
namespace {

constexpr qsizetype kFileHeaderSize = 14;
constexpr uint32_t kPlainRgb = 0;        // BI_RGB
constexpr uint32_t kBitFields = 3;       // BI_BITFIELDS
constexpr uint32_t kAlphaBitFields = 6;  // BI_ALPHABITFIELDS

// Reads `size` bytes, at most 4, lowest byte first: 0x36 0x01 gives 0x0136. It checks no bounds,
// so the caller must have made sure the bytes are there.
uint32_t Le(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// One field of a pixel, scaled to 0..255.
struct Field {
    // Splits the mask into a shift and the field's largest value: 0x07E0 gives shift 5 and top 63.
    // Mask 0 gets shift 0, because its count of trailing zeros would be 32 and shifting 32 bits
    // that far is undefined.
    explicit Field(uint32_t mask) : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0) {
        top_ = mask >> shift_;
    }
    bool Present() const { return mask_ != 0; }
    uint32_t Of(uint32_t pixel) const {
        if (top_ == 0) return 0;
        const uint64_t value = (pixel & mask_) >> shift_;
        // Half of top_ is added to round to the nearest: in a 5-bit field 31 becomes 255 and 16
        // becomes (4080 + 15) / 31 = 132. The sum is done in 64 bits because a field can be up to
        // 32 bits wide.
        return uint32_t((value * 255 + top_ / 2) / top_);
    }

private:
    uint32_t mask_;
    int shift_;
    uint64_t top_ = 0;
};

}  // namespace

std::optional<QImage> DecodeBitFieldBmp(const QByteArray& bytes, const std::string& name) {
    if (bytes.size() < kFileHeaderSize + 40 || !bytes.startsWith("BM")) return std::nullopt;
    const uint32_t headerSize = Le(bytes, 14, 4);
    // Version 3 to 5 headers; OS/2's (12 and 64 bytes) have no bit fields.
    if (headerSize < 40 || headerSize == 64 || bytes.size() < kFileHeaderSize + headerSize)
        return std::nullopt;
    const auto width = static_cast<int32_t>(Le(bytes, 18, 4));
    const auto height = static_cast<int32_t>(Le(bytes, 22, 4));  // negative: top row first
    const uint32_t bits = Le(bytes, 28, 2);
    const uint32_t compression = Le(bytes, 30, 4);
    const bool fields = compression == kBitFields || compression == kAlphaBitFields;
    if (!(fields && (bits == 16 || bits == 32)) && !(compression == kPlainRgb && bits == 16))
        return std::nullopt;

    uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};  // 16-bit BI_RGB: 5-5-5
    if (fields) {
        // Right after the 40 bytes of a version 3 header, which is where the larger
        // headers keep them too; those of 56 bytes and more have room for alpha.
        const qsizetype at = kFileHeaderSize + 40;
        const int count = compression == kAlphaBitFields || headerSize >= 56 ? 4 : 3;
        if (bytes.size() < at + count * 4) return std::nullopt;
        // A mask the file does not have is 0; for alpha that makes the picture opaque.
        for (int i = 0; i < 4; ++i) masks[i] = i < count ? Le(bytes, at + i * 4, 4) : 0;
    }
    // INT32_MIN is refused as well, since its absolute value does not fit an int.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        throw PictureError(name + ": an empty picture");
    const int rows = std::abs(height);
    if (!CheckPixelBudget(QSize(width, rows)))
        throw PictureError(name + ": a picture of " + std::to_string(width) + "x" +
                           std::to_string(rows) + " pixels is too large");

    const Field red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    QImage image(width, rows, alpha.Present() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) throw PictureError(name + ": no memory for the picture");
    image.fill(0u);
    const qsizetype offset = Le(bytes, 10, 4);
    // Rows are padded to whole groups of 4 bytes: 3 pixels of 16 bits are 48 bits, and (48 + 31) /
    // 32 * 4 makes 8 bytes.
    const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
    const int bytesPerPixel = int(bits / 8);
    for (int y = 0; y < rows; ++y) {
        const qsizetype row = offset + qsizetype(height > 0 ? rows - 1 - y : y) * stride;
        // Guards the unchecked reads below. A row the file does not hold in full is skipped and
        // keeps its zeros; in a bottom-up file cut short, those are the picture's top rows.
        if (row < 0 || row + qsizetype(width) * bytesPerPixel > bytes.size()) continue;
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = Le(bytes, row + qsizetype(x) * bytesPerPixel, bytesPerPixel);
            const uint32_t a = alpha.Present() ? alpha.Of(pixel) : 0xFF;
            out[x] = a << 24 | red.Of(pixel) << 16 | green.Of(pixel) << 8 | blue.Of(pixel);
        }
    }
    return image;
}

}  // namespace ss
