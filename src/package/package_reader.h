// Reads the package at the end of a program file: trailer, header, strings and the
// record tables, validated against the real file size before anything is allocated.
#pragma once

#include "package/chunk_ref.h"
#include "package/package_format.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ss {

// Any reason the package cannot be used; what() says which, for tools and logs.
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the error box shown when the package cannot be read.
extern const char* const kPackageErrorText;

struct Package {
    PackageHeader Header;  // FileSizeSlot holds the real file size
    StringBlock Strings;
    std::vector<ItemRecord> ItemTable;
    std::vector<MaskRecord> MaskTable;
    std::vector<EnterSoundRecord> EnterSoundTable;
    std::vector<MelodyRecord> MelodyTable;
    int64_t FileSize = 0;
    int64_t PackageStart = 0;
    std::string FilePath;

    // Section starts, each where the previous section ends.
    int64_t FlashOcxStart() const { return PackageStart; }
    int64_t PreviewStart() const { return FlashOcxStart() + Header.FlashOcxSize; }
    int64_t WebBannerStart() const { return PreviewStart() + Header.PreviewImageSize; }
    int64_t ExitBannerStart() const { return WebBannerStart() + Header.WebBannerSize; }
    int64_t LogoStart() const { return ExitBannerStart() + Header.ExitBannerPackedSize; }
    int64_t ItemSectionStart() const { return LogoStart() + Header.LogoPackedSize; }
    int64_t MaskSectionStart() const { return ItemSectionStart() + Header.ItemSectionSize; }
    int64_t EnterSoundSectionStart() const { return MaskSectionStart() + Header.MaskSectionSize; }
    int64_t BackgroundStart() const {
        return EnterSoundSectionStart() + Header.EnterSoundSectionSize;
    }
    int64_t MelodySectionStart() const { return BackgroundStart() + Header.BackgroundPackedSize; }
    int64_t StringBlockStart() const { return MelodySectionStart() + Header.MelodySectionSize; }
};

// Reads the package at the end of the file at `path`. Without tables (the
// configuration panel's read) only the header and the strings are read and the record
// counts are left as the header gives them. Throws PackageError on any failure.
Package ReadPackage(const std::string& path, bool withTables);

// Reads only the trailer: the header with the file size and PackageStart filled in, no
// strings or tables. Nothing when the file is unreadable or does not end in the magic.
std::optional<Package> ReadTrailer(const std::string& path);

// The chunks the package names. Record chunks are compressed exactly when their
// PackedSize is positive; exit banner, logo and background always; the preview, web
// banner and Flash control never.
ChunkRef ItemChunk(const Package& package, const ItemRecord& record);
ChunkRef MaskChunk(const Package& package, const MaskRecord& record);
ChunkRef EnterSoundChunk(const Package& package, const EnterSoundRecord& record);
ChunkRef MelodyChunk(const Package& package, const MelodyRecord& record);
ChunkRef BackgroundChunk(const Package& package);
ChunkRef LogoChunk(const Package& package);
ChunkRef ExitBannerChunk(const Package& package);
ChunkRef PreviewChunk(const Package& package);
ChunkRef WebBannerChunk(const Package& package);
ChunkRef FlashOcxChunk(const Package& package);

}  // namespace ss
