#include "platform/png_decoder.h"

#include <png.h>

#include <QByteArray>
#include <QColorSpace>
#include <QPointF>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ss {
namespace {

constexpr size_t kMessageSize = 200;

// Everything a decode holds lives here, outside the frame that libpng's errors jump
// back to: no object with a destructor is skipped by the jump.
struct PngState {
    explicit PngState(QIODevice& input) : Device(input) {}
    ~PngState() { png_destroy_read_struct(&Png, &Info, nullptr); }
    PngState(const PngState&) = delete;
    PngState& operator=(const PngState&) = delete;

    QIODevice& Device;
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    char Message[kMessageSize] = "";
    QImage Image;
    QSize Natural;
    QSize Target;
    QRect Part;  // of a picture decoded at its natural size, what is shown
    QByteArray IccProfile;
    QColorSpace ColorSpace;
    std::vector<png_bytep> Rows;
    std::vector<uint8_t> Row;
    std::vector<uint64_t> Sums;  // per target column: premultiplied blue, green, red, alpha
};

void ReadData(png_structp png, png_bytep data, size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (state->Device.read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends early");
}

void Fail(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->Message, kMessageSize, "%s", message);
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp) {}

// The colour space the file names: an ICC profile first, then the sRGB chunk, then
// gamma with or without chromaticities; none for a file that says nothing.
void ReadColorSpace(PngState& s) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(s.Png, s.Info, &name, &compression, &profile, &length) && length > 0) {
        s.IccProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
        return;
    }
    int intent = 0;
    if (png_get_sRGB(s.Png, s.Info, &intent)) {
        s.ColorSpace = QColorSpace(QColorSpace::SRgb);
        return;
    }
    double gamma = 0;
    if (!png_get_gAMA(s.Png, s.Info, &gamma) || gamma <= 0) return;
    double wx, wy, rx, ry, gx, gy, bx, by;
    if (png_get_cHRM(s.Png, s.Info, &wx, &wy, &rx, &ry, &gx, &gy, &bx, &by)) {
        s.ColorSpace =
            QColorSpace(QPointF(wx, wy), QPointF(rx, ry), QPointF(gx, gy), QPointF(bx, by),
                        QColorSpace::TransferFunction::Gamma, float(1 / gamma));
    } else {
        s.ColorSpace = QColorSpace(QColorSpace::Primaries::SRgb, float(1 / gamma));
    }
}

// Output rows of 4 bytes a pixel, in the byte order of Format_ARGB32 / RGB32.
void SetTransforms(PngState& s, bool alpha) {
    png_set_expand(s.Png);    // palette and low depths to 8 bits, tRNS to alpha
    png_set_scale_16(s.Png);  // rounded, as 16 to 8 bits should be
    png_set_gray_to_rgb(s.Png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(s.Png);
        if (!alpha) png_set_filler(s.Png, 0xFF, PNG_FILLER_AFTER);
    } else {
        if (alpha)
            png_set_swap_alpha(s.Png);
        else
            png_set_filler(s.Png, 0xFF, PNG_FILLER_BEFORE);
    }
}

// Adds source row `in` to the column sums of the target row it falls in.
void Accumulate(PngState& s, const uint8_t* in) {
    const int width = s.Natural.width(), targetWidth = s.Target.width();
    for (int x = 0; x < width; ++x) {
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(in)[x];
        const uint64_t a = pixel >> 24;
        uint64_t* sum = &s.Sums[size_t(int64_t(x) * targetWidth / width) * 4];
        sum[0] += (pixel & 0xFF) * a;
        sum[1] += (pixel >> 8 & 0xFF) * a;
        sum[2] += (pixel >> 16 & 0xFF) * a;
        sum[3] += a;
    }
}

// Writes the averages of the sums as target row `y`, `sourceRows` rows high.
void EmitRow(PngState& s, int y, int sourceRows) {
    const int width = s.Natural.width(), targetWidth = s.Target.width();
    auto* out = reinterpret_cast<uint32_t*>(s.Image.scanLine(y));
    for (int x = 0; x < targetWidth; ++x) {
        // Source columns x0 up to x1 fall into target column x.
        const int64_t x0 = (int64_t(x) * width + targetWidth - 1) / targetWidth;
        const int64_t x1 = (int64_t(x + 1) * width + targetWidth - 1) / targetWidth;
        const uint64_t count = uint64_t(x1 - x0) * uint64_t(sourceRows);
        uint64_t* sum = &s.Sums[size_t(x) * 4];
        uint32_t pixel = 0;
        if (sum[3] > 0) {
            auto channel = [&](int i) { return uint32_t((sum[i] + sum[3] / 2) / sum[3]); };
            const uint32_t alpha = uint32_t((sum[3] + count / 2) / count);
            pixel = alpha << 24 | channel(2) << 16 | channel(1) << 8 | channel(0);
        }
        out[x] = pixel;
        sum[0] = sum[1] = sum[2] = sum[3] = 0;
    }
}

