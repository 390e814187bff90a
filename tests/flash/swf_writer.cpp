/*
 * Builds Flash movies in memory, byte by byte. Each drawing, sound or action call encodes a body
 * and appends it as a tag to one growing stream, so the order of calls is the order in the movie;
 * the frame count is kept beside it. Build() then puts the frame rectangle, rate and count before
 * that stream, ends it, and wraps the result plain, zlib-packed or LZMA-packed. Fields narrower
 * than a byte go through a bit packer, whole numbers through little-endian helpers.
 */
#include "flash/swf_writer.h"

#include "flash/swf_format.h"

#include <lzma.h>
#include <zlib.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace ss::test {

namespace {

class BitWriter {
public:
    // Writes the highest bit first. A new zero byte is added only when the last one is full, so an
    // unfinished last byte is already padded with zeros: Bits(5, 17) alone gives 10001000, or
    // 0x88.
    void Bits(int count, uint32_t value) {
        for (int i = count - 1; i >= 0; --i) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= uint8_t(0x80 >> (bit_ % 8));
            ++bit_;
        }
    }
    // Two's complement cut to `count` bits: -20 in 17 bits is 0x1ffec. `count` must stay below 32
    // for the shift to be defined.
    void Signed(int count, int32_t value) { Bits(count, uint32_t(value) & ((1u << count) - 1)); }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t bit_ = 0;
};

// Low byte first, and bits above the sixteenth are dropped: 0x1234 becomes 34 12.
void PutU16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    // `size` goes in as the room available, the worst case for this input, and comes back as the
    // length really used, to which the buffer is then cut.
    uLongf size = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(size);
    if (compress(out.data(), &size, in.data(), uLong(in.size())) != Z_OK)
        throw std::runtime_error("zlib");
    out.resize(size);
    return out;
}

// The classic ".lzma" stream: 5 property bytes, an 8-byte size, the data.
std::vector<uint8_t> LzmaAlone(const std::vector<uint8_t>& in) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw std::runtime_error("lzma");
    // The one lzma_code call below must finish the whole stream, so the buffer leaves room for
    // data that does not shrink: 1000 bytes in get 2524 bytes of room.
    std::vector<uint8_t> out(in.size() + in.size() / 2 + 1024);
    stream.next_in = in.data();
    stream.avail_in = in.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END) throw std::runtime_error("lzma");
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

}  // namespace

// The width itself takes five bits, so `bits` can be at most 31. With 17 bits the rectangle takes
// 5 + 4 * 17 = 73 bits, padded to 10 bytes.
std::vector<uint8_t> SwfRect(int bits, uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax) {
    BitWriter writer;
    writer.Bits(5, uint32_t(bits));
    for (uint32_t field : {xMin, xMax, yMin, yMax}) writer.Bits(bits, field);
    return writer.Bytes();
}

// `length` is written as given and not compared with the bytes that follow.
std::vector<uint8_t> SwfHeaderOnly(const std::vector<uint8_t>& rect, uint32_t length) {
    std::vector<uint8_t> out{'F', 'W', 'S', 8};
    PutU32(out, length);
    out.insert(out.end(), rect.begin(), rect.end());
    return out;
}

// A `rectBits` of 0 means the width is worked out: for 4000 by 3000 twips, 4000 needs 12 bits, so
// each field gets 13.
SwfWriter::SwfWriter(uint32_t xMaxTwips, uint32_t yMaxTwips, double frameRate, int rectBits,
                     uint8_t version)
    : xMax_(xMaxTwips),
      yMax_(yMaxTwips),
      frameRate_(frameRate),
      // The fields are signed for the player: one bit more than the magnitude needs.
      rectBits_(rectBits ? rectBits : int(std::bit_width(std::max(xMaxTwips, yMaxTwips))) + 1),
      version_(version) {}

std::vector<uint8_t> SwfWriter::Rect() const { return SwfRect(rectBits_, 0, xMax_, 0, yMax_); }

