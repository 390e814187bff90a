// Packages written byte by byte at the offsets of the layout, independently of the
// package codec, so the reader and the writer cannot agree on a mistake.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ss::test {

void PutLe32(std::string& bytes, size_t offset, int32_t value);
void PutBytes(std::string& bytes, size_t offset, std::string_view text);
std::string Zlib(std::string_view data);
// Writes `bytes` to folder/name and returns the path.
std::string WriteFile(const std::string& folder, const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Header offsets of the section sizes, in section order.
enum Section {
    kFlashOcx,
    kPreview,
    kWebBanner,
    kExitBanner,
    kLogo,
    kItems,
    kMasks,
    kEnterSounds,
    kBackground,
    kMelodies,
    kSectionCount
};
inline constexpr int kSectionSizeOffset[kSectionCount] = {60, 44, 56, 64, 76, 28, 40, 80, 32, 48};

struct RawPackage {
    std::string Prefix;  // the player in front of the package
    std::string Header = std::string(220, '\0');
    std::array<std::string, kSectionCount> Sections;
    std::array<std::string, 18> Strings;
    std::string Magic = "VOZEdorore";

    // Writes every section size and TotalSize into the header from the content.
    void SetSizes();
    std::string StringBlock() const;
    std::string Bytes() const;
    // Start of a section in the file.
    int64_t SectionStart(Section section) const;
};

// A package using every section and record kind, with the files it carries.
struct StandardPackage {
    RawPackage Raw;
    std::string FlashOcx, Preview, WebBanner, ExitBanner, Logo, Background;
    std::vector<std::string> Items, Masks, EnterSounds, Melodies;
};
StandardPackage MakeStandardPackage(const std::string& prefix = "");

}  // namespace ss::test
