#include "flash/swf_format.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace ss {

namespace {

enum class Encoding { Plain, Zlib, Lzma };

constexpr size_t SwfHeaderBytes = 8;  // signature, version, file length
constexpr size_t LzmaExtraBytes = 9;  // ZWS: compressed length and the 5 property bytes
constexpr size_t MaxRectBytes = 17;   // 5 + 4 × 31 bits
constexpr size_t HeaderReadLimit = 64 * 1024;
// Decompressed bodies grow by as much as they hold, within these bounds: a small
// body never costs a large buffer, a large one grows in few steps.
constexpr size_t MinDecodeStep = 4 * 1024;
constexpr size_t MaxDecodeStep = 256 * 1024;

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

// Makes room for the next piece of decoded output; returns where it starts.
size_t Grow(std::vector<uint8_t>& out, size_t limit) {
    const size_t start = out.size();
    out.resize(std::min(limit, start + std::clamp(start, MinDecodeStep, MaxDecodeStep)));
    return start;
}

std::optional<Encoding> SignatureEncoding(std::span<const uint8_t> file) {
    if (file.size() < SwfHeaderBytes || file[1] != 'W' || file[2] != 'S') return std::nullopt;
    switch (file[0]) {
        case 'F':
            return Encoding::Plain;
        case 'C':
            return Encoding::Zlib;
        case 'Z':
            return Encoding::Lzma;
        default:
            return std::nullopt;
    }
}

// Inflates a zlib stream into `out` until it ends, fails or `out` holds `limit` bytes.
void Inflate(std::span<const uint8_t> in, size_t limit, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(std::min<size_t>(in.size(), UINT32_MAX));
    while (out.size() < limit) {
        const size_t start = Grow(out, limit);
        stream.next_out = out.data() + start;
        stream.avail_out = uInt(out.size() - start);
        const int result = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
        if (result != Z_OK) break;  // end of stream, damage, or no input left
    }
    inflateEnd(&stream);
}

// Decodes a ZWS body into `out` until it ends, fails or `out` holds `limit` bytes.
// ZWS keeps the LZMA property bytes but not the size field of the classic
// ".lzma" header; the decoder gets that header rebuilt with the expected size.
// The output grows step by step as Inflate's does: a tiny file may claim any length.
void InflateLzma(std::span<const uint8_t> properties, std::span<const uint8_t> in, size_t limit,
                 std::vector<uint8_t>& out) {
    lzma_stream stream = LZMA_STREAM_INIT;
    // Bounds the decoder's memory whatever the properties say.
    constexpr uint64_t MemoryLimit = uint64_t(MaxSwfBodyBytes) + (64u << 20);
    if (lzma_alone_decoder(&stream, MemoryLimit) != LZMA_OK) return;
    const size_t bodyLimit = limit - std::min(limit, out.size());
    uint8_t header[13];
    std::copy(properties.begin(), properties.end(), header);
    // The decoder allocates the whole dictionary the properties ask for at once, but
    // it never needs more than the output: a tiny movie may ask for gigabytes. LZMA makes
    // at most about 7,000 bytes of one input byte (longest repeats at the most skewed
    // odds), so the input bounds the output too.
    constexpr uint64_t MaxLzmaExpansion = 16384;
    const uint64_t mostOutput =
        std::min<uint64_t>(bodyLimit, (in.size() + 1) * MaxLzmaExpansion);
    const uint32_t dictionary =
        std::min<uint64_t>(ReadU32(properties, 1), std::max<uint64_t>(mostOutput, MinDecodeStep));
    for (int i = 0; i < 4; ++i) header[1 + i] = uint8_t(dictionary >> (8 * i));
    for (int i = 0; i < 8; ++i) header[5 + i] = uint8_t(uint64_t(bodyLimit) >> (8 * i));
    // False once the stream ends or fails.
    const auto decode = [&](std::span<const uint8_t> part) {
        stream.next_in = part.data();
        stream.avail_in = part.size();
        // A full block may leave output pending after the last input byte.
        while ((stream.avail_in > 0 || stream.avail_out == 0) && out.size() < limit) {
            const size_t start = Grow(out, limit);
            stream.next_out = out.data() + start;
            stream.avail_out = out.size() - start;
            const lzma_ret result = lzma_code(&stream, LZMA_RUN);
            out.resize(out.size() - stream.avail_out);
            if (result != LZMA_OK) return false;
        }
        return true;
    };
    if (decode(header)) decode(in);
    lzma_end(&stream);
}

// The movie as a plain ("FWS") file: its 8-byte header, the length field still as
// the file has it, then the body decoded as far as `limit` bytes. Nothing when the
// file is not a movie or claims more than MaxSwfBodyBytes. The body is decoded in
// place, so a large movie is never held twice.
std::optional<std::vector<uint8_t>> DecodePlain(std::span<const uint8_t> file, size_t limit) {
    const auto encoding = SignatureEncoding(file);
    if (!encoding) return std::nullopt;
    const uint32_t fileLength = ReadU32(file, 4);
    if (fileLength < SwfHeaderBytes || fileLength - SwfHeaderBytes > MaxSwfBodyBytes)
        return std::nullopt;
    limit = std::min<size_t>(limit, fileLength - SwfHeaderBytes);
    std::vector<uint8_t> plain(file.begin(), file.begin() + SwfHeaderBytes);
    plain[0] = 'F';
    switch (*encoding) {
        case Encoding::Plain: {
            const auto rest = file.subspan(SwfHeaderBytes);
            plain.insert(plain.end(), rest.begin(), rest.begin() + std::min(limit, rest.size()));
            break;
        }
        case Encoding::Zlib:
            Inflate(file.subspan(SwfHeaderBytes), SwfHeaderBytes + limit, plain);
            break;
        case Encoding::Lzma:
            if (file.size() < SwfHeaderBytes + LzmaExtraBytes) return std::nullopt;
            InflateLzma(file.subspan(SwfHeaderBytes + 4, 5),
                        file.subspan(SwfHeaderBytes + LzmaExtraBytes), SwfHeaderBytes + limit,
                        plain);
            break;
    }
    return plain;
}

// The frame-size rectangle at the start of a body: its size in pixels and its
// length in bytes; nothing when the body is shorter than the rectangle.
struct Rect {
    SwfFrameSize Size;
    size_t Bytes = 0;
};

std::optional<Rect> ReadRect(std::span<const uint8_t> body) {
    if (body.empty()) return std::nullopt;
    const int bitsPerField = body[0] >> 3;
    const size_t bytes = (5 + 4 * size_t(bitsPerField) + 7) / 8;
    if (body.size() < bytes) return std::nullopt;
    size_t bit = 5;
    auto field = [&] {
        uint32_t value = 0;
        for (int i = 0; i < bitsPerField; ++i, ++bit)
            value = value << 1 | ((body[bit / 8] >> (7 - bit % 8)) & 1);
        return value;
    };
    field();  // Xmin
    const uint32_t xMax = field();
    field();  // Ymin
    const uint32_t yMax = field();
    return Rect{{int(xMax / 20), int(yMax / 20)}, bytes};
}

std::optional<SwfFrameSize> CheckedSize(SwfFrameSize size) {
    const auto sane = [](int side) { return side > 0 && side <= MaxSwfFrameSide; };
    if (!sane(size.Width) || !sane(size.Height)) return std::nullopt;
    return size;
}

}  // namespace

