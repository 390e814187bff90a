// The writer's C++ interface, as tests and the demo use it to make packages.
#include "sspack/package_writer.h"

#include "package/chunk_extract.h"
#include "package/package_reader.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include "support/small_disk.h"
#include "support/zero_stream.h"

namespace ss {
namespace {

// Gives a marker instead of an empty string on failure, so a file that cannot be read does not
// pass for an empty one.
std::string ReadAll(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                          : std::string("<unreadable>");
}

class PackageWriterTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so equal names in different tests are
    // different files.
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    QTemporaryDir dir_;
};

TEST_F(PackageWriterTest, WritesInMemoryFilesThatTheReaderFindsAgain) {
    PackageContents contents;
    contents.Header.DefaultSeconds = 9;
    contents.Strings.Strings[StringBlock::kSaverName] = "Writer";
    contents.Logo = PackFile{{}, "logo bytes"};
    contents.Header.LogoExt = ".png";
    PackRecord<ItemRecord> plain;
    plain.File.Bytes = "plain item";
    plain.Record.Extension = ".jpg";
    plain.Record.CaptionText = "Caption";
    // The copy keeps the extension and caption; just the bytes and the compression differ between
    // the two items.
    PackRecord<ItemRecord> packed = plain;
    // One letter repeated deflates well, which the check below for a packed size under 5000
    // depends on.
    packed.File.Bytes = std::string(5000, 'z');
    packed.Compress = true;
    contents.Items = {plain, packed};
    PackRecord<MelodyRecord> melody;
    melody.File.Bytes = "tune";
    melody.Record.Extension = ".mp3";
    contents.Melodies = {melody};

    WritePackage(contents, Path("saver.scr"));
    const Package package = ReadPackage(Path("saver.scr"), true);

    EXPECT_EQ(package.Header.DefaultSeconds, 9);
    EXPECT_EQ(package.Strings.SaverName(), "Writer");
    // The table is indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(package.ItemTable.size(), 2u);
    EXPECT_EQ(package.ItemTable[0].CaptionText, "Caption");
    // A packed size of 0 marks a chunk stored as it is; a compressed one gives its stored length.
    EXPECT_EQ(package.ItemTable[0].PackedSize, 0);
    EXPECT_GT(package.ItemTable[1].PackedSize, 0);
    EXPECT_LT(package.ItemTable[1].PackedSize, 5000);
    const std::pair<ChunkRef, std::string> chunks[] = {
        {ItemChunk(package, package.ItemTable[0]), "plain item"},
        {ItemChunk(package, package.ItemTable[1]), std::string(5000, 'z')},
        {MelodyChunk(package, package.MelodyTable[0]), "tune"},
        {LogoChunk(package), "logo bytes"},
    };
    for (const auto& [chunk, expected] : chunks) {
        // The chunks go to the same file one after another. Their lengths are 10, 5000, 4 and 10
        // bytes, so a tail left over from a longer one would show in the comparison.
        ExtractChunk(package.FilePath, Path("chunk"), chunk);
        EXPECT_EQ(ReadAll(Path("chunk")), expected);
    }
}

// A chunk far larger inflated than a test should hold in memory comes as its stream.
TEST_F(PackageWriterTest, StoresAStreamGivenForAChunkAsItIs) {
    const std::string stream = test::ZerosStream(8);
    // 8 MiB is 8388608 bytes, and has to match the mebibytes asked of ZerosStream.
    const int64_t inflated = 8 << 20;
    PackageContents contents;
    // The third value is the inflated size; with it the bytes are taken as a finished zlib stream.
    contents.ExitBanner = PackFile{{}, stream, inflated};
    contents.Header.ExitBannerExt = ".bmp";
    PackRecord<ItemRecord> video;
    video.File = PackFile{{}, stream, inflated};
    video.Record.Extension = ".avi";
    // Asking for compression as well must not deflate the stream a second time: the packed size is
    // expected to equal the stream's length.
    video.Compress = true;
    contents.Items = {video};

    WritePackage(contents, Path("saver.scr"));
    const Package package = ReadPackage(Path("saver.scr"), true);

    EXPECT_EQ(package.Header.ExitBannerPackedSize, int32_t(stream.size()));
    EXPECT_EQ(package.Header.ExitBannerUnpackedSize, inflated);
    ASSERT_EQ(package.ItemTable.size(), 1u);
    EXPECT_EQ(package.ItemTable[0].PackedSize, int32_t(stream.size()));
    EXPECT_EQ(package.ItemTable[0].UnpackedSize, inflated);
    for (const ChunkRef& chunk :
         {ItemChunk(package, package.ItemTable[0]), ExitBannerChunk(package)}) {
        ExtractChunk(package.FilePath, Path("chunk"), chunk);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes of zeros on a
        // mismatch.
        EXPECT_TRUE(ReadAll(Path("chunk")) == std::string(size_t(inflated), '\0'));
    }
}

TEST_F(PackageWriterTest, RefusesContentThatDoesNotFitNamingTheField) {
    PackageContents tooLong;
    tooLong.Items.resize(2);
    // The fault sits in the second item, so the error has to carry the right index and not just
    // the table's name.
    tooLong.Items[1].Record.CaptionText = std::string(252, 'c');
    PackageContents unreadable;
    unreadable.Background = PackFile{Path("missing.jpg"), {}};

    for (const auto& [contents, field] :
         {std::pair{tooLong, "items[1].CaptionText"}, std::pair{unreadable, "background.file"}}) {
        try {
            WritePackage(contents, Path("bad.scr"));
            ADD_FAILURE() << field << " was accepted";
        } catch (const PackContentsError& error) {
            // Only the start is compared, which leaves the wording after the field's name free.
            EXPECT_TRUE(std::string(error.what()).starts_with(field)) << error.what();
        }
        // A refused package must leave no file at its path.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("bad.scr"))));
    }
}

// A disk that fills up under the package is the package's fault, not its inputs'.
TEST_F(PackageWriterTest, AFullDiskIsBlamedOnThePackage) {
    test::SmallDisk disk;
    // The test needs a mounted small disk; where there is none it is skipped with the reason, not
    // failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    const std::string input = Path("big.jpg");
    {
        // The block closes the file, which flushes it, before WritePackage reads it.
        QFile file(QString::fromStdString(input));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The mebibyte has to outgrow the small disk, or the write would succeed and the test
        // fail.
        file.write(QByteArray(1 << 20, 'x'));
    }
    PackageContents contents;
    PackRecord<ItemRecord> item;
    item.File.Path = input;
    item.Record.Extension = ".jpg";
    contents.Items.push_back(item);
    // Only the package goes to the small disk; the input stays in the fixture's folder, so running
    // out of room can concern the output alone.
    const std::string out = (disk.Path() / "saver.scr").string();

    try {
        WritePackage(contents, out);
        ADD_FAILURE() << "written";
    } catch (const PackWriteError& error) {
        const std::string message = error.what();
        // The message has to open with the package's path, give the system's reason and leave the
        // input's path out, so that the user looks at the right disk.
        EXPECT_TRUE(message.starts_with("cannot write " + out)) << message;
        EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
        EXPECT_EQ(message.find(input), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace ss
