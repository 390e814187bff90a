/*
 * Turns GIF bytes into stored frames and, on request, into bitmaps of the whole logical screen.
 * The constructor parses everything at once through giflib: an extension sets state for the image
 * after it, and each image becomes a FrameData of palette indices. Frame() then replays Draw and
 * Dispose over one shared canvas, from next_ up to the frame asked for, so frames are cheapest in
 * rising order.
 */
#include "render/gif_decoder.h"

#include <gif_lib.h>

#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace ss {
namespace {

using raster::Pixel;
using raster::Row;

struct MemoryInput {
    const QByteArray& Data;
    qsizetype Offset = 0;

    bool Exhausted() const { return Offset >= Data.size(); }
};

// giflib's read callback. Near the end it hands over only what is left, and giflib takes a count
// below the requested length as a read error.
int ReadInput(GifFileType* gif, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const auto count = std::min<qsizetype>(length, input->Data.size() - input->Offset);
    std::memcpy(buffer, input->Data.constData() + input->Offset, static_cast<size_t>(count));
    input->Offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void Fail(const std::string& what) { throw GifError("GIF: " + what); }

// GifErrorString gives null for a code it does not know, and a null pointer must not reach the
// string concatenation.
[[noreturn]] void FailReading(int error, const std::string& where) {
    const char* reason = GifErrorString(error);
    Fail(where + ": " + (reason ? reason : "unknown error"));
}

// block[0] is the length of the sub-block, so testing it for 11 first keeps both comparisons
// inside the data.
bool IsLoopingExtension(const GifByteType* block) {
    return block[0] == 11 && (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
                              std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

Color ColorOf(const GifColorType& entry) {
    return static_cast<Color>(entry.Red | (entry.Green << 8) | (entry.Blue << 16));
}

// The product is taken in 64 bits so that it cannot overflow. The limits are inclusive: 16384x2048
// is exactly 32 << 20 pixels and passes, 16384x2049 fails.
void CheckSize(int width, int height, const char* what) {
    if (width > GifDecoder::kMaxSide || height > GifDecoder::kMaxSide ||
        int64_t{width} * height > GifDecoder::kMaxScreenPixels)
        Fail(std::string(what) + " of " + std::to_string(width) + "x" + std::to_string(height) +
             " is too large");
}

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

// Reads one extension: a graphics control block goes to `control` (a malformed one
// is left out, the frame then plays with defaults), the looping extension sets
// `looping`, the others are skipped.
void ReadExtension(GifFileType* gif, const std::string& where, GraphicsControlBlock& control,
                   bool& looping) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) FailReading(gif->Error, where);
    if (block && code == GRAPHICS_EXT_FUNC_CODE) {
        GraphicsControlBlock parsed;
        // Parsed into a separate block so that a failed conversion leaves `control` as it was.
        if (DGifExtensionToGCB(block[0], block + 1, &parsed) == GIF_OK) control = parsed;
    } else if (block && code == APPLICATION_EXT_FUNC_CODE && IsLoopingExtension(block)) {
        looping = true;
    }
    // The remaining sub-blocks must be consumed, or the next record type would be read from the
    // middle of this extension.
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) FailReading(gif->Error, where);
}

// Decodes the image data of the frame described by gif->Image, keeping the part
// that lies on `area` (row by row into `indices`, area.width() x area.height()).
void ReadIndices(GifFileType* gif, const std::string& where, const QRect& area,
                 std::vector<uint8_t>& indices) {
    const GifImageDesc& desc = gif->Image;
    if (desc.Width == 0 || desc.Height == 0) {  // no pixels: its data is skipped
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) FailReading(gif->Error, where);
        while (block)
            if (DGifGetCodeNext(gif, &block) == GIF_ERROR) FailReading(gif->Error, where);
        return;
    }
    std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
    // Columns of a decoded line left of the area. A frame wholly off the screen has an area of
    // height 0, so no row is copied and this goes unused.
    const int skip = area.left() - desc.Left;
    auto readRow = [&](int y) {
        // Rows outside the area are decoded too, because the LZW stream can only be read in
        // sequence.
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) FailReading(gif->Error, where);
        const int onArea = desc.Top + y - area.top();
        if (onArea >= 0 && onArea < area.height())
            std::copy_n(line.begin() + skip, area.width(),
                        indices.begin() + static_cast<ptrdiff_t>(onArea) * area.width());
    };
    if (desc.Interlace) {
        // Interlaced rows arrive in four passes: for a height of 10 they are 0 8, then 4, then 2
        // 6, then 1 3 5 7 9, which fills each row once.
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < desc.Height; y += kStep[pass]) readRow(y);
    } else {
        for (int y = 0; y < desc.Height; ++y) readRow(y);
    }
}

}  // namespace

