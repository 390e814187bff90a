// A small 32-bit BMP whose fourth bytes are alpha, as some tools write masks.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace ss::test {

// A 2 x 2 BMP of 32 bits per pixel, blue, green, red, alpha per pixel. Pixel
// (0, 0) is red with alpha 0, (1, 0) green with alpha 128; the bottom row is
// opaque blue. `compression` 0 is plain RGB, 3 bit fields.
inline QByteArray Bmp32(int32_t height, uint32_t compression = 0) {
    QByteArray bytes;
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.append(char(value >> (8 * i)));
    };
    const QByteArray top("\x00\x00\xff\x00\x00\xff\x00\x80", 8),
        bottom("\xff\x00\x00\xff\xff\x00\x00\xff", 8);
    bytes.append("BM");
    put(54 + 16, 4), put(0, 4), put(54, 4);
    put(40, 4), put(2, 4), put(uint32_t(height), 4), put(1, 2), put(32, 2), put(compression, 4);
    put(16, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    bytes += height > 0 ? bottom + top : top + bottom;
    return bytes;
}

}  // namespace ss::test
