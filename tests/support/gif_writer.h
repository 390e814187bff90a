// Writes small GIF files in memory with giflib's encoder, for the GIF tests and
// the benchmark.
#pragma once

#include <gif_lib.h>

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ss::test {

// The colour table of the small test GIFs (indices R, G, B, W) and the opaque
// pixels its entries become.
inline const std::vector<uint32_t> kTestColors = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// The values are positions in kTestColors, so both must keep the same order: B is 2, and entry 2
// is 0x0000FF.
enum TestColorIndex : uint8_t { R, G, B, W };
// The table entries with a full alpha byte on top: 0xFF0000 becomes 0xFFFF0000.
inline constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                          kWhite = 0xFFFFFFFFu;

struct GifFrameContents {
    QRect area;                    // on the logical screen
    // WriteGif cuts rows out by position, so an area of 3 x 2 needs 6 entries.
    std::vector<uint8_t> indices;  // area.width() x area.height(), row by row
    int delayCs = 10;              // in hundredths of a second
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparentIndex = NO_TRANSPARENT_COLOR;
    bool controlBlock = true;  // without it the frame has no delay and no transparency
    bool interlaced = false;
};

struct GifContents {
    QSize screen;
    std::vector<uint32_t> colors;  // the global colour table, 0xRRGGBB; at most 256
    int backgroundIndex = 0;
    bool looping = true;
    std::vector<GifFrameContents> frames;
};

namespace gif_writer_detail {

// giflib's output callback. UserData is the QByteArray given to EGifOpen, and the returned count
// tells giflib that everything was written.
inline int WriteOutput(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

inline void Check(int result, const char* what) {
    if (result == GIF_ERROR) throw std::runtime_error(std::string("writing a test GIF: ") + what);
}

}  // namespace gif_writer_detail

// Writes in the order the format demands: screen and colour table, loop extension, then for each
// frame its control block, descriptor and rows. A giflib error ends it with an exception.
inline QByteArray WriteGif(const GifContents& contents) {
    using namespace gif_writer_detail;
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteOutput, &error);
    if (!gif) throw std::runtime_error("writing a test GIF: open");
    // Delays, transparency and looping need GIF89a. The version goes out with the screen
    // descriptor, so it must be set before that.
    EGifSetGifVersion(gif, true);

    // GIF colour tables hold a power of two of entries, at least 2, and giflib refuses other
    // counts. 3 colours give a table of 4, 5 give 8.
    int tableSize = 2;
    while (tableSize < static_cast<int>(contents.colors.size())) tableSize *= 2;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(tableSize, nullptr), GifFreeMapObject);
    for (int i = 0; i < tableSize; ++i) {
        // Entries beyond the given colours are black.
        const uint32_t rgb = i < static_cast<int>(contents.colors.size()) ? contents.colors[i] : 0;
        map->Colors[i] =
            GifColorType{GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
    }
    Check(EGifPutScreenDesc(gif, contents.screen.width(), contents.screen.height(), 8,
                            contents.backgroundIndex, map.get()),
          "screen");
    if (contents.looping) {
        // Sub-block 1 followed by a 16-bit repeat count, low byte first; 0 repeats for ever.
        const GifByteType repeat[] = {1, 0, 0};
        Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
        Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "loop");
        Check(EGifPutExtensionBlock(gif, 3, repeat), "loop");
        Check(EGifPutExtensionTrailer(gif), "loop");
    }
    for (const GifFrameContents& frame : contents.frames) {
        if (frame.controlBlock) {
            // A control block applies to the image that follows it, so it is written before the
            // descriptor.
            const GraphicsControlBlock control{frame.disposal, false, frame.delayCs,
                                               frame.transparentIndex};
            GifByteType bytes[4];
            const auto length = static_cast<int>(EGifGCBToExtension(&control, bytes));
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, bytes), "control block");
        }
        const QRect& a = frame.area;
        // Without a local colour table the frame's indices refer to the global one.
        Check(EGifPutImageDesc(gif, a.left(), a.top(), a.width(), a.height(), frame.interlaced,
                               nullptr),
              "frame");
        std::vector<int> rows;
        if (frame.interlaced) {
            // giflib stores lines in the order they are given, so the interlaced order is made
            // here. A height of 10 gives rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < a.height(); y += kStep[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < a.height(); ++y) rows.push_back(y);
        }
        for (int y : rows) {
            // EGifPutLine takes a writable pointer, hence the copy. Row 1 of a frame 3 wide is
            // entries 3 to 5.
            std::vector<GifPixelType> line(frame.indices.begin() + y * a.width(),
                                           frame.indices.begin() + (y + 1) * a.width());
            Check(EGifPutLine(gif, line.data(), a.width()), "line");
        }
    }
    // Closing writes the trailer, so the bytes are complete only after this call.
    Check(EGifCloseFile(gif, &error), "close");
    return out;
}

// Full frames of one colour each: frame i in colors[i] (0xRRGGBB), shown delaysCs[i].
inline QByteArray SolidFramesGif(QSize size, const std::vector<uint32_t>& colors,
                                 const std::vector<int>& delaysCs, bool looping = true) {
    GifContents contents{size, colors, 0, looping, {}};
    for (size_t i = 0; i < colors.size(); ++i) {
        // Every pixel is the frame's own number, which is also its colour's place in the table.
        // The index is one byte, so 256 frames are the limit.
        GifFrameContents frame{
            QRect(QPoint(), size),
            std::vector<uint8_t>(size_t(size.width() * size.height()), uint8_t(i))};
        // at() throws when there are fewer delays than colours.
        frame.delayCs = delaysCs.at(i);
        contents.frames.push_back(std::move(frame));
    }
    return WriteGif(contents);
}

}  // namespace ss::test
