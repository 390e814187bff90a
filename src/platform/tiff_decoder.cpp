/*
 * Decodes the first image of a TIFF held wholly in memory. DecodeTiff reads the device into an
 * Input, which libtiff then reads through the callbacks, and checks the size before any pixel
 * memory is allocated. The pixels are decoded in stored order, given the embedded colour profile
 * and finally turned by Upright. Failures found on the way are thrown as PictureError with the
 * picture's name in front.
 */
#include "platform/tiff_decoder.h"

#include <tiffio.h>

#include <QByteArray>
#include <QColorSpace>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/picture_loader.h"

namespace ss {
namespace {

// The file in memory, read by libtiff through these callbacks.
struct Input {
    QByteArray Data;
    toff_t Offset = 0;
};

tmsize_t ReadInput(thandle_t handle, void* buffer, tmsize_t size) {
    auto* input = static_cast<Input*>(handle);
    // Offset may lie past the end after a seek, and unsigned subtraction would then wrap; min
    // makes left 0 instead. With 100 bytes, offset 90 and a request for 20, count is 10.
    const toff_t left =
        toff_t(input->Data.size()) - std::min(input->Offset, toff_t(input->Data.size()));
    const auto count = tmsize_t(std::min(toff_t(size), left));
    std::memcpy(buffer, input->Data.constData() + input->Offset, size_t(count));
    input->Offset += toff_t(count);
    return count;
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekInput(thandle_t handle, toff_t offset, int whence) {
    auto* input = static_cast<Input*>(handle);
    const toff_t base = whence == SEEK_CUR   ? input->Offset
                        : whence == SEEK_END ? toff_t(input->Data.size())
                                             : 0;
    // No range check here: ReadInput copes with an offset past the end.
    input->Offset = base + offset;
    return input->Offset;
}

// Nothing to release, since DecodeTiff owns the Input.
int CloseInput(thandle_t) { return 0; }
toff_t InputSize(thandle_t handle) { return toff_t(static_cast<Input*>(handle)->Data.size()); }
// Returning 0 says there is no mapping, so libtiff falls back on ReadInput.
int MapNothing(thandle_t, void**, toff_t*) { return 0; }
void UnmapNothing(thandle_t, void*, toff_t) {}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The picture as stored turned as the orientation tag says (2 to 8).
QImage Upright(QImage stored, uint16_t orientation) {
    switch (orientation) {
        case ORIENTATION_TOPRIGHT:
            return stored.mirrored(true, false);
        case ORIENTATION_BOTRIGHT:
            return stored.mirrored(true, true);
        case ORIENTATION_BOTLEFT:
            return stored.mirrored(false, true);
        case ORIENTATION_LEFTTOP:
            // Rotating takes (x, y) to (height - 1 - y, x), and mirroring makes that (y, x): rows
            // and columns swap, as orientation 5 asks. Orientations 5 to 8 exchange width and
            // height.
            return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
        case ORIENTATION_RIGHTTOP:
            return stored.transformed(QTransform().rotate(90));
        case ORIENTATION_RIGHTBOT:
            return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
        case ORIENTATION_LEFTBOT:
            return stored.transformed(QTransform().rotate(270));
        default:
            return stored;
    }
}

}  // namespace

QImage DecodeTiff(QIODevice& device, const std::string& name) {
    // Declared before tiff so that it is destroyed after it: TIFFClose may still call back with
    // this handle.
    Input input{device.readAll()};
    std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpen(name.c_str(), "rm", &input, ReadInput,
                                                          WriteNothing, SeekInput, CloseInput,
                                                          InputSize, MapNothing, UnmapNothing));
    if (!tiff) throw PictureError(name + ": not a TIFF picture");
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    // The limits keep both sides, and a row of 4 bytes a pixel, within an int, so the casts below
    // lose nothing.
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu / 4 || height > 0x7FFFFFFFu)
        throw PictureError(name + ": an empty picture");
    if (!CheckPixelBudget(QSize(int(width), int(height))))
        throw PictureError(name + ": a picture of " + std::to_string(width) + "x" +
                           std::to_string(height) + " pixels is too large");
    char message[1024] = "";
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba, tiff.get(), 1, message))
        throw PictureError(name + ": " + message);
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_ORIENTATION, &orientation);
    // Read as stored, turned here: libtiff itself only flips, so it would leave
    // orientations 5 to 8 on their side.
    rgba.req_orientation = orientation;
    // libtiff gives premultiplied red, green, blue, alpha bytes, rows as stored.
    QImage stored(int(width), int(height),
                  rgba.alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888);
    // From here on each way out must call TIFFRGBAImageEnd, which frees what TIFFRGBAImageBegin
    // set up.
    if (stored.isNull()) {
        TIFFRGBAImageEnd(&rgba);
        throw PictureError(name + ": no memory for the picture");
    }
    // A new QImage is uninitialised; zeroing it keeps stray memory out of pixels that libtiff
    // leaves unwritten.
    std::memset(stored.bits(), 0, size_t(stored.sizeInBytes()));
    // libtiff writes width * height packed 32-bit pixels; QImage rows of 4-byte pixels have no
    // padding, so the layouts match.
    const bool read =
        TIFFRGBAImageGet(&rgba, reinterpret_cast<uint32_t*>(stored.bits()), width, height) != 0;
    TIFFRGBAImageEnd(&rgba);
    if (!read) throw PictureError(name + ": damaged TIFF data");
    uint32_t profileSize = 0;
    void* profile = nullptr;
    // The profile memory belongs to libtiff, so it is copied while tiff is still open.
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profileSize > 0)
        stored.setColorSpace(QColorSpace::fromIccProfile(
            QByteArray(static_cast<const char*>(profile), qsizetype(profileSize))));
    return Upright(std::move(stored), orientation);
}

}  // namespace ss
