#include "sspack/package_writer.h"

#include "package/package_codec.h"
#include "platform/file_io.h"

#include <cerrno>

#include <zlib.h>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <tuple>

namespace ss {
namespace {

// Files are copied in blocks of 524288 bytes, so a large one is not held in memory whole.
constexpr int64_t kCopyBlock = 0x80000;

// One run of package bytes: held in memory, or copied from a file as it is.
struct Piece {
    // Bytes is written when CopyFrom is empty. StoredSize is what the piece takes up in the
    // package and drives all offsets; UnpackedSize is the size before compression and stays 0 for
    // tables and the trailer.
    std::string Bytes;
    std::string CopyFrom;
    int64_t StoredSize = 0;
    int64_t UnpackedSize = 0;
};

// Sizes and offsets are stored as signed 32-bit numbers: 2147483647 passes and 2147483648 throws.
// Only the upper end is tested, as callers pass sizes and offsets that are not negative.
int32_t ToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        throw PackContentsError("the package would be 2 GiB or larger");
    }
    return static_cast<int32_t>(value);
}

std::string ReadWhole(const PackFile& file, const std::string& field) {
    if (file.Path.empty()) {
        return file.Bytes;
    }
    QFile input(QString::fromStdString(file.Path));
    if (!input.open(QIODevice::ReadOnly)) {
        throw PackContentsError(field + ".file: cannot read " + file.Path);
    }
    return input.readAll().toStdString();
}

// compressBound gives room for the worst case; compress2 then sets size to the length really used,
// and the resize cuts off the rest. Empty input still gives a non-empty zlib stream.
std::string Deflate(const std::string& data) {
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), data.size(),
                  Z_BEST_COMPRESSION) != Z_OK) {
        throw PackWriteError("cannot compress");
    }
    out.resize(size);
    return out;
}

Piece Prepare(const PackFile& file, bool compress, const std::string& field) {
    if (compress && file.InflatedSize) {
        return {file.Bytes, {}, static_cast<int64_t>(file.Bytes.size()), *file.InflatedSize};
    }
    if (compress) {
        const std::string data = ReadWhole(file, field);
        Piece piece{Deflate(data), {}, 0, static_cast<int64_t>(data.size())};
        piece.StoredSize = static_cast<int64_t>(piece.Bytes.size());
        return piece;
    }
    if (file.Path.empty()) {
        const auto size = static_cast<int64_t>(file.Bytes.size());
        return {file.Bytes, {}, size, size};
    }
    const QFileInfo info(QString::fromStdString(file.Path));
    if (!info.isFile() || !info.isReadable()) {
        throw PackContentsError(field + ".file: cannot read " + file.Path);
    }
    return {{}, file.Path, info.size(), info.size()};
}

// ".png" for "pictures/a.png"; empty for a name without a suffix.
std::string ExtensionOf(const std::string& path) {
    // Takes the last suffix and keeps its letter case: "a.tar.GZ" gives ".GZ". Content held in
    // memory has an empty path and so gets no extension.
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix();
    return suffix.isEmpty() ? std::string() : QString("." + suffix).toStdString();
}