GifDecoder GifDecoder::Open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return GifDecoder(file.readAll());
}

GifDecoder::GifDecoder(const QByteArray& data) { Read(data); }

void GifDecoder::Read(const QByteArray& data) {
    MemoryInput input{data};
    int error = 0;
    // Declared after `input`, so the handle is closed while the input it points to still exists.
    GifHandle gif(DGifOpen(&input, ReadInput, &error));
    if (!gif) FailReading(error, "header");
    if (gif->SWidth <= 0 || gif->SHeight <= 0) Fail("empty logical screen");
    CheckSize(gif->SWidth, gif->SHeight, "logical screen");
    screen_ = QSize(gif->SWidth, gif->SHeight);
    const ColorMapObject* screenMap = gif->SColorMap;
    // Without a global colour table, or with an index beyond it, the background stays opaque
    // black.
    if (screenMap && gif->SBackGroundColor < screenMap->ColorCount)
        backgroundPixel_ = raster::ColorToPixel(ColorOf(screenMap->Colors[gif->SBackGroundColor]));

    GraphicsControlBlock control = kNoControl;
    int64_t stored = 0, decoded = 0;
    for (;;) {
        const std::string where = "frame " + std::to_string(frames_.size());
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            // A file that ends right after a complete frame only lacks its trailer.
            if (input.Exhausted() && !frames_.empty()) break;
            FailReading(gif->Error, where);
        }
        if (record == TERMINATE_RECORD_TYPE) break;

        if (record == EXTENSION_RECORD_TYPE) {
            ReadExtension(gif.get(), where, control, looping_);
            continue;
        }

        // An image.
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) FailReading(gif->Error, where);
        const GifImageDesc& desc = gif->Image;
        CheckSize(desc.Width, desc.Height, where.c_str());
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : screenMap;
        const int colorCount = map ? std::min(map->ColorCount, 256) : 0;

        FrameData frame;
        frame.Area = QRect(desc.Left, desc.Top, desc.Width, desc.Height)
                         .intersected(QRect(QPoint(), screen_));
        // The palette counts even for a frame with no visible pixels, so the limit also bounds the
        // number of frames.
        stored += int64_t{frame.Area.width()} * frame.Area.height() + int64_t{256} * sizeof(Pixel);
        decoded += int64_t{desc.Width} * desc.Height;
        if (stored > kMaxStoredBytes || decoded > kMaxDecodedPixels)
            Fail(where + ": the frames together are too large");
        frame.Indices.resize(static_cast<size_t>(frame.Area.width()) * frame.Area.height());
        // Filled to 256 entries so that Draw can look up any 8-bit index without a range check.
        frame.Palette.assign(256, 0xFF000000u);
        for (int i = 0; i < colorCount; ++i)
            frame.Palette[i] = raster::ColorToPixel(ColorOf(map->Colors[i]));
        frame.Disposal = control.DisposalMode;
        // DelayTime is in hundredths of a second: 0 and 1 give 0 and 10 ms and play as 100 ms,
        // while 2 plays as 20 ms.
        const int delay = control.DelayTime * 10;
        frame.DelayMs = delay <= 10 ? kMinimumDelayMs : delay;
        if (control.TransparentColor != NO_TRANSPARENT_COLOR) {
            transparent_ = true;
            frame.TransparentIndex = control.TransparentColor;
            // An index beyond the colour table still marks pixels for Draw to skip, but it has no
            // colour, so TransparentColor stays kNoColor.
            if (control.TransparentColor < colorCount)
                frame.TransparentColor = ColorOf(map->Colors[control.TransparentColor]);
        }
        // A control block applies to one image only; without the reset the next frame would
        // inherit its delay, disposal and transparency.
        control = kNoControl;

        ReadIndices(gif.get(), where, frame.Area, frame.Indices);
        frames_.push_back(std::move(frame));
    }
    if (frames_.empty()) Fail("no frames");
}