bool IsFlashExtension(const std::string& extension) {
    std::string upper = extension;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return upper == ".SWF" || upper == ".FLA";
}

std::optional<SwfFrameSize> ReadSwfFrameSize(std::span<const uint8_t> file) {
    const auto plain = DecodePlain(file, MaxRectBytes);
    if (!plain) return std::nullopt;
    const auto rect = ReadRect(std::span(*plain).subspan(SwfHeaderBytes));
    if (!rect) return std::nullopt;
    return CheckedSize(rect->Size);
}

std::optional<SwfFrameSize> ReadSwfFrameSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> head(HeaderReadLimit);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return ReadSwfFrameSize(head);
}

std::optional<SwfMovie> DecodeSwf(std::span<const uint8_t> file) {
    auto plain = DecodePlain(file, MaxSwfBodyBytes);
    if (!plain) return std::nullopt;
    const std::span<const uint8_t> body = std::span(*plain).subspan(SwfHeaderBytes);
    const auto rect = ReadRect(body);
    if (!rect || body.size() < rect->Bytes + 4) return std::nullopt;

    SwfMovie movie;
    movie.Version = file[3];
    movie.StatedLength = ReadU32(file, 4);
    movie.FrameSize = CheckedSize(rect->Size).value_or(SwfFrameSize{});
    const uint16_t rate = ReadU16(body, rect->Bytes);
    movie.FrameRate = (rate >> 8) + (rate & 0xff) / 256.0;
    movie.FrameCount = ReadU16(body, rect->Bytes + 2);
    movie.FirstTagOffset = SwfHeaderBytes + rect->Bytes + 4;

    const auto length = uint32_t(plain->size());
    for (int i = 0; i < 4; ++i) (*plain)[size_t(4 + i)] = uint8_t(length >> (8 * i));
    movie.Bytes = std::move(*plain);
    return movie;
}

SwfTagList ReadSwfTags(std::span<const uint8_t> bytes, size_t offset) {
    SwfTagList list;
    while (bytes.size() >= offset + 2) {
        SwfTag tag;
        tag.HeaderOffset = offset;
        const uint16_t codeAndLength = ReadU16(bytes, offset);
        tag.Code = codeAndLength >> 6;
        tag.BodyLength = codeAndLength & 0x3f;
        offset += 2;
        if (tag.BodyLength == 0x3f) {
            if (bytes.size() < offset + 4) break;
            tag.BodyLength = ReadU32(bytes, offset);
            offset += 4;
        }
        if (tag.BodyLength > bytes.size() - offset) break;
        tag.BodyOffset = offset;
        offset += tag.BodyLength;
        list.Tags.push_back(tag);
        if (tag.Code == swf_tag::End) {
            list.Complete = true;
            break;
        }
    }
    return list;
}

void AppendSwfTagHeader(std::vector<uint8_t>& out, uint16_t code, size_t length) {
    const bool shortForm = length < 0x3f;
    const uint16_t codeAndLength = uint16_t(code << 6 | (shortForm ? length : 0x3f));
    out.push_back(uint8_t(codeAndLength));
    out.push_back(uint8_t(codeAndLength >> 8));
    if (!shortForm)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
}

}  // namespace ss
