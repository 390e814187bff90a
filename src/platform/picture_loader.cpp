#include "platform/picture_loader.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "platform/bmp_bitfields.h"
#include "platform/bmp_profile.h"
#include "platform/decoder_messages.h"
#include "platform/media_types.h"
#include "platform/png_decoder.h"
#include "platform/stoppable_device.h"
#include "platform/tiff_decoder.h"

namespace ss {

namespace {

QByteArray FormatOf(const std::string& extension) {
    const std::string_view format = MediaTypeOf(extension).PictureFormat;
    if (format.empty()) throw PictureError("no decoder for pictures of type '" + extension + "'");
    return QByteArray(format.data(), static_cast<qsizetype>(format.size()));
}

std::string TooLarge(const std::string& name, qint64 width, qint64 height) {
    return name + ": a picture of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels is too large";
}

// Refuses, before any pixel memory is taken, what the reader cannot read as a picture
// of its format and, unless told it decodes at a smaller size, a picture too large to
// allocate. Returns the size the header claims (a BMP stored top row first claims a
// negative height). `name` stands for the reader's input in messages.
QSize CheckHeader(QImageReader& reader, const std::string& name, bool checkBudget = true) {
    // The extension decides, as it does for every item: content sniffing would let a
    // mislabelled file decode here and fail elsewhere.
    reader.setAutoDetectImageFormat(false);
    // Both said here, rather than by the decoder's own warnings on stderr.
    if (!reader.canRead()) throw PictureError(name + ": not a picture of its type");
    const QSize claimed = reader.size();
    const QSize pixels(claimed.width(), std::abs(claimed.height()));
    if (checkBudget && claimed.width() > 0 && !CheckPixelBudget(pixels))
        throw PictureError(TooLarge(name, pixels.width(), pixels.height()));
    return claimed;
}

// Every byte cleared, the padding at the end of each row too: fill() leaves that of
// 1-bit pictures alone, and turning such a picture reads it.
QImage Cleared(QSize size, QImage::Format format) {
    QImage image(size, format);
    if (!image.isNull()) std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    return image;
}

// An OS/2 version 1 BMP whose palette is shorter than its depth allows, given the
// full palette (the missing colours black). Qt reads the pixels from where a full
// palette would end rather than from the offset the file names, which shifts every
// row of such a file.
QByteArray WithFullOs2Palette(QByteArray bytes) {
    constexpr qsizetype kPalette = 14 + 12;
    const auto le = [&](qsizetype at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    if (bytes.size() < kPalette || !bytes.startsWith("BM") || le(14, 4) != 12) return bytes;
    const uint32_t depth = le(24, 2);
    const qsizetype offset = le(10, 4);
    if (depth > 8 || offset < kPalette || offset > bytes.size()) return bytes;
    const qsizetype missing = (qsizetype(3) << depth) - (offset - kPalette);
    if (missing <= 0 || missing % 3 != 0) return bytes;
    bytes.insert(offset, QByteArray(missing, '\0'));
    const auto newOffset = uint32_t(offset + missing);
    for (int i = 0; i < 4; ++i) bytes[10 + i] = char(newOffset >> (8 * i));
    return bytes;
}

void ThrowIfStopped(const std::stop_token& stop, const std::string& name) {
    if (stop.stop_requested()) throw PictureError(name + ": the decoding was stopped");
}

// Qt's BMP decoder stops at the end of a short file and leaves the rows it did not
// reach as the allocation held them, which would put stale memory on the screen. It
// decodes into the picture it is handed when that has the size and format it decodes
// to, so it is handed a cleared one. It announces pixels with an alpha bit field as
// opaque and then makes its own picture; those files are read once more into a cleared
// picture of the format it chose.
QImage ReadBmpWithQt(const QByteArray& bytes, const std::string& name, std::stop_token stop) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Qt reads the picture row by row from memory: most of a large one's decoding.
    StoppableDevice device(buffer, std::move(stop));
    QImage image;
    for (int pass = 0; pass < 2; ++pass) {
        device.seek(0);
        QImageReader reader(&device, "bmp");
        const QSize claimed = CheckHeader(reader, name);
        const QImage::Format format = pass == 0 ? reader.imageFormat() : image.format();
        QImage canvas = Cleared(QSize(claimed.width(), std::abs(claimed.height())), format);
        const uchar* const cleared = canvas.constBits();
        if (!reader.read(&canvas))
            throw PictureError(name + ": " + reader.errorString().toStdString());
        image = std::move(canvas);
        if (image.constBits() == cleared) return image;
    }
    throw PictureError(name + ": a picture that cannot be decoded whole");
}

// The whole file, read a block at a time so that a stop is seen between two: the
// file of a large picture takes as long to read as to decode.
QByteArray ReadAllUnlessStopped(QIODevice& device, const std::string& name,
                                const std::stop_token& stop) {
    constexpr qint64 kBlockBytes = 1 << 20;
    QByteArray bytes;
    bytes.reserve(std::max<qint64>(device.size(), 0));
    while (!device.atEnd()) {
        ThrowIfStopped(stop, name);
        const QByteArray block = device.read(kBlockBytes);
        if (block.isEmpty()) break;
        bytes += block;
    }
    ThrowIfStopped(stop, name);
    return bytes;
}

QImage ReadBmp(QIODevice& device, const std::string& name, std::stop_token stop) {
    const QByteArray bytes = ReadAllUnlessStopped(device, name, stop);
    std::optional<QImage> fields = DecodeBitFieldBmp(bytes, name);
    QImage image =
        fields ? std::move(*fields) : ReadBmpWithQt(WithFullOs2Palette(bytes), name, stop);
    image.setColorSpace(EmbeddedBmpProfile(bytes));
    return image;
}

// An icon file holds the same picture at several sizes; the largest shows best.
void ChooseLargestIcon(QImageReader& reader) {
    int largest = 0;
    qint64 largestArea = -1;
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        const QSize size = reader.size();
        if (qint64(size.width()) * size.height() > largestArea) {
            largestArea = qint64(size.width()) * size.height();
            largest = i;
        }
    }
    reader.jumpToImage(largest);
}

// The part of a stored picture that `turn` makes `upright`: the turn mirrors and
// flips first, then rotates a quarter clockwise.
QRect StoredPart(const QRect& upright, const QSize& stored, QImageIOHandler::Transformations turn) {
    QRect part = upright;
    if (turn & QImageIOHandler::TransformationRotate90)
        part = QRect(upright.top(), stored.height() - 1 - upright.right(), upright.height(),
                     upright.width());
    if (turn & QImageIOHandler::TransformationMirror)
        part.moveLeft(stored.width() - 1 - part.right());
    if (turn & QImageIOHandler::TransformationFlip)
        part.moveTop(stored.height() - 1 - part.bottom());
    return part;
}

// The picture JPEG's decoder fills when it decodes to `decoding`'s canvas: its pixels
// as the decoder's own format for colour pictures, which keeps them opaque.
QImage InPlace(const Decoding& decoding, QImageIOHandler::Transformations turn) {
    const QImage& canvas = decoding.Canvas;
    if (canvas.isNull() || turn != QImageIOHandler::TransformationNone) return QImage();
    // The canvas may be shared: bits() would copy it away from its pixels.
    return QImage(const_cast<uchar*>(canvas.constBits()), canvas.width(), canvas.height(),
                  canvas.bytesPerLine(), QImage::Format_RGB32);
}

// A picture decoded whole, brought to what `decoding` asks of it.
QImage ShownPart(QImage image, const Decoding& decoding) {
    if (image.size() != decoding.Size) {
        return image.scaled(decoding.Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return decoding.Cut() ? image.copy(decoding.Part) : image;
}

QImage ReadWithQt(QIODevice& device, const std::string& name, const QByteArray& format,
                  const ShownSize& shown) {
    QImageReader reader(&device, format);
    // Cameras store pictures as the sensor saw them and say in the file how to turn
    // them.
    reader.setAutoTransform(format == "jpeg");
    QSize stored = CheckHeader(reader, name, false);
    if (format == "ico") {
        ChooseLargestIcon(reader);
        stored = reader.size();
    }
    const QImageIOHandler::Transformations turn = reader.transformation();
    const bool turned = turn & QImageIOHandler::TransformationRotate90;
    const QSize natural = turned ? stored.transposed() : stored;
    const Decoding decoding = DecodingOf(natural, shown);
    const QSize target = decoding.Size;
    // JPEG decodes at a fraction of its size (the DCT scaled) or only the part that is
    // shown; other formats are decoded whole, then scaled or cut.
    const bool decodesScaled = format == "jpeg";
    if (!CheckPixelBudget(decodesScaled ? decoding.Part.size() : natural))
        throw PictureError(TooLarge(name, natural.width(), natural.height()));
    if (target != natural) reader.setScaledSize(turned ? target.transposed() : target);
    if (decodesScaled && decoding.Cut())
        reader.setClipRect(StoredPart(decoding.Part, stored, turn));
    // Decoders fill the picture they are handed when it has their size and format; a
    // cleared one keeps what a damaged file leaves undrawn from showing stale memory.
    // JPEG needs none (libjpeg writes every row), so it may write a canvas in place,
    // and its plugin names no format for some damaged headers, leaving the value it
    // returns undefined.
    QImage image = format == "jpeg"    ? InPlace(decoding, turn)
                   : target != natural ? QImage()
                                       : Cleared(stored, reader.imageFormat());
    if (!reader.read(&image)) throw PictureError(name + ": " + reader.errorString().toStdString());
    return decodesScaled ? image : ShownPart(std::move(image), decoding);
}

QImage Read(QIODevice& device, const std::string& name, const std::string& extension,
            const ShownSize& shown, std::stop_token stop = {}) {
    SilenceDecoderMessages();
    const QByteArray format = FormatOf(extension);
    QImage image;
    if (format == "png") {
        image = DecodePng(device, name, shown);
    } else if (format == "bmp" || format == "tiff") {
        // Decoded whole, then scaled to the size it is shown at or cut to its part.
        image = format == "bmp" ? ReadBmp(device, name, stop) : DecodeTiff(device, name);
        ThrowIfStopped(stop, name);
        const Decoding decoding = DecodingOf(image.size(), shown);
        image = ShownPart(std::move(image), decoding);
    } else {
        image = ReadWithQt(device, name, format, shown);
    }
    // A decoder may take the reads that failed for the file's end, and keep the rows
    // it had.
    ThrowIfStopped(stop, name);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw PictureError(name + ": an empty picture");
    // Shown as a colour-managed viewer shows it: the screen is taken to be sRGB.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    const QImage::Format target =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return std::move(image).convertToFormat(target);
}

}  // namespace

Decoding DecodingOf(const QSize& natural, const ShownSize& shown) {
    const QRect whole(QPoint(), natural);
    if (!shown || natural.isEmpty()) return {natural, whole, {}};
    const Shown wanted = shown(natural);
    if (wanted.Size.isEmpty()) return {natural, whole, {}};
    const QSize size(std::min(wanted.Size.width(), natural.width()),
                     std::min(wanted.Size.height(), natural.height()));
    const bool fits =
        wanted.Canvas.size() == size && wanted.Canvas.format() == QImage::Format_ARGB32;
    if (size != natural || wanted.Part.isEmpty())
        return {size, QRect(QPoint(), size), fits ? wanted.Canvas : QImage()};
    QRect part = wanted.Part.intersected(whole);
    if (part.isEmpty()) part = whole;
    return {natural, part, fits && part == whole ? wanted.Canvas : QImage()};
}

QSize DecodedSize(const QSize& natural, const ShownSize& shown) {
    return DecodingOf(natural, shown).Size;
}

bool CheckPixelBudget(const QSize& size) {
    // Every picture ends as 32 bits a pixel, whatever its depth in the file.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit <= 0 || qint64(size.width()) * size.height() <= limit / 4;
}

QImage LoadPicture(const std::string& path, const std::string& extension, const ShownSize& shown,
                   std::stop_token stop) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(path + ": " + file.errorString().toStdString());
    if (!stop.stop_possible()) return Read(file, path, extension, shown);
    StoppableDevice device(file, stop);
    return Read(device, path, extension, shown, std::move(stop));
}

QImage LoadPicture(QIODevice& device, const std::string& name, const std::string& extension,
                   const ShownSize& shown) {
    return Read(device, name, extension, shown);
}

int64_t MaxPictureFileBytes() {
    const int64_t limit = int64_t(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 ? limit : std::numeric_limits<int64_t>::max();
}

}  // namespace ss
