// The parts of the published Flash file format the player reads itself: the
// signature, the three body encodings (plain, zlib, LZMA), the movie header and
// the tag stream. Every reader is bounded: lengths are checked against what is
// really there, and decompression stops at a fixed ceiling whatever the header claims.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ss {

// True for ".SWF" and ".FLA", in any case.
bool IsFlashExtension(const std::string& extension);

// Width and height in pixels: the header's Xmax and Ymax in twips divided by 20
// (truncated), the fields read unsigned.
struct SwfFrameSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const SwfFrameSize&) const = default;
};

// Larger sides than this are taken for a damaged header.
inline constexpr int MaxSwfFrameSide = 16384;
// Decompressed movies larger than this are refused.
inline constexpr uint32_t MaxSwfBodyBytes = 256u << 20;

// The frame size of the movie file at `path`; nothing when the file is missing,
// shorter than its header, not a movie, or has a zero or a huge side. Compressed
// movies are inflated only as far as the header.
std::optional<SwfFrameSize> ReadSwfFrameSize(const std::string& path);
std::optional<SwfFrameSize> ReadSwfFrameSize(std::span<const uint8_t> file);

// A movie with its body decoded: `Bytes` holds the whole file as an uncompressed
// ("FWS") movie, its length field matching its length.
struct SwfMovie {
    uint8_t Version = 0;
    uint32_t StatedLength = 0;  // the file's own length field: the uncompressed length it claims
    std::vector<uint8_t> Bytes;
    SwfFrameSize FrameSize;  // may be zero: playback does not need it
    double FrameRate = 0;    // frames per second; 0 when the header says 0
    uint16_t FrameCount = 0;
    size_t FirstTagOffset = 0;  // where the tag stream starts in `Bytes`
};

// Decodes a whole movie file; nothing when it is not a movie, its header is cut
// short, or it would inflate past MaxSwfBodyBytes. A body that ends early is kept
// as far as it goes.
std::optional<SwfMovie> DecodeSwf(std::span<const uint8_t> file);

// Tag codes the player looks at.
namespace swf_tag {
inline constexpr uint16_t End = 0;
inline constexpr uint16_t ShowFrame = 1;
inline constexpr uint16_t SetBackgroundColor = 9;
inline constexpr uint16_t DoAction = 12;
inline constexpr uint16_t FileAttributes = 69;
}  // namespace swf_tag

// One tag of a tag stream: its code and where its body lies in the stream.
struct SwfTag {
    uint16_t Code = 0;
    size_t HeaderOffset = 0;  // where the tag's record header starts
    size_t BodyOffset = 0;
    size_t BodyLength = 0;
};

// The tags of `bytes` from `offset` on, up to and including an End tag. Stops
// before a tag whose header or body would run past the end; `Complete` tells
// whether the stream ended with End.
struct SwfTagList {
    std::vector<SwfTag> Tags;
    bool Complete = false;
};
SwfTagList ReadSwfTags(std::span<const uint8_t> bytes, size_t offset);

// Appends a tag record header for `code` with a body of `length` bytes (the
// short form when it fits).
void AppendSwfTagHeader(std::vector<uint8_t>& out, uint16_t code, size_t length);

}  // namespace ss
