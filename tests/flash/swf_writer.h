// Writes small Flash movies for the tests: a header with a chosen field width
// for the frame rectangle, a few tags, and the three body encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ss::test {

enum class SwfEncoding { Plain, Zlib, Lzma };

struct SwfRgb {
    uint8_t R = 0, G = 0, B = 0;
};

class SwfWriter {
public:
    // The frame rectangle (0, Xmax, 0, Ymax) in twips, each field `rectBits` wide.
    SwfWriter(uint32_t xMaxTwips, uint32_t yMaxTwips, double frameRate = 12, int rectBits = 0,
              uint8_t version = 8);

    SwfWriter& Tag(uint16_t code, const std::vector<uint8_t>& body);
    SwfWriter& Background(SwfRgb colour);
    SwfWriter& FileAttributes(uint32_t flags);
    // A DefineShape with one solid-filled rectangle of the given size in twips.
    SwfWriter& SolidRect(uint16_t id, int widthTwips, int heightTwips, SwfRgb colour);
    SwfWriter& Place(uint16_t id, uint16_t depth);
    SwfWriter& Remove(uint16_t depth);
    // A DefineSound of 16-bit mono samples at 11025 Hz, uncompressed.
    SwfWriter& Sound(uint16_t id, const std::vector<int16_t>& samples);
    SwfWriter& StartSound(uint16_t id);
    // A DefineSprite whose timeline is what `timeline` wrote, End appended.
    SwfWriter& Sprite(uint16_t id, const SwfWriter& timeline);
    SwfWriter& ShowFrame();
    SwfWriter& DoAction(const std::vector<uint8_t>& actions);  // ActionEndFlag appended
    SwfWriter& Stop();

    // The tag stream with End appended, under a header of the given encoding.
    std::vector<uint8_t> Build(SwfEncoding encoding = SwfEncoding::Plain) const;
    // Only the tag stream written so far, without End.
    const std::vector<uint8_t>& Tags() const { return tags_; }
    int Frames() const { return frames_; }

private:
    std::vector<uint8_t> Rect() const;

    uint32_t xMax_, yMax_;
    double frameRate_;
    int rectBits_;
    uint8_t version_;
    std::vector<uint8_t> tags_;
    int frames_ = 0;
};

// The header of a movie with a bare frame rectangle and nothing after it:
// signature, version, a file length of `length`, the rectangle bytes.
std::vector<uint8_t> SwfHeaderOnly(const std::vector<uint8_t>& rect, uint32_t length);

// Packs (Xmin, Xmax, Ymin, Ymax) with `bits` per field, as the header does.
std::vector<uint8_t> SwfRect(int bits, uint32_t xMin, uint32_t xMax, uint32_t yMin, uint32_t yMax);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace ss::test