void ReadScaled(PngState& s) {
    const int height = s.Natural.height(), targetHeight = s.Target.height();
    s.Row.resize(size_t(s.Natural.width()) * 4);
    s.Sums.assign(size_t(s.Target.width()) * 4, 0);
    int y = 0;
    for (int ty = 0; ty < targetHeight; ++ty) {
        const int end = int((int64_t(ty + 1) * height + targetHeight - 1) / targetHeight);
        const int first = y;
        for (; y < end; ++y) {
            png_read_row(s.Png, s.Row.data(), nullptr);
            Accumulate(s, s.Row.data());
        }
        EmitRow(s, ty, y - first);
    }
}

// Only the rows and columns of s.Part are kept; the rows after it are not read.
void ReadPart(PngState& s) {
    s.Row.resize(size_t(s.Natural.width()) * 4);
    const size_t skipped = size_t(s.Part.left()) * 4, kept = size_t(s.Part.width()) * 4;
    for (int y = 0; y <= s.Part.bottom(); ++y) {
        png_read_row(s.Png, s.Row.data(), nullptr);
        if (y >= s.Part.top())
            std::memcpy(s.Image.scanLine(y - s.Part.top()), s.Row.data() + skipped, kept);
    }
}

// Returns false with s.Message set when libpng reports an error.
bool Decode(PngState& s, const ShownSize& shown) {
    if (setjmp(png_jmpbuf(s.Png))) return false;
    png_set_read_fn(s.Png, &s, ReadData);
    png_read_info(s.Png, s.Info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(s.Png, s.Info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    s.Natural = QSize(int(width), int(height));
    const Decoding decoding = DecodingOf(s.Natural, shown);
    s.Target = decoding.Size;
    s.Part = decoding.Part;
    const bool alpha =
        (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(s.Png, s.Info, PNG_INFO_tRNS);
    const bool scaled = s.Target != s.Natural;
    const bool whole = (!scaled && !decoding.Cut()) || interlace != PNG_INTERLACE_NONE;
    if (!CheckPixelBudget(whole ? s.Natural : s.Part.size())) {
        std::snprintf(s.Message, kMessageSize, "a picture of %ux%u pixels is too large", width,
                      height);
        return false;
    }
    ReadColorSpace(s);
    SetTransforms(s, alpha);
    const int passes = png_set_interlace_handling(s.Png);
    png_read_update_info(s.Png, s.Info);
    if (png_get_rowbytes(s.Png, s.Info) != size_t(width) * 4) png_error(s.Png, "unexpected layout");

    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (!whole) {
        s.Image = QImage(s.Part.size(), QImage::Format_ARGB32);
        if (s.Image.isNull()) png_error(s.Png, "no memory for the picture");
        s.Image.fill(0u);
        if (scaled)
            ReadScaled(s);
        else
            ReadPart(s);
        if (!alpha) s.Image.reinterpretAsFormat(QImage::Format_RGB32);
        return true;
    }
    // Cleared first: libpng writes every row, but a short file stops it midway.
    s.Image = QImage(s.Natural, format);
    if (s.Image.isNull()) png_error(s.Png, "no memory for the picture");
    s.Image.fill(0u);
    s.Rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s.Rows[y] = s.Image.scanLine(int(y));
    for (int pass = 0; pass < passes; ++pass) png_read_rows(s.Png, s.Rows.data(), nullptr, height);
    return true;
}

}  // namespace

QImage DecodePng(QIODevice& device, const std::string& name, const ShownSize& shown) {
    PngState s(device);
    s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, Fail, Ignore);
    if (s.Png) s.Info = png_create_info_struct(s.Png);
    if (!s.Png || !s.Info) throw PictureError(name + ": no memory for the PNG decoder");
    if (!Decode(s, shown)) throw PictureError(name + ": " + s.Message);
    if (s.Image.size() != s.Part.size()) {
        // Interlaced: decoded whole.
        s.Image = s.Image.size() != s.Target
                      ? s.Image.scaled(s.Target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      : s.Image.copy(s.Part);
    }
    if (!s.IccProfile.isEmpty()) s.ColorSpace = QColorSpace::fromIccProfile(s.IccProfile);
    s.Image.setColorSpace(s.ColorSpace);
    return std::move(s.Image);
}

}  // namespace ss
