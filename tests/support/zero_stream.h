// zlib streams of nothing but zeros, for chunks that inflate to far more than they
// store: a legitimately huge file, or a decompression bomb.
#pragma once

#include <zlib.h>

#include <string>
#include <string_view>

namespace ss::test {

// What deflating `bytes` with that flush adds to the stream.
inline std::string Deflated(z_stream& stream, std::string_view bytes, int flush) {
    std::string out;
    char buffer[1 << 16];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
    return out;
}

// What deflating a mebibyte of zeros (none with `empty`) with that flush adds to the stream.
inline std::string DeflatedZeros(z_stream& stream, int flush, bool empty = false) {
    static const std::string zeros(1 << 20, '\0');
    return Deflated(stream, empty ? std::string_view() : zeros, flush);
}

// A zlib stream of `head` and then `mebibytes` MiB of zeros in about a thousandth of
// that, made in a moment: one flushed mebibyte's worth of deflate repeated (its back
// references meet zeros wherever they land).
inline std::string ZerosStream(int mebibytes, std::string_view head = {}) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string out = Deflated(stream, head, Z_NO_FLUSH);
    out += DeflatedZeros(stream, Z_SYNC_FLUSH);
    const std::string again = DeflatedZeros(stream, Z_SYNC_FLUSH);
    for (int mebibyte = 2; mebibyte <= mebibytes; ++mebibyte) out += again;
    out += DeflatedZeros(stream, Z_FINISH, true);
    deflateEnd(&stream);
    return out;
}

}  // namespace ss::test
