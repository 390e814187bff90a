/*
 * Finds a package from the end of a file backwards: the last 230 bytes hold the header and the
 * magic, and the header's TotalSize tells where the package begins. ReadPackage decodes that
 * trailer through BoundedFile, checks the section starts and only then reads the strings and, on
 * request, the tables. ReadTrailer stops after the header and turns a PackageError into an empty
 * result. The chunk functions read nothing: they work out positions and sizes from a Package
 * already loaded.
 */
#include "package/package_reader.h"

#include "package/package_codec.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/file_io.h"

namespace ss {

const char* const kPackageErrorText =
    "The screen saver can not run because of one of the following reasons:\r\n"
    "\r\n"
    "* The file is corrupted\r\n"
    "* Your computer is out of resources\r\n"
    "* Windows error";

namespace {

// The program file, read only at ranges checked against its size. Its messages leave
// the path to whoever reports them.
class BoundedFile {
public:
    explicit BoundedFile(const std::string& path) : file_(OpenForReading(path)) {
        if (!file_.IsOpen()) {
            throw PackageError("cannot open the file: " + SystemReason(errno));
        }
        // On POSIX systems a folder can be opened for reading, so a successful open does not yet
        // prove that this is a file.
        if (IsFolder(file_)) {
            throw PackageError("it is a folder, not a file");
        }
        // The size is taken once, and every later range check in Read relies on this value.
        size_ = FileSize(file_);
        if (size_ < 0) {
            throw PackageError("cannot size the file: " + SystemReason(errno));
        }
    }

    int64_t Size() const { return size_; }

    std::vector<uint8_t> Read(int64_t position, int64_t length, const char* what) {
        // Subtracting position from size_ cannot overflow once position is known not to be
        // negative, whereas position + length could. With a size of 1000 and position 900, length
        // 100 passes and 101 throws.
        if (position < 0 || length < 0 || length > size_ - position) {
            throw PackageError(std::string(what) + " runs past the end of the file");
        }
        // Allocated only after the range check, so a false length in the package can never ask for
        // more memory than the file's own size.
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        // Cleared so that a read that merely comes up short is not reported with the reason of
        // some earlier error.
        errno = 0;
        if (ReadAt(file_, reinterpret_cast<char*>(bytes.data()), length, position) != length) {
            throw PackageError(std::string("cannot read the ") + what +
                               (errno != 0 ? ": " + SystemReason(errno) : std::string()));
        }
        return bytes;
    }

private:
    FileDescriptor file_;
    int64_t size_ = 0;
};

// The header from the trailer, or nothing when the magic is missing.
std::optional<PackageHeader> ReadTrailerHeader(BoundedFile& file) {
    // Without this check a file under 230 bytes would give a negative position below and throw,
    // instead of counting as a file with no package.
    if (file.Size() < kTrailerSize) {
        return std::nullopt;
    }
    const std::vector<uint8_t> trailer =
        file.Read(file.Size() - kTrailerSize, kTrailerSize, "trailer");
    if (std::memcmp(trailer.data() + kHeaderSize, kPackageMagic, kMagicSize) != 0) {
        return std::nullopt;
    }
    return DecodeRecord<PackageHeader>(std::span(trailer).first(kHeaderSize));
}

// Fills in what follows from the header and the file size alone, leaving strings and tables empty.
// TotalSize counts back from the end of the file, trailer included: 10000 bytes with a TotalSize
// of 4000 put PackageStart at 6000.
Package TrailerOnly(const std::string& path, BoundedFile& file, const PackageHeader& header) {
    Package package;
    package.Header = header;
    package.FilePath = path;
    package.FileSize = file.Size();
    package.PackageStart = file.Size() - header.TotalSize;
    package.Header.FileSizeSlot = static_cast<int32_t>(file.Size());
    return package;
}

// Every section start must lie between PackageStart and the trailer, so no section
// size, however large or negative, leads a read outside the package.
void CheckSectionStarts(const Package& package) {
    const int64_t trailerStart = package.FileSize - kTrailerSize;
    if (package.PackageStart < 0 || package.PackageStart > trailerStart) {
        throw PackageError("TotalSize does not fit the file");
    }
    // Each start is the sum of the sizes before it, so one bad size shifts all later starts. With
    // PackageStart 6000, a FlashOcxSize of -1 puts the preview at 5999 and is refused. The Flash
    // control is not listed because it starts at PackageStart itself, checked above.
    const struct {
        const char* Name;
        int64_t Start;
    } starts[] = {
        {"preview", package.PreviewStart()},
        {"web banner", package.WebBannerStart()},
        {"exit banner", package.ExitBannerStart()},
        {"logo", package.LogoStart()},
        {"item section", package.ItemSectionStart()},
        {"mask section", package.MaskSectionStart()},
        {"enter-sound section", package.EnterSoundSectionStart()},
        {"background", package.BackgroundStart()},
        {"melody section", package.MelodySectionStart()},
        {"string block", package.StringBlockStart()},
    };
    for (const auto& section : starts) {
        if (section.Start < package.PackageStart || section.Start > trailerStart) {
            throw PackageError(std::string(section.Name) + " starts outside the package");
        }
    }
}

template <class Record>
std::vector<Record> ReadTable(BoundedFile& file, int64_t start, int32_t count, const char* what) {
    constexpr int kSize = RecordLayout<Record>::kSize;
    if (count < 0) {
        throw PackageError(std::string(what) + " has a negative count");
    }
    // The product is formed in 64 bits, since a large count times 840 would overflow 32. Read then
    // refuses a count whose records would run past the file before any memory is taken for them.
    const std::vector<uint8_t> bytes = file.Read(start, int64_t{count} * kSize, what);
    std::vector<Record> table;
    table.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        table.push_back(DecodeRecord<Record>(std::span(bytes).subspan(size_t{kSize} * i, kSize)));
    }
    return table;
}

// Plain record chunks carry their stored size in both sizes.
template <class Record>
ChunkRef RecordChunk(int64_t base, const Record& record) {
    // With base 6000, ChunkOffset 500 and UnpackedSize 300, a PackedSize of 120 gives position
    // 6500, 120 stored bytes and a zlib stream; a PackedSize of 0 gives 300 stored bytes copied as
    // they are.
    const bool compressed = record.PackedSize > 0;
    return {base + record.ChunkOffset, compressed ? record.PackedSize : record.UnpackedSize,
            record.UnpackedSize, compressed};
}

ChunkRef PlainChunk(int64_t position, int32_t size) { return {position, size, size, false}; }

}  // namespace

