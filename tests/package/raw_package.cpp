/*
 * Builds saver packages as plain strings, one field at a time, for tests that need to know or
 * damage exact bytes. A RawPackage holds the parts separately; SetSizes writes their lengths into
 * the header, and Bytes joins them in file order. MakeStandardPackage fills every section, using
 * SectionBuilder for those made of records and chunks. Sections have to be filled from front to
 * back, because an offset depends on the sizes of what lies before it.
 */
#include "package/raw_package.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <numeric>

namespace ss::test {

// Stores the lowest byte first, so 840 (0x348) becomes 48 03 00 00. The unsigned copy gives
// negative values their two's complement bytes, and at() throws if the field does not fit in the
// string.
void PutLe32(std::string& bytes, size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

// Overwrites in place and keeps the length, provided the text fits. Text that runs past the end
// would make the string longer and shift what is later appended.
void PutBytes(std::string& bytes, size_t offset, std::string_view text) {
    bytes.replace(offset, text.size(), text);
}

std::string Zlib(std::string_view data) {
    // compressBound gives the largest size the result can have. compress then replaces size with
    // the real length, and the string is cut to it below.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string WriteFile(const std::string& folder, const std::string& name, std::string_view bytes) {
    const std::string path = folder + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Has to run again after a change to a section or a string if the header is to match the content.
// A test that wants a wrong size can overwrite the field afterwards.
void RawPackage::SetSizes() {
    for (int s = 0; s < kSectionCount; ++s) {
        PutLe32(Header, kSectionSizeOffset[s], static_cast<int32_t>(Sections[s].size()));
    }
    const size_t content =
        std::accumulate(Sections.begin(), Sections.end(), size_t{0},
                        [](size_t sum, const std::string& s) { return sum + s.size(); });
    // The 230 is the 220 bytes of the header plus the 10 of the magic. The prefix is not counted,
    // because the total covers only the package itself.
    PutLe32(Header, 0, static_cast<int32_t>(content + StringBlock().size() + 230));
}

std::string RawPackage::StringBlock() const {
    std::string block;
    for (const std::string& text : Strings) {
        // The length comes first as two bytes, low byte first: 300 is written as 2C 01. Lengths up
        // to 65535 fit. An empty string still takes two bytes, so 18 empty strings make a block of
        // 36.
        block += static_cast<char>(text.size() & 0xFF);
        block += static_cast<char>(text.size() >> 8);
        block += text;
    }
    return block;
}

std::string RawPackage::Bytes() const {
    std::string bytes = Prefix;
    for (const std::string& section : Sections) {
        bytes += section;
    }
    // The header and the magic come last, so a package can be located from the end of the file
    // whatever the length of the prefix.
    return bytes + StringBlock() + Header + Magic;
}

// Adds up the sections in front of the given one, so the result is right only once those have
// their final content. For the first section it is the length of the prefix.
int64_t RawPackage::SectionStart(Section section) const {
    int64_t start = static_cast<int64_t>(Prefix.size());
    for (int s = 0; s < section; ++s) {
        start += static_cast<int64_t>(Sections[s].size());
    }
    return start;
}

namespace {

// A record of `size` bytes starting with ChunkOffset, UnpackedSize and PackedSize.
std::string RecordHead(size_t size, int32_t offset, int32_t unpacked, int32_t packed) {
    std::string record(size, '\0');
    PutLe32(record, 0, offset);
    PutLe32(record, 4, unpacked);
    PutLe32(record, 8, packed);
    return record;
}

// Lays out a record section: the records, then the stored chunks. Chunk offsets count
// from `origin` (the package start, or the section start for melodies).
struct SectionBuilder {
    int64_t sectionStart;
    int64_t origin;
    std::string records;
    std::string chunks;
    size_t recordCount;
    size_t recordSize;

    // Gives the place of the next chunk, so it must be called before that chunk is appended. It
    // uses the final number of records, since the chunks follow the whole table. With two melody
    // records of 840 bytes the first chunk is at 1680, and after its 16 bytes the second is at
    // 1696.
    int32_t NextOffset() const {
        return static_cast<int32_t>(sectionStart + recordCount * recordSize + chunks.size() -
                                    origin);
    }
    std::string Finish() const { return records + chunks; }
};

}  // namespace

StandardPackage MakeStandardPackage(const std::string& prefix) {
    StandardPackage p;
    RawPackage& raw = p.Raw;
    raw.Prefix = prefix;
    p.FlashOcx = "OCX control file";
    p.Preview = "BM preview picture";
    p.WebBanner = "BM web banner";
    p.ExitBanner = "exit banner picture, stored compressed";
    p.Logo = "logo picture, stored compressed";
    p.Background = "background picture, stored compressed";
    p.Items = {"first item, stored plain", "second item, stored compressed"};
    p.Masks = {"mask picture"};
    p.EnterSounds = {"enter sound"};
    p.Melodies = {"melody track one", "melody track two, compressed"};

    raw.Sections[kFlashOcx] = p.FlashOcx;
    raw.Sections[kPreview] = p.Preview;
    raw.Sections[kWebBanner] = p.WebBanner;
    raw.Sections[kExitBanner] = Zlib(p.ExitBanner);
    raw.Sections[kLogo] = Zlib(p.Logo);
    // The section size in the header is the compressed length, so the unpacked length needs a
    // field of its own.
    PutLe32(raw.Header, 68, static_cast<int32_t>(p.ExitBanner.size()));
    PutLe32(raw.Header, 72, static_cast<int32_t>(p.Logo.size()));

    const int64_t packageStart = static_cast<int64_t>(prefix.size());
    // Subtracting the prefix makes the offsets count from the start of the package, so they stay
    // the same for any prefix.
    const auto relative = [&](Section s) { return raw.SectionStart(s) - packageStart; };

    SectionBuilder items{relative(kItems), 0, {}, {}, p.Items.size(), 840};
    for (size_t i = 0; i < p.Items.size(); ++i) {
        // The second item is compressed and the first is not, so both forms are present. A plain
        // item has a packed size of 0.
        const bool compressed = i == 1;
        const std::string stored = compressed ? Zlib(p.Items[i]) : p.Items[i];
        std::string record = RecordHead(840, items.NextOffset(), int32_t(p.Items[i].size()),
                                        compressed ? int32_t(stored.size()) : 0);
        PutBytes(record, 12, compressed ? ".mpegX" : ".jpg");  // 'X' sits in the padding
        PutLe32(record, 572, -1);
        items.records += record;
        items.chunks += stored;
    }
    raw.Sections[kItems] = items.Finish();
    PutLe32(raw.Header, 8, static_cast<int32_t>(p.Items.size()));

    SectionBuilder masks{relative(kMasks), 0, {}, {}, p.Masks.size(), 16};
    std::string mask = RecordHead(16, masks.NextOffset(), int32_t(p.Masks[0].size()), 0);
    mask[12] = 1;
    masks.records += mask;
    masks.chunks += p.Masks[0];
    raw.Sections[kMasks] = masks.Finish();
    PutLe32(raw.Header, 16, 1);

    SectionBuilder sounds{relative(kEnterSounds), 0, {}, {}, p.EnterSounds.size(), 20};
    std::string sound = RecordHead(20, sounds.NextOffset(), int32_t(p.EnterSounds[0].size()), 0);
    // Here a length byte of 5 stands before the five characters, unlike the extension in an item
    // record, which starts directly at offset 12.
    PutBytes(sound, 12, "\x05.flac");
    sounds.records += sound;
    sounds.chunks += p.EnterSounds[0];
    raw.Sections[kEnterSounds] = sounds.Finish();
    PutLe32(raw.Header, 84, 1);

    raw.Sections[kBackground] = Zlib(p.Background);
    PutLe32(raw.Header, 36, static_cast<int32_t>(p.Background.size()));

    // Start and origin are both 0 because melody offsets count from their own section, so the
    // sections in front do not matter here.
    SectionBuilder melodies{0, 0, {}, {}, p.Melodies.size(), 840};
    for (size_t i = 0; i < p.Melodies.size(); ++i) {
        const bool compressed = i == 1;
        const std::string stored = compressed ? Zlib(p.Melodies[i]) : p.Melodies[i];
        std::string record = RecordHead(840, melodies.NextOffset(), int32_t(p.Melodies[i].size()),
                                        compressed ? int32_t(stored.size()) : 0);
        PutBytes(record, 12, ".mp3");
        melodies.records += record;
        melodies.chunks += stored;
    }
    raw.Sections[kMelodies] = melodies.Finish();
    PutLe32(raw.Header, 12, static_cast<int32_t>(p.Melodies.size()));

    raw.Strings[0] = "Standard Saver";
    raw.Strings[2] = "https://example.org/";
    raw.Strings[16] = std::string("\x01\x05\x78", 3);
    raw.Strings[17] = "Screen Saver\r\nAbout=Info";
    // Comes last, when all sections and strings have their final lengths.
    raw.SetSizes();
    return p;
}

}  // namespace ss::test