template <class R>
std::string EncodeWithContext(const R& record, const std::string& context) {
    std::string bytes(RecordLayout<R>::kSize, '\0');
    // The exception's text is joined straight after the context and a dot, so it has to begin with
    // the field name to give messages like "items[2].CaptionText".
    try {
        EncodeRecord(record, std::span(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    } catch (const std::length_error& error) {
        throw PackContentsError(context + "." + error.what());
    }
    return bytes;
}

class PackageBuilder {
public:
    // Works on a copy of the header, so the caller's contents stay as they were while sizes and
    // extensions are filled in.
    explicit PackageBuilder(const PackageContents& contents) : header_(contents.Header) {}

    // Appends a single-file section; gives its stored and unpacked sizes (0 when absent).
    std::pair<int32_t, int32_t> AddSection(const std::optional<PackFile>& file, bool compress,
                                           const char* name, std::string* extension = nullptr) {
        if (!file) {
            return {0, 0};
        }
        // An extension given by the caller wins over the file name. Sections whose header has no
        // extension field pass no pointer.
        if (extension && extension->empty()) {
            *extension = ExtensionOf(file->Path);
        }
        Piece piece = Prepare(*file, compress, name);
        const std::pair sizes{ToInt32(piece.StoredSize), ToInt32(piece.UnpackedSize)};
        Append(std::move(piece));
        return sizes;
    }

    // Appends a record section: the records, then their chunks. Chunk offsets count from
    // the section start when offsetsFromSection, else from the package start.
    template <class R>
    int32_t AddRecordSection(const std::vector<PackRecord<R>>& entries, bool offsetsFromSection,
                             const char* name) {
        const int64_t sectionStart = size_;
        const int64_t origin = offsetsFromSection ? sectionStart : 0;
        // The table comes first, so the first chunk starts after all records. With a section at
        // 1000, three records and a record size of 100, that is 1300; if that chunk takes 50
        // bytes, the next is at 1350. Counted from the section start these are 300 and 350.
        int64_t chunkAt = sectionStart + int64_t{RecordLayout<R>::kSize} * entries.size();
        std::string table;
        std::vector<Piece> chunks;
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string context = std::string(name) + "[" + std::to_string(i) + "]";
            const PackRecord<R>& entry = entries[i];
            Piece piece = Prepare(entry.File, entry.Compress, context);
            R record = entry.Record;
            // Compiled only for record types that have an Extension field; masks describe their
            // type by MaskFormat instead.
            if constexpr (requires { record.Extension; }) {
                if (record.Extension.empty()) {
                    record.Extension = ExtensionOf(entry.File.Path);
                }
            }
            record.ChunkOffset = ToInt32(chunkAt - origin);
            record.UnpackedSize = ToInt32(piece.UnpackedSize);
            // A PackedSize of 0 marks a plain chunk, whose stored length is then its UnpackedSize.
            record.PackedSize = entry.Compress ? ToInt32(piece.StoredSize) : 0;
            table += EncodeWithContext(record, context);
            chunkAt += piece.StoredSize;
            chunks.push_back(std::move(piece));
        }
        // Taken before the table is moved into its piece, after which its size can no longer be
        // relied on.
        const auto tableSize = static_cast<int64_t>(table.size());
        Append({std::move(table), {}, tableSize, 0});
        // The chunks must follow the table in entry order, since the offsets already encoded in it
        // assume exactly that.
        for (Piece& chunk : chunks) {
            Append(std::move(chunk));
        }
        // Covers the table and its chunks together, and is 0 for a section without entries.
        return ToInt32(size_ - sectionStart);
    }

    // Call this once, after all sections and after every other header field is set: the header is
    // encoded here, and later changes to it would not reach the output.
    void AddTrailer(const StringBlock& strings, int64_t playerSize) {
        std::string block;
        try {
            block = EncodeStringBlock(strings);
        } catch (const std::length_error& error) {
            throw PackContentsError(std::string("strings.") + error.what());
        }
        const auto blockSize = static_cast<int64_t>(block.size());
        Append({std::move(block), {}, blockSize, 0});
        // The trailer is not yet part of size_, so its fixed size is added by hand. FileSizeSlot
        // covers the whole output: a player of 5000 bytes and a package of 2000 give 7000, and
        // without a player it equals TotalSize. The 2 GiB limit therefore applies to both
        // together.
        header_.TotalSize = ToInt32(size_ + kTrailerSize);
        header_.FileSizeSlot = ToInt32(playerSize + header_.TotalSize);
        // kTrailerSize has to equal the encoded header plus the magic, because that many bytes are
        // written from this string.
        Append({EncodeWithContext(header_, "header") + std::string(kPackageMagic, kMagicSize),
                {},
                kTrailerSize,
                0});
    }

    PackageHeader& Header() { return header_; }
    const std::vector<Piece>& Pieces() const { return pieces_; }

private:
    // The one place where size_ changes, which keeps it equal to the sum of all stored sizes and
    // thus to the offset of the next piece.
    void Append(Piece piece) {
        size_ += piece.StoredSize;
        pieces_.push_back(std::move(piece));
    }

    PackageHeader header_;
    std::vector<Piece> pieces_;
    int64_t size_ = 0;
};

// "cannot write OUT: reason", for a full disk and the like, called right after the
// failure: the save file's own error text says nothing more than "Unknown error".
PackWriteError CannotWrite(const QSaveFile& out) {
    return PackWriteError("cannot write " + out.fileName().toStdString() + ": " +
                          SystemReason(errno));
}

// Copies exactly `size` bytes, the size the layout was computed with.
void CopyFile(const std::string& path, int64_t size, QSaveFile& out) {
    QFile input(QString::fromStdString(path));
    if (!input.open(QIODevice::ReadOnly)) {
        throw PackWriteError("cannot read " + path + ": " + input.errorString().toStdString());
    }
    while (size > 0) {
        const QByteArray block = input.read(std::min(size, kCopyBlock));
        if (block.isEmpty()) {
            throw PackWriteError("cannot read " + path + ": " +
                                 (input.error() != QFileDevice::NoError
                                      ? input.errorString().toStdString()
                                      : std::string("it became shorter")));
        }
        if (out.write(block) != block.size()) throw CannotWrite(out);
        size -= block.size();
    }
}

}  // namespace