// Leaves the canvas untouched where the transparent index stands; the default of -1 equals no
// 8-bit index, so such a frame is drawn whole. A restore-to-previous frame first saves what lies
// beneath it. There is one save slot, so Dispose must follow before another such frame is drawn.
void GifDecoder::Draw(const FrameData& frame) {
    if (frame.Disposal == DISPOSE_PREVIOUS) saved_ = canvas_.copy(frame.Area);
    const int width = frame.Area.width();
    for (int row = 0; row < frame.Area.height(); ++row) {
        Pixel* out = Row(canvas_, frame.Area.top() + row) + frame.Area.left();
        const uint8_t* in = frame.Indices.data() + static_cast<ptrdiff_t>(row) * width;
        for (int x = 0; x < width; ++x)
            if (in[x] != frame.TransparentIndex) out[x] = frame.Palette[in[x]];
    }
}

// Cleared pixels become 0, not the background colour: Frame() chooses what they show when it
// copies the canvas. Other disposal modes leave the frame in place.
void GifDecoder::Dispose(const FrameData& frame) {
    if (frame.Disposal == DISPOSE_BACKGROUND) {
        for (int row = 0; row < frame.Area.height(); ++row)
            std::fill_n(Row(canvas_, frame.Area.top() + row) + frame.Area.left(),
                        frame.Area.width(), 0u);
    } else if (frame.Disposal == DISPOSE_PREVIOUS) {
        raster::CopyScaled(canvas_, frame.Area, saved_, saved_.rect());
    }
}

// After Frame(4), next_ is 5: Frame(5) draws just one more frame, while Frame(4) or Frame(2)
// blanks the canvas and replays from frame 0. An index out of range throws std::out_of_range
// before any state changes.
QImage GifDecoder::Frame(int index) {
    const FrameData& wanted = frames_.at(index);
    if (canvas_.isNull() || index < next_) {
        canvas_ = raster::NewBitmap(screen_.width(), screen_.height());
        if (canvas_.isNull()) Fail("no memory for a logical screen");
        next_ = 0;
    }
    for (; next_ < index; ++next_) {
        Draw(frames_[next_]);
        Dispose(frames_[next_]);
    }
    Draw(wanted);
    QImage composed = raster::NewBitmap(screen_.width(), screen_.height());
    if (composed.isNull()) Fail("no memory for a frame");
    const Pixel uncovered = transparent_ ? 0u : backgroundPixel_;
    for (int y = 0; y < screen_.height(); ++y) {
        const Pixel* in = Row(std::as_const(canvas_), y);
        Pixel* out = Row(composed, y);
        // Drawn pixels are opaque, so 0 marks the uncovered ones.
        for (int x = 0; x < screen_.width(); ++x) out[x] = in[x] ? in[x] : uncovered;
    }
    // Done only after the copy: disposing earlier could erase the frame from its own picture.
    Dispose(wanted);
    next_ = index + 1;
    return composed;
}

}  // namespace ss
