// Reads an animated GIF and composes its frames the way the format's disposal
// methods ask: every frame is a bitmap of the whole logical screen with the frame
// drawn over what the earlier frames left. Frames are composed on request, one
// logical screen at a time, so a long GIF costs its compressed-size indices only.
//
// Untrusted input: a logical screen or frame beyond the size limits, a truncated
// file or a broken LZW stream throws GifError before any frame is available.
// Frames reaching past the logical screen are clipped to it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "package/package_format.h"
#include "platform/raster.h"

namespace ss {

class GifError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GifDecoder {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr int64_t kMaxScreenPixels = int64_t{32} << 20;
    // Indices and colour tables of all frames together.
    static constexpr int64_t kMaxStoredBytes = int64_t{256} << 20;
    // Pixels of all frames together, those off the logical screen included: bounds
    // the decoding time, as LZW data can stand for thousands of pixels a byte.
    static constexpr int64_t kMaxDecodedPixels = int64_t{1} << 30;
    // What a delay of 0 or 10 ms plays as: such GIFs were made for viewers that
    // show them at this pace.
    static constexpr int kMinimumDelayMs = 100;

    // Both throw GifError.
    static GifDecoder Open(const QString& path);
    explicit GifDecoder(const QByteArray& data);

    int FrameCount() const { return static_cast<int>(frames_.size()); }
    QSize ScreenSize() const { return screen_; }
    // The file carries the looping application extension (its repeat count is not used).
    bool Looping() const { return looping_; }
    // At least one frame has a transparent colour.
    bool Transparent() const { return transparent_; }
    // The colour of the frame's transparent index, or kNoColor.
    Color TransparentColor(int index) const { return frames_.at(index).TransparentColor; }
    int DelayMs(int index) const { return frames_.at(index).DelayMs; }

    // Frame `index` composed over the earlier ones: a Format_ARGB32 bitmap of the
    // logical screen, every drawn pixel opaque. Pixels no frame has covered (or that
    // a disposal cleared) are transparent (0) in a transparent GIF, whether or not
    // this frame has a transparent colour of its own, as browsers show them; in an
    // opaque GIF they carry the screen's background colour.
    QImage Frame(int index);

private:
    struct FrameData {
        QRect Area;                          // on the logical screen, clipped
        std::vector<uint8_t> Indices;        // Area.width() x Area.height(), row by row
        std::vector<raster::Pixel> Palette;  // 256 entries, missing ones opaque black
        int TransparentIndex = -1;
        int Disposal = 0;
        int DelayMs = kMinimumDelayMs;
        Color TransparentColor = kNoColor;
    };

    void Read(const QByteArray& data);
    void Draw(const FrameData& frame);
    void Dispose(const FrameData& frame);

    QSize screen_;
    bool looping_ = false;
    bool transparent_ = false;
    raster::Pixel backgroundPixel_ = 0xFF000000u;
    std::vector<FrameData> frames_;

    // Composition state: the screen as it stands before frame next_ is drawn, with
    // alpha 0 where nothing is; `saved_` holds what a "restore to previous" frame
    // covered.
    QImage canvas_;
    QImage saved_;
    int next_ = 0;
};

}  // namespace ss