void WritePackage(const PackageContents& contents, const std::string& outPath,
                  const std::string& playerPath) {
    int64_t playerSize = 0;
    if (!playerPath.empty()) {
        const QFileInfo player(QString::fromStdString(playerPath));
        if (!player.isFile()) {
            throw PackWriteError("cannot read the player " + playerPath);
        }
        playerSize = player.size();
    }

    PackageBuilder builder(contents);
    PackageHeader& h = builder.Header();
    h.FlashOcxSize = builder.AddSection(contents.FlashOcx, false, "flashOcx").first;
    h.PreviewImageSize = builder.AddSection(contents.Preview, false, "preview").first;
    h.WebBannerSize = builder.AddSection(contents.WebBanner, false, "webBanner").first;
    std::tie(h.ExitBannerPackedSize, h.ExitBannerUnpackedSize) =
        builder.AddSection(contents.ExitBanner, true, "exitBanner", &h.ExitBannerExt);
    std::tie(h.LogoPackedSize, h.LogoUnpackedSize) =
        builder.AddSection(contents.Logo, true, "logo", &h.LogoExt);
    h.ItemCount = ToInt32(contents.Items.size());
    h.ItemSectionSize = builder.AddRecordSection(contents.Items, false, "items");
    h.MaskCount = ToInt32(contents.Masks.size());
    h.MaskSectionSize = builder.AddRecordSection(contents.Masks, false, "masks");
    h.EnterSoundCount = ToInt32(contents.EnterSounds.size());
    h.EnterSoundSectionSize = builder.AddRecordSection(contents.EnterSounds, false, "enterSounds");
    std::tie(h.BackgroundPackedSize, h.BackgroundUnpackedSize) =
        builder.AddSection(contents.Background, true, "background", &h.BackgroundExt);
    h.MelodyCount = ToInt32(contents.Melodies.size());
    h.MelodySectionSize = builder.AddRecordSection(contents.Melodies, true, "melodies");
    builder.AddTrailer(contents.Strings, playerSize);

    QSaveFile out(QString::fromStdString(outPath));
    if (!out.open(QIODevice::WriteOnly)) throw CannotWrite(out);
    if (!playerPath.empty()) {
        CopyFile(playerPath, playerSize, out);
    }
    for (const Piece& piece : builder.Pieces()) {
        if (!piece.CopyFrom.empty()) {
            CopyFile(piece.CopyFrom, piece.StoredSize, out);
        } else if (out.write(piece.Bytes.data(), piece.StoredSize) != piece.StoredSize) {
            throw CannotWrite(out);
        }
    }
    if (!out.commit()) throw CannotWrite(out);
    if (!playerPath.empty()) {
        QFile::setPermissions(QString::fromStdString(outPath),
                              QFile::permissions(QString::fromStdString(playerPath)));
    }
}

}  // namespace ss