Package ReadPackage(const std::string& path, bool withTables) {
    BoundedFile file(path);
    // Must come before TrailerOnly, which narrows the file size to 32 bits for FileSizeSlot.
    if (file.Size() > std::numeric_limits<int32_t>::max()) {
        throw PackageError("the file is 2 GiB or larger");
    }
    const std::optional<PackageHeader> header = ReadTrailerHeader(file);
    if (!header) {
        throw PackageError("no package at the end of the file");
    }
    Package package = TrailerOnly(path, file, *header);
    // Has to precede the reads below, which all take their positions from these section starts.
    CheckSectionStarts(package);

    // The header gives no size for the string block, so everything up to the end of the file is
    // read, trailer included, and DecodeStringBlock finds the end from the lengths inside.
    const int64_t stringStart = package.StringBlockStart();
    const std::vector<uint8_t> stringBytes =
        file.Read(stringStart, file.Size() - stringStart, "string block");
    std::optional<StringBlock> strings = DecodeStringBlock(stringBytes);
    if (!strings) {
        throw PackageError("string block runs past the end of the file");
    }
    package.Strings = std::move(*strings);

    // Each table lies at the very start of its section. A table that cannot be read throws, so the
    // caller never gets a partly filled Package.
    if (withTables) {
        const PackageHeader& h = package.Header;
        package.ItemTable =
            ReadTable<ItemRecord>(file, package.ItemSectionStart(), h.ItemCount, "item table");
        package.MaskTable =
            ReadTable<MaskRecord>(file, package.MaskSectionStart(), h.MaskCount, "mask table");
        package.EnterSoundTable = ReadTable<EnterSoundRecord>(
            file, package.EnterSoundSectionStart(), h.EnterSoundCount, "enter-sound table");
        package.MelodyTable = ReadTable<MelodyRecord>(file, package.MelodySectionStart(),
                                                      h.MelodyCount, "melody table");
    }
    return package;
}

std::optional<Package> ReadTrailer(const std::string& path) {
    try {
        BoundedFile file(path);
        const std::optional<PackageHeader> header = ReadTrailerHeader(file);
        if (!header) {
            return std::nullopt;
        }
        return TrailerOnly(path, file, *header);
    } catch (const PackageError&) {
        return std::nullopt;
    }
}

ChunkRef ItemChunk(const Package& package, const ItemRecord& record) {
    return RecordChunk(package.PackageStart, record);
}

ChunkRef MaskChunk(const Package& package, const MaskRecord& record) {
    return RecordChunk(package.PackageStart, record);
}

ChunkRef EnterSoundChunk(const Package& package, const EnterSoundRecord& record) {
    return RecordChunk(package.PackageStart, record);
}

// Melody offsets count from the melody section, unlike those of the other three record kinds,
// which count from PackageStart; mixing up the bases would point into another section.
ChunkRef MelodyChunk(const Package& package, const MelodyRecord& record) {
    return RecordChunk(package.MelodySectionStart(), record);
}

// Marked compressed whatever its sizes say, unlike record chunks, where a PackedSize of 0 means
// plain storage.
ChunkRef BackgroundChunk(const Package& package) {
    const PackageHeader& h = package.Header;
    return {package.BackgroundStart(), h.BackgroundPackedSize, h.BackgroundUnpackedSize, true};
}

ChunkRef LogoChunk(const Package& package) {
    const PackageHeader& h = package.Header;
    return {package.LogoStart(), h.LogoPackedSize, h.LogoUnpackedSize, true};
}

ChunkRef ExitBannerChunk(const Package& package) {
    const PackageHeader& h = package.Header;
    return {package.ExitBannerStart(), h.ExitBannerPackedSize, h.ExitBannerUnpackedSize, true};
}

ChunkRef PreviewChunk(const Package& package) {
    return PlainChunk(package.PreviewStart(), package.Header.PreviewImageSize);
}

ChunkRef WebBannerChunk(const Package& package) {
    return PlainChunk(package.WebBannerStart(), package.Header.WebBannerSize);
}

ChunkRef FlashOcxChunk(const Package& package) {
    return PlainChunk(package.FlashOcxStart(), package.Header.FlashOcxSize);
}

}  // namespace ss
