// Writes a content package, optionally appended to a copy of a player binary.
// Sizes, counts, chunk offsets and TotalSize are derived from the content; every other
// header and record field is written as given.
#pragma once

#include "package/package_format.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ss {

// One carried file: read from Path at write time, or these Bytes when Path is empty.
struct PackFile {
    std::string Path;
    std::string Bytes;
    // For a compressed chunk too large to hold inflated: Bytes are already its zlib
    // stream, stored as they are, and the file has this many bytes.
    std::optional<int64_t> InflatedSize = std::nullopt;
};

// A record with its file. An empty Extension is taken from the file's name.
template <class R>
struct PackRecord {
    R Record;
    PackFile File;
    bool Compress = false;
};

struct PackageContents {
    PackageHeader Header;  // empty BackgroundExt, ExitBannerExt, LogoExt come from the file names
    StringBlock Strings;
    std::optional<PackFile> FlashOcx;
    std::optional<PackFile> Preview;
    std::optional<PackFile> WebBanner;
    std::optional<PackFile> ExitBanner;
    std::optional<PackFile> Logo;
    std::optional<PackFile> Background;
    std::vector<PackRecord<ItemRecord>> Items;
    std::vector<PackRecord<MaskRecord>> Masks;
    std::vector<PackRecord<EnterSoundRecord>> EnterSounds;
    std::vector<PackRecord<MelodyRecord>> Melodies;
};

// The content cannot be packed; the message starts with the field it concerns, named
// as in a manifest ("items[2].CaptionText", "logo.file").
class PackContentsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player copy or the output file could not be read or written.
class PackWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the package to outPath (replacing it only once complete). With a playerPath
// the package follows a copy of that file and the output keeps its permissions.
void WritePackage(const PackageContents& contents, const std::string& outPath,
                  const std::string& playerPath = {});

}  // namespace ss
