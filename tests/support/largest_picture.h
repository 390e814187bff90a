// The largest picture the decoder takes, stored in a thousandth of its size: a black
// 32-bit BMP of 5792 x 5792 pixels, 127.98 MiB, just under what a picture may take.
#pragma once

#include <cstdint>
#include <string>

#include "sspack/package_writer.h"
#include "support/zero_stream.h"

namespace ss::test {

constexpr int kLargestPictureSide = 5792;

// The header of an uncompressed 32-bit BMP of that size, its pixels to follow.
inline std::string LargestBmpHeader() {
    std::string bytes = "BM";
    const auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += char(value >> (8 * i));
    };
    const uint32_t side = kLargestPictureSide, pixels = side * side * 4;
    put(54 + pixels, 4), put(0, 4), put(54, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(32, 2), put(0, 4);
    put(pixels, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    return bytes;
}

// The picture as a compressed chunk of about 130 kB.
inline PackFile LargestBmp() {
    const std::string head = LargestBmpHeader();
    const int64_t side = kLargestPictureSide;
    // A mebibyte more of zeros than the pixels take: the record's size ends the file.
    return {{}, ZerosStream(128, head), int64_t(head.size()) + side * side * 4};
}

}  // namespace ss::test