// The other tag methods end here. The header carries the body's size, so a body has to be complete
// before it is passed in.
SwfWriter& SwfWriter::Tag(uint16_t code, const std::vector<uint8_t>& body) {
    AppendSwfTagHeader(tags_, code, body.size());
    tags_.insert(tags_.end(), body.begin(), body.end());
    return *this;
}

SwfWriter& SwfWriter::Background(SwfRgb colour) {
    return Tag(swf_tag::SetBackgroundColor, {colour.R, colour.G, colour.B});
}

SwfWriter& SwfWriter::FileAttributes(uint32_t flags) {
    std::vector<uint8_t> body;
    PutU32(body, flags);
    return Tag(swf_tag::FileAttributes, body);
}

// Sides can be at most 65535 twips, the largest positive value a signed 17-bit edge holds.
SwfWriter& SwfWriter::SolidRect(uint16_t id, int widthTwips, int heightTwips, SwfRgb colour) {
    constexpr uint16_t DefineShape = 2;
    constexpr int Bits = 17;  // the widest an edge can use (4-bit count + 2)
    std::vector<uint8_t> body;
    PutU16(body, id);
    const auto bounds = SwfRect(Bits, 0, uint32_t(widthTwips), 0, uint32_t(heightTwips));
    body.insert(body.end(), bounds.begin(), bounds.end());
    body.insert(body.end(),
                {1, 0x00, colour.R, colour.G, colour.B, 0});  // one solid fill, no lines
    BitWriter shape;
    shape.Bits(4, 1);  // fill index bits
    shape.Bits(4, 0);  // line index bits
    // Style change: move to (0, 0), fill style 0 (the left-hand side) is the fill.
    shape.Bits(6, 0b000011);
    shape.Bits(5, Bits);
    shape.Signed(Bits, 0);
    shape.Signed(Bits, 0);
    // The fill index, one bit wide as declared above. Indices count from 1, so this picks the only
    // fill in the list.
    shape.Bits(1, 1);
    // Each edge is relative to the end of the one before. The four add up to zero, which closes
    // the outline at (0, 0).
    const int edges[4][2] = {
        {widthTwips, 0}, {0, heightTwips}, {-widthTwips, 0}, {0, -heightTwips}};
    for (const auto& edge : edges) {
        shape.Bits(2, 0b11);  // edge, straight
        shape.Bits(4, Bits - 2);
        shape.Bits(1, 0);  // not general: one axis
        const bool vertical = edge[0] == 0;
        shape.Bits(1, vertical);
        shape.Signed(Bits, vertical ? edge[1] : edge[0]);
    }
    // A zero edge flag followed by five zero state flags is the end record; with one of the five
    // set it would be a style change.
    shape.Bits(6, 0);  // end of shape
    const auto records = shape.Bytes();
    body.insert(body.end(), records.begin(), records.end());
    return Tag(DefineShape, body);
}

// The tag holds depth before id, the reverse of the parameters. Without the move flag it places a
// new character, so an occupied depth needs Remove() first. No matrix is written, so the character
// keeps its own size and position.
SwfWriter& SwfWriter::Place(uint16_t id, uint16_t depth) {
    constexpr uint16_t PlaceObject2 = 26;
    constexpr uint8_t HasCharacter = 0x02;
    std::vector<uint8_t> body{HasCharacter};
    PutU16(body, depth);
    PutU16(body, id);
    return Tag(PlaceObject2, body);
}

SwfWriter& SwfWriter::Remove(uint16_t depth) {
    constexpr uint16_t RemoveObject2 = 28;
    std::vector<uint8_t> body;
    PutU16(body, depth);
    return Tag(RemoveObject2, body);
}

