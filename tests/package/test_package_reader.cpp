/*
 * Builds packages in memory, changes chosen bytes, writes them to a temporary file and checks what
 * ReadPackage and ReadTrailer make of them. The layout the tests rely on ends with a trailer of
 * 230 bytes, a header of 220 followed by a magic of 10, and header fields are addressed by their
 * offset in it. Field tests plant values that reveal a wrong offset or width, locator tests
 * extract the carried files and compare them with the originals, and damage tests expect a
 * PackageError. After a change to sections or strings, SetSizes has to run before Bytes, or the
 * header no longer describes the content.
 */
#include "package/package_reader.h"

#include "package/allocation_probe.h"
#include "package/chunk_extract.h"
#include "package/raw_package.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <functional>

namespace ss {
namespace {

using test::PutBytes;
using test::PutLe32;
using test::RawPackage;

class PackageReaderTest : public ::testing::Test {
protected:
    // The default name is the same each time, so a second Write in one test replaces the first
    // file.
    std::string Write(const std::string& bytes, const std::string& name = "saver.scr") {
        return test::WriteFile(dir_.path().toStdString(), name, bytes);
    }
    std::string Write(const RawPackage& raw) { return Write(raw.Bytes()); }
    std::string TempPath(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }

    QTemporaryDir dir_;
};

TEST_F(PackageReaderTest, ReadsEveryHeaderFieldAtItsOffset) {
    test::StandardPackage standard = test::MakeStandardPackage(std::string(1000, 'P'));
    std::string& header = standard.Raw.Header;
    // Bytes that belong to no field get a conspicuous value, so a field read from one of them, or
    // running into one, does not pass by finding zeros.
    for (const int reserved : {52, 53, 54, 55, 131, 151, 175, 199, 217, 218, 219}) {
        header[reserved] = '\xEE';
    }
    // One table of offsets and member pointers drives both the writing and the checking, so a new
    // field needs a single entry.
    const std::pair<int, int32_t PackageHeader::*> ints[] = {
        {20, &PackageHeader::DefaultSeconds},    {24, &PackageHeader::DefaultDisplayOrder},
        {88, &PackageHeader::BackgroundColor},   {92, &PackageHeader::BackgroundColor2},
        {96, &PackageHeader::BackgroundPattern}, {100, &PackageHeader::BackgroundPictureMode},
        {108, &PackageHeader::DefaultStretch},   {132, &PackageHeader::DefaultEffectSpeed},
        {200, &PackageHeader::LogoAnchor},       {204, &PackageHeader::LogoOffsetX},
        {208, &PackageHeader::LogoOffsetY},      {212, &PackageHeader::LogoTransparentColor},
    };
    for (const auto& [offset, member] : ints) {
        // The value differs per field, for example -70020 at offset 20, so two swapped fields are
        // noticed. It is negative and too large for 16 bits, which also exposes a lost sign or a
        // short read.
        PutLe32(header, offset, -70000 - offset);
    }
    const std::pair<int, bool PackageHeader::*> flags[] = {
        {104, &PackageHeader::BackgroundFromDesktop},
        {105, &PackageHeader::RandomBackgroundColors},
        {106, &PackageHeader::RandomBackgroundPattern},
        {107, &PackageHeader::RepaintBackgroundPerItem},
        {112, &PackageHeader::DefaultLoop},
        {113, &PackageHeader::DefaultMute},
        {114, &PackageHeader::DefaultShuffleMelody},
        {115, &PackageHeader::DefaultDesktopStart},
        {116, &PackageHeader::IntroItem},
        {117, &PackageHeader::MuteVideoSound},
        {118, &PackageHeader::AllowCustomPlaylist},
        {119, &PackageHeader::DefaultPlayOneRandom},
        {120, &PackageHeader::DefaultExitMouseMove},
        {121, &PackageHeader::DefaultExitMouseButton},
        {122, &PackageHeader::DefaultExitKeyboard},
        {123, &PackageHeader::DefaultExitESC},
        {124, &PackageHeader::DefaultDisableTwoMonitors},
        {125, &PackageHeader::AllowWallpaperKey},
        {126, &PackageHeader::HideGeneralTab},
        {127, &PackageHeader::HidePositionTab},
        {128, &PackageHeader::HideEffectsTab},
        {129, &PackageHeader::HideSoundTab},
        {130, &PackageHeader::HideBehaviorTab},
        {216, &PackageHeader::AllowExeMode},
    };
    const char flagBytes[] = {0, 1, '\xFF'};  // any non-zero byte is true
    for (const auto& [offset, member] : flags) {
        // The remainder of the offset picks the byte, so neighbours differ: 104 gives 0xFF, 105
        // gives 0 and 106 gives 1. A read shifted by one would find the wrong truth value at many
        // offsets.
        header[offset] = flagBytes[offset % 3];
    }
    // Three extensions of five bytes lie side by side at 136, 141 and 146. The first two fill
    // their fields, so a reader looking for a terminator would run into the next one.
    PutBytes(header, 136, ".jpeg.tiff.png");  // five characters need no terminator

    const std::string bytes = standard.Raw.Bytes();
    const Package package = ReadPackage(Write(bytes), true);

    for (const auto& [offset, member] : ints) {
        EXPECT_EQ(package.Header.*member, -70000 - offset) << "offset " << offset;
    }
    for (const auto& [offset, member] : flags) {
        // Matches the bytes above: a remainder of 0 selected the zero byte, the other two a true
        // one.
        EXPECT_EQ(package.Header.*member, offset % 3 != 0) << "offset " << offset;
    }
    EXPECT_EQ(package.Header.BackgroundExt, ".jpeg");
    EXPECT_EQ(package.Header.ExitBannerExt, ".tiff");
    EXPECT_EQ(package.Header.LogoExt, ".png");
    EXPECT_EQ(package.Header.FileSizeSlot, static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(package.FileSize, static_cast<int64_t>(bytes.size()));
    // The 1000 bytes put in front stand for a program preceding the package, so the start must be
    // worked out and not taken as 0.
    EXPECT_EQ(package.PackageStart, 1000);
    EXPECT_EQ(package.Header.ItemCount, 2);
    EXPECT_EQ(package.Header.MelodyCount, 2);
}

TEST_F(PackageReaderTest, ReadsRecordFieldsAtTheirOffsets) {
    test::StandardPackage standard = test::MakeStandardPackage();
    std::string& item = standard.Raw.Sections[test::kItems];  // record 0 at its start
    const std::pair<int, int32_t ItemRecord::*> ints[] = {
        {20, &ItemRecord::CaptionAnchor},     {24, &ItemRecord::CaptionColor},
        {28, &ItemRecord::CaptionOffsetX},    {32, &ItemRecord::CaptionOffsetY},
        {36, &ItemRecord::CaptionBackColor},  {292, &ItemRecord::CaptionFontStyle},
        {296, &ItemRecord::CaptionFontSize},  {552, &ItemRecord::CaptionTransparent},
        {556, &ItemRecord::CaptionMultiLine}, {560, &ItemRecord::CaptionShadow},
        {564, &ItemRecord::Duration},         {568, &ItemRecord::Stretch},
        {572, &ItemRecord::MaskIndex},        {576, &ItemRecord::EnterSoundIndex},
        {580, &ItemRecord::ImageFlags},       {836, &ItemRecord::EffectSpeed},
    };
    for (const auto& [offset, member] : ints) {
        // The base consists of four different bytes, so a wrong byte order shows, and adding the
        // offset makes each field's value its own: offset 20 holds 0x01020318.
        PutLe32(item, offset, 0x01020304 + offset);
    }
    // The first byte is the length, 7. The literal is split because C is a hexadecimal digit, and
    // "\x07C" would be read as the single byte 0x7C.
    PutBytes(item, 40,
             "\x07"
             "Courier");
    // A length of 0x0C is 12: three letters, CR, LF, five letters, a space and the byte 0xE4. With
    // the length byte that makes the 13 bytes given. The 0xE4 must come back as it is, without any
    // conversion of the text.
    PutBytes(item, 300, std::string("\x0CTwo\r\nLines \xE4", 13));
    PutBytes(item, 584, "\x03\x01\x02\x78");

    const Package package = ReadPackage(Write(standard.Raw), true);

    // The size is asserted before the records are indexed, since a missing record would otherwise
    // be read out of bounds.
    ASSERT_EQ(package.ItemTable.size(), 2u);
    const ItemRecord& first = package.ItemTable[0];
    for (const auto& [offset, member] : ints) {
        EXPECT_EQ(first.*member, 0x01020304 + offset) << "offset " << offset;
    }
    EXPECT_EQ(first.CaptionFontName, "Courier");
    EXPECT_EQ(first.CaptionText, std::string("Two\r\nLines \xE4"));
    EXPECT_EQ(first.Effects, "\x01\x02\x78");
    EXPECT_EQ(first.Extension, ".jpg");
    EXPECT_EQ(package.ItemTable[1].Extension, ".mpeg");
    ASSERT_EQ(package.MaskTable.size(), 1u);
    EXPECT_EQ(package.MaskTable[0].MaskFormat, 1);
    ASSERT_EQ(package.EnterSoundTable.size(), 1u);
    EXPECT_EQ(package.EnterSoundTable[0].Extension, ".flac");
    ASSERT_EQ(package.MelodyTable.size(), 2u);
    EXPECT_EQ(package.MelodyTable[1].Extension, ".mp3");
    EXPECT_EQ(package.Strings.SaverName(), "Standard Saver");
    EXPECT_EQ(package.Strings.WebsiteUrl(), "https://example.org/");
    EXPECT_EQ(package.Strings.DefaultEffects(), "\x01\x05\x78");
    EXPECT_EQ(package.Strings.UiStringTableText(), "Screen Saver\r\nAbout=Info");
}

TEST_F(PackageReaderTest, ShortStringsStayInsideTheirFields) {
    test::StandardPackage standard = test::MakeStandardPackage();
    std::string& item = standard.Raw.Sections[test::kItems];
    PutBytes(item, 300, "\x00garbage after an empty caption");
    // A length byte of 255 exceeds the field, so the reader has to limit it to 251.
    item[584] = '\xFF';  // longer than the 251 characters the field holds
    // Fills the field exactly: 585 + 251 = 836, where EffectSpeed begins. Following the length
    // byte would take in the four bytes of that number.
    item.replace(585, 251, 251, 'e');
    // Shows that the number after the overlong string is still read from its own place.
    PutLe32(item, 836, 7);

    const Package package = ReadPackage(Write(standard.Raw), true);

    EXPECT_EQ(package.ItemTable[0].CaptionText, "");
    EXPECT_EQ(package.ItemTable[0].Effects, std::string(251, 'e'));
    EXPECT_EQ(package.ItemTable[0].EffectSpeed, 7);
}

// Each locator adds up sizes and offsets from the header, so one wrong sum would yield bytes of a
// neighbouring section. The 777 bytes in front make a forgotten package start visible.
TEST_F(PackageReaderTest, ChunkLocatorsFindEveryCarriedFile) {
    const test::StandardPackage standard = test::MakeStandardPackage(std::string(777, 'P'));
    const Package package = ReadPackage(Write(standard.Raw), true);
    // All chunks go to the same file, one after the other, and are read back at once.
    const auto extracted = [&](const ChunkRef& chunk) {
        const std::string dest = TempPath("chunk");
        ExtractChunk(package.FilePath, dest, chunk);
        return test::ReadFile(dest);
    };

    EXPECT_EQ(extracted(FlashOcxChunk(package)), standard.FlashOcx);
    EXPECT_EQ(extracted(PreviewChunk(package)), standard.Preview);
    EXPECT_EQ(extracted(WebBannerChunk(package)), standard.WebBanner);
    EXPECT_EQ(extracted(ExitBannerChunk(package)), standard.ExitBanner);
    EXPECT_EQ(extracted(LogoChunk(package)), standard.Logo);
    EXPECT_EQ(extracted(BackgroundChunk(package)), standard.Background);
    for (size_t i = 0; i < standard.Items.size(); ++i) {
        EXPECT_EQ(extracted(ItemChunk(package, package.ItemTable[i])), standard.Items[i]) << i;
    }
    EXPECT_EQ(extracted(MaskChunk(package, package.MaskTable[0])), standard.Masks[0]);
    EXPECT_EQ(extracted(EnterSoundChunk(package, package.EnterSoundTable[0])),
              standard.EnterSounds[0]);
    for (size_t i = 0; i < standard.Melodies.size(); ++i) {
        EXPECT_EQ(extracted(MelodyChunk(package, package.MelodyTable[i])), standard.Melodies[i])
            << i;
    }
}

// The trailer is enough for these two chunks, so they can be found without reading tables or
// strings.
TEST_F(PackageReaderTest, TrailerAloneLocatesThePreviewAndTheFlashControl) {
    const test::StandardPackage standard = test::MakeStandardPackage(std::string(300, 'P'));
    const std::string path = Write(standard.Raw);

    const std::optional<Package> trailer = ReadTrailer(path);

    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->PackageStart, 300);
    const std::string dest = TempPath("preview.bmp");
    ExtractChunk(path, dest, PreviewChunk(*trailer));
    EXPECT_EQ(test::ReadFile(dest), standard.Preview);
    ExtractChunk(path, dest, FlashOcxChunk(*trailer));
    EXPECT_EQ(test::ReadFile(dest), standard.FlashOcx);
}

TEST_F(PackageReaderTest, TrailerCheckGivesNothingWithoutTheMagic) {
    RawPackage raw = test::MakeStandardPackage().Raw;
    // The same length as the original, so only the comparison of the magic can fail, not the size
    // of the file.
    raw.Magic = "VOZEDORORE";
    EXPECT_FALSE(ReadTrailer(Write(raw)).has_value());
    // 100 bytes cannot hold the 230 of a trailer. This and a missing file also give an empty
    // result here, where ReadPackage throws.
    EXPECT_FALSE(ReadTrailer(Write(std::string(100, 'x'), "short")).has_value());
    EXPECT_FALSE(ReadTrailer(TempPath("missing")).has_value());
}

TEST_F(PackageReaderTest, ConfigurationReadSkipsTheTablesAndKeepsTheCounts) {
    RawPackage raw = test::MakeStandardPackage().Raw;
    // With the tables this count is rejected, as RejectsDamagedPackages shows. Here it comes back
    // unverified, so it must not be used to size or index anything.
    PutLe32(raw.Header, 8, 0x7FFFFFFF);  // never read in this mode, so never checked

    const Package package = ReadPackage(Write(raw), false);

    EXPECT_TRUE(package.ItemTable.empty());
    EXPECT_TRUE(package.MaskTable.empty());
    EXPECT_TRUE(package.EnterSoundTable.empty());
    EXPECT_TRUE(package.MelodyTable.empty());
    EXPECT_EQ(package.Header.ItemCount, 0x7FFFFFFF);
    EXPECT_EQ(package.Header.MelodyCount, 2);
    EXPECT_EQ(package.Strings.SaverName(), "Standard Saver");
}

TEST_F(PackageReaderTest, EmptyPackageHasEmptyTables) {
    // Has no items or other sections, just a name, so the zero counts must lead to empty tables
    // and not to an error.
    RawPackage raw;
    raw.Strings[0] = "Empty";
    raw.SetSizes();

    const Package package = ReadPackage(Write(raw), true);

    EXPECT_TRUE(package.ItemTable.empty());
    EXPECT_TRUE(package.MelodyTable.empty());
    EXPECT_EQ(package.Strings.SaverName(), "Empty");
}

TEST_F(PackageReaderTest, NegativeBackgroundSizeIsReadAndItsExtractionAttempted) {
    test::StandardPackage standard = test::MakeStandardPackage();
    RawPackage& raw = standard.Raw;
    // Moves 16 bytes from the background into the enter-sound section, so the melody
    // section and the strings stay where they are.
    raw.Sections[test::kBackground].clear();
    // Runs before the two sizes are overwritten, because it would set them back to the real ones.
    raw.SetSizes();
    PutLe32(raw.Header, 80, static_cast<int32_t>(raw.Sections[test::kEnterSounds].size() + 16));
    // The two changes cancel out: an enter-sound size larger by 16 and a background of -16 leave
    // the sum as it was, so whatever follows is still found.
    PutLe32(raw.Header, 32, -16);
    const std::string dest = TempPath("SSBG.jpg");
    // The stale picture must not survive an extraction that has nothing to write.
    test::WriteFile(dir_.path().toStdString(), "SSBG.jpg", "stale picture");

    const Package package = ReadPackage(Write(raw), true);
    ExtractChunk(package.FilePath, dest, BackgroundChunk(package));

    EXPECT_EQ(package.Header.BackgroundPackedSize, -16);
    // A negative stored size still counts as compressed, so the chunk goes the inflating way,
    // which yields no bytes.
    EXPECT_TRUE(BackgroundChunk(package).Compressed);
    EXPECT_EQ(package.MelodyTable.size(), 2u);
    EXPECT_EQ(package.Strings.SaverName(), "Standard Saver");
    EXPECT_EQ(test::ReadFile(dest), "");
}

// A file that cannot be read is described with the system's reason; the path is the
// reporter's to add.
TEST_F(PackageReaderTest, SaysWhyAFileCannotBeRead) {
    const std::string folder = dir_.path().toStdString();
    const std::string plain = Write("not a package");
    // The second path treats a plain file as a folder, which gives a different system error from a
    // missing file. The last file opens and reads well but has no trailer.
    const struct {
        std::string path, message;
    } cases[] = {
        {folder + "/missing.scr", "cannot open the file: No such file or directory"},
        {plain + "/saver.scr", "cannot open the file: Not a directory"},
        {folder, "it is a folder, not a file"},
        {plain, "no package at the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            ReadPackage(c.path, true);
            // Reached just when nothing was thrown. It records a failure without throwing itself,
            // so the handler below does not hide it.
            ADD_FAILURE() << "read";
        } catch (const PackageError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// Every damaged package gives the error, and no allocation exceeds the file's size
// whatever the header claims.
void ExpectRejected(const std::string& path, size_t fileSize, bool withTables = true) {
    // Created before the read so that it sees the allocations made during it.
    test::AllocationProbe probe;
    EXPECT_THROW(ReadPackage(path, withTables), PackageError);
    // The extra 65536 bytes leave room for allocations that do not grow with the file. A table
    // sized from a count of 2^31-1 would exceed this by far.
    EXPECT_LE(probe.Largest(), fileSize + 65536);
}

TEST_F(PackageReaderTest, RejectsDamagedPackages) {
    using Damage = std::function<void(RawPackage&, std::string & bytes)>;
    // Returns a change that writes a number at a header offset, counted from 230 bytes before the
    // end: offset 8 lands at size - 222. The values are captured by copy because the function is
    // called after setInt has returned.
    const auto setInt = [](int offset, int32_t value) -> Damage {
        return [=](RawPackage&, std::string& bytes) {
            PutLe32(bytes, bytes.size() - 230 + offset, value);
        };
    };
    // The magic takes the last 10 bytes. The replacements have the same length, so the size of the
    // file does not change.
    const auto setMagic = [](const char* magic) -> Damage {
        return
            [=](RawPackage&, std::string& bytes) { bytes.replace(bytes.size() - 10, 10, magic); };
    };
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"magic in upper case", setMagic("VOZEDORORE")},
        {"magic in lower case", setMagic("vozedorore")},
        {"no magic", setMagic("0123456789")},
        {"TotalSize larger than the file", setInt(0, 0x7FFFFFFF)},
        {"TotalSize negative", setInt(0, -5)},
        {"TotalSize smaller than the trailer", setInt(0, 229)},
        {"item count 2^31-1", setInt(8, 0x7FFFFFFF)},
        {"item count negative", setInt(8, -1)},
        {"melody count 2^31-1", setInt(12, 0x7FFFFFFF)},
        {"mask count 2^31-1", setInt(16, 0x7FFFFFFF)},
        {"enter-sound count 2^31-1", setInt(84, 0x7FFFFFFF)},
        {"item section of 2 GB", setInt(28, 0x7FFFFFFF)},
        {"Flash control of 2 GB", setInt(60, 0x7FFFFFFF)},
        {"preview size far negative", setInt(44, -1000000)},
        {"melody section of 2 GB", setInt(48, 0x7FFFFFFF)},
        {"background size far negative", setInt(32, -1000000)},
        {"last string claims 65535 characters",
         [](RawPackage& raw, std::string& bytes) {
             // The last string holds 10 characters; its length field precedes them.
             const size_t lengthAt = bytes.size() - 230 - raw.Strings[17].size() - 2;
             // Both bytes of the 16-bit length become 0xFF, which makes 65535. The string block
             // ends where the trailer begins, so the length field lies at size - 230 - 10 - 2 =
             // size - 242.
             bytes[lengthAt] = '\xFF';
             bytes[lengthAt + 1] = '\xFF';
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new package for each case, so that one damage does not add to another.
        RawPackage raw = test::MakeStandardPackage().Raw;
        raw.Strings[17] = "0123456789";
        raw.SetSizes();
        std::string bytes = raw.Bytes();
        // Changes the finished bytes, after SetSizes, so nothing brings the header back into
        // agreement with the content.
        c.damage(raw, bytes);
        ExpectRejected(Write(bytes), bytes.size());
    }
}

TEST_F(PackageReaderTest, RejectsPackagesCutAtEverySectionBoundary) {
    const RawPackage raw = test::MakeStandardPackage().Raw;
    const std::string bytes = raw.Bytes();
    const std::string trailer = bytes.substr(bytes.size() - 230);
    // An empty file and one shorter than a trailer come first; the section starts and two cuts
    // near the end are added to them.
    std::vector<size_t> boundaries = {0, 100};
    for (int s = 0; s < test::kSectionCount; ++s) {
        boundaries.push_back(raw.SectionStart(static_cast<test::Section>(s)));
    }
    boundaries.push_back(bytes.size() - 230);  // the string block start
    boundaries.push_back(bytes.size() - 10);   // the magic
    for (const size_t cut : boundaries) {
        SCOPED_TRACE(cut);
        const std::string head = bytes.substr(0, cut);
        ExpectRejected(Write(head), head.size());
        // At exactly size - 230 nothing would be lost, and putting the trailer back would restore
        // the valid package. Just the earlier cuts are therefore tried with it.
        if (cut < bytes.size() - 230) {
            // The trailer still has its magic and the old sizes, so the reader gets past the first
            // check and must notice that the sizes no longer fit the file.
            const std::string keptTrailer = head + trailer;  // content lost, trailer intact
            ExpectRejected(Write(keptTrailer), keptTrailer.size());
        }
    }
    ExpectRejected(TempPath("missing"), 0);
}

}  // namespace
}  // namespace ss