SwfWriter& SwfWriter::Sound(uint16_t id, const std::vector<int16_t>& samples) {
    constexpr uint16_t DefineSound = 14;
    // Uncompressed little-endian (3), 11 kHz (1), 16 bits (1), mono (0).
    constexpr uint8_t Format = 3 << 4 | 1 << 2 | 1 << 1;
    std::vector<uint8_t> body;
    PutU16(body, id);
    body.push_back(Format);
    // Counts samples, not bytes: two seconds at 11025 Hz is 22050 here, followed by 44100 bytes.
    PutU32(body, uint32_t(samples.size()));
    for (const int16_t sample : samples) PutU16(body, uint16_t(sample));
    return Tag(DefineSound, body);
}

SwfWriter& SwfWriter::StartSound(uint16_t id) {
    constexpr uint16_t StartSoundTag = 15;
    std::vector<uint8_t> body;
    PutU16(body, id);
    body.push_back(0);  // no sound options
    return Tag(StartSoundTag, body);
}

// Copies the tags and frame count `timeline` has at this moment; what is added to it later does
// not get in. Its size, frame rate and version are not used.
SwfWriter& SwfWriter::Sprite(uint16_t id, const SwfWriter& timeline) {
    constexpr uint16_t DefineSprite = 39;
    std::vector<uint8_t> body;
    PutU16(body, id);
    PutU16(body, uint16_t(timeline.Frames()));
    body.insert(body.end(), timeline.Tags().begin(), timeline.Tags().end());
    AppendSwfTagHeader(body, swf_tag::End, 0);
    return Tag(DefineSprite, body);
}

SwfWriter& SwfWriter::ShowFrame() {
    // Build() and Sprite() write this count, so frames have to be added through this method and
    // not by a bare Tag() call.
    ++frames_;
    return Tag(swf_tag::ShowFrame, {});
}

SwfWriter& SwfWriter::DoAction(const std::vector<uint8_t>& actions) {
    std::vector<uint8_t> body = actions;
    body.push_back(0);
    return Tag(swf_tag::DoAction, body);
}

// Acts on the frame that the next ShowFrame() closes: in
// ShowFrame().ShowFrame().Stop().ShowFrame() the movie halts on frame 3.
SwfWriter& SwfWriter::Stop() {
    constexpr uint8_t ActionStop = 0x07;
    return DoAction({ActionStop});
}

// Changes nothing in the writer, so one movie can be built in several encodings.
std::vector<uint8_t> SwfWriter::Build(SwfEncoding encoding) const {
    std::vector<uint8_t> body = Rect();
    // The rate is 8.8 fixed point: 12 frames a second is 3072, or 0x0c00, stored as 00 0c.
    PutU16(body, uint32_t(std::lround(frameRate_ * 256)));
    PutU16(body, uint32_t(frames_));
    body.insert(body.end(), tags_.begin(), tags_.end());
    PutU16(body, 0);  // End

    const char signature = encoding == SwfEncoding::Plain  ? 'F'
                           : encoding == SwfEncoding::Zlib ? 'C'
                                                           : 'Z';
    std::vector<uint8_t> out{uint8_t(signature), 'W', 'S', version_};
    // The length is that of the unpacked movie, these 8 bytes included, whatever the encoding;
    // only what follows them is packed.
    PutU32(out, uint32_t(8 + body.size()));
    switch (encoding) {
        case SwfEncoding::Plain:
            out.insert(out.end(), body.begin(), body.end());
            break;
        case SwfEncoding::Zlib: {
            const auto packed = Deflate(body);
            out.insert(out.end(), packed.begin(), packed.end());
            break;
        }
        case SwfEncoding::Lzma: {
            const auto alone = LzmaAlone(body);
            // The ".lzma" header is 13 bytes: 5 of properties and 8 of size. Flash wants the
            // packed length, the properties, then the data, so the size field is left out. A
            // 513-byte stream gives a length of 500, which does not count the properties.
            PutU32(out, uint32_t(alone.size() - 13));
            out.insert(out.end(), alone.begin(), alone.begin() + 5);
            out.insert(out.end(), alone.begin() + 13, alone.end());
            break;
        }
    }
    return out;
}

// Replaces a file already there; binary mode keeps the bytes from being translated as text.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace ss::test
