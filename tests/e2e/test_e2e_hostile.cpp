// Damaged and hostile savers through the whole player, as they arrive by download or
// e-mail: a package the reader refuses gets the fixed error box and status 1; a hostile
// item is left out with a line on stderr while the show goes on. None crashes, hangs,
// exceeds kPeakMemoryBoundKb of resident memory or writes outside its private folder.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>
#include <filesystem>
#include <functional>

#include "player_run.h"
#include "support/gif_writer.h"
#include "support/qt_test_support.h"
#include "support/largest_picture.h"
#include "support/small_disk.h"
#include "support/zero_stream.h"

namespace ss::e2e {
namespace {

// A show of 800 x 600 items peaks near 170 MB, the error box near 160 MB; a claimed
// size taken at its word (40 GB of pixels, 4 GB of item records) goes far past.
constexpr qint64 kPeakMemoryBoundKb = 300 * 1024;

// Offsets in the 230-byte trailer (header, then magic) at the end of the file.
constexpr int kTrailerSize = 230;
constexpr int kTotalSize = 0, kItemCount = 8, kItemSectionSize = 28, kPreviewImageSize = 44;
// Offsets in an item record: the first record starts the file, since the test
// packages carry no section before the items.
constexpr int kChunkOffset = 0, kUnpackedSize = 4, kPackedSize = 8;

void PutLe32(QByteArray& bytes, qsizetype at, int32_t value) {
    qToLittleEndian(value, bytes.data() + at);
}
void SetTrailerField(QByteArray& bytes, int offset, int32_t value) {
    PutLe32(bytes, bytes.size() - kTrailerSize + offset, value);
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray chunk(4, '\0');
    qToBigEndian(uint32_t(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))),
                 crc.data());
    return chunk + body + crc;
}

// A PNG whose header claims 100000 x 100000 RGBA pixels, with one tiny row of data.
std::string HugePng() {
    QByteArray header(13, '\0');
    qToBigEndian(uint32_t(100000), header.data());
    qToBigEndian(uint32_t(100000), header.data() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    uLongf size = 64;
    QByteArray row(16, '\0'), packed(int(size), '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(row.data()), uLong(row.size()));
    packed.resize(int(size));
    return (QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
            PngChunk("IDAT", packed) + PngChunk("IEND", {}))
        .toStdString();
}

// A 32-bit bitmap whose header claims 100000 x 100000 pixels, followed by a few.
std::string HugeBmp() {
    QByteArray bmp(54 + 64, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, int32_t(bmp.size()));
    PutLe32(bmp, 10, 54);  // pixels start
    PutLe32(bmp, 14, 40);  // info header size
    PutLe32(bmp, 18, 100000);
    PutLe32(bmp, 22, 100000);
    bmp[26] = 1;   // planes
    bmp[28] = 32;  // bits per pixel
    return bmp.toStdString();
}

// A GIF of one 2 x 2 frame on a logical screen of 65535 x 65535.
std::string HugeGif() {
    test::GifContents gif{QSize(65535, 65535), test::kTestColors, 0, true, {}};
    gif.frames.push_back({QRect(0, 0, 2, 2), {test::R, test::G, test::B, test::W}});
    return test::WriteGif(gif).toStdString();
}

// A zlib stream of 96 MiB of zeros, a tenth of a megabyte stored.
std::string ZipBomb() {
    static const std::string bomb = [] {
        z_stream stream{};
        deflateInit(&stream, Z_DEFAULT_COMPRESSION);
        std::string out;
        for (int mebibyte = 0; mebibyte < 96; ++mebibyte)
            out += test::DeflatedZeros(stream, mebibyte == 95 ? Z_FINISH : Z_NO_FLUSH);
        deflateEnd(&stream);
        return out;
    }();
    return bomb;
}

// A zlib stream of 2 GiB of zeros in 2 MB.
const std::string& GibibyteBomb() {
    static const std::string bomb = test::ZerosStream(2048);
    return bomb;
}

// The package of a one-second show of `first` followed by a red picture.
QByteArray ShowPackage(PlayerRun& run, const TestMediaItem& first) {
    TestShow show;
    show.itemCount = 1;
    if (!first.extension.empty()) show.media = {first};
    QFile file(run.WritePackage(show));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void Rewrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Files the run wrote outside the private folder, which it must leave empty.
QStringList WrittenOutside(const PlayerRun& run, const QStringList& before) {
    QStringList written;
    for (const QString& file : run.AllFiles())
        if (!before.contains(file) && file != QLatin1String("config/registry.ini.lock"))
            written << file;
    return written;
}

QProcessEnvironment PrivateTmp(const PlayerRun& run) {
    QDir(run.Folder()).mkpath(QStringLiteral("tmp"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), QDir(run.Folder()).filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("SSPLAYER_AUDIO"), QStringLiteral("null"));
    return env;
}

TEST(E2eHostile, ADamagedPackageGetsTheErrorBoxAndStatusOne) {
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"truncated trailer", [](QByteArray& bytes) { bytes.chop(100); }},
        {"wrong magic",
         [](QByteArray& bytes) { bytes.replace(bytes.size() - 10, 10, "VOZEdorora"); }},
        {"items in the millions", [](QByteArray& b) { SetTrailerField(b, kItemCount, 5000000); }},
        {"the item section past the end",
         [](QByteArray& b) { SetTrailerField(b, kItemSectionSize, 0x7FFFFFFF); }},
        {"a negative section size",
         [](QByteArray& b) { SetTrailerField(b, kPreviewImageSize, -1000000); }},
        {"a negative total size", [](QByteArray& b) { SetTrailerField(b, kTotalSize, -230); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        QByteArray bytes = ShowPackage(run, {});
        c.damage(bytes);
        const QString package = QDir(run.Folder()).filePath(QStringLiteral("show.scr"));
        Rewrite(package, bytes);
        const QStringList before = run.AllFiles();

        run.Start({"--package", package, "/s"}, PrivateTmp(run));
        QString box;
        ASSERT_TRUE(test::WaitUntil(
            [&] { return !(box = VisibleWindowTitled("Screen Saver")).isEmpty(); }, 5000))
            << run.Stderr().toStdString();
        const qint64 peak = run.PeakMemoryKb();
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, kPeakMemoryBoundKb);
        // The reason reaches stderr just before the box, but through a pipe.
        EXPECT_TRUE(test::WaitUntil(
            [&] { return run.Stderr().contains(QStringLiteral("ssplayer: %1: ").arg(package)); },
            2000))
            << run.Stderr().toStdString();
        Xdotool({"windowfocus", "--sync", box});
        Xdotool({"key", "Return"});
        ASSERT_TRUE(run.WaitForExit(4000));
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_EQ(WrittenOutside(run, before), QStringList{});
    }
}

TEST(E2eHostile, AHostileItemIsLeftOutWithALineAndTheShowGoesOn) {
    using Patch = std::function<void(QByteArray&)>;
    const auto recordField = [](int offset, int32_t value) -> Patch {
        return [=](QByteArray& bytes) { PutLe32(bytes, offset, value); };
    };
    const struct {
        const char* name;
        TestMediaItem item;
        Patch patch;
    } cases[] = {
        // Stored as they are, then marked compressed with a claim far below what they inflate to.
        {"a zip bomb",
         {".png", ZipBomb()},
         [](QByteArray& bytes) {
             PutLe32(bytes, kPackedSize, int32_t(ZipBomb().size()));
             PutLe32(bytes, kUnpackedSize, 64 << 20);
         }},
        // Taken at its word, it would fill the private folder for seconds while the
        // window stays unmapped and deaf to Esc.
        {"a bomb claiming 2 GiB",
         {".bmp", GibibyteBomb()},
         [](QByteArray& bytes) {
             PutLe32(bytes, kPackedSize, int32_t(GibibyteBomb().size()));
             PutLe32(bytes, kUnpackedSize, 0x7FFFFFFF);
         }},
        {"a PNG claiming 100000 x 100000 pixels", {".png", HugePng()}, {}},
        {"a bitmap claiming 100000 x 100000 pixels", {".bmp", HugeBmp()}, {}},
        {"a GIF on a screen of 65535 x 65535", {".gif", HugeGif()}, {}},
        {"an extension with path characters", {"/../a", HugePng()}, {}},
        {"a chunk past the end of the file",
         {".png", HugePng()},
         recordField(kChunkOffset, 0x7FFFFF00)},
        {"a negative chunk offset", {".png", HugePng()}, recordField(kChunkOffset, -4096)},
        {"a negative size", {".bmp", HugeBmp()}, recordField(kUnpackedSize, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        QByteArray bytes = ShowPackage(run, c.item);
        if (c.patch) c.patch(bytes);
        const QString package = QDir(run.Folder()).filePath(QStringLiteral("show.scr"));
        Rewrite(package, bytes);
        const QStringList before = run.AllFiles();

        run.Start({"--package", package, "/s"}, PrivateTmp(run));
        EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 6000))
            << "the show stopped at the hostile item: " << run.Stderr().toStdString();
        const qint64 peak = run.PeakMemoryKb();
        EXPECT_GT(peak, 0) << "the player ended: " << run.Stderr().toStdString();
        EXPECT_LT(peak, kPeakMemoryBoundKb);
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(run.WaitForExit(4000)) << "the player hangs";
        EXPECT_EQ(run.ExitCode(), 0) << run.Stderr().toStdString();
        const QStringList lines = run.Stderr().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(lines.isEmpty()) << "the item was left out without a word";
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith(QLatin1String("ssplayer: item 0 "))) << line.toStdString();
        EXPECT_EQ(run.LeftoverFiles(), QStringList{});
        EXPECT_EQ(WrittenOutside(run, before), QStringList{});
    }
}

// A private folder on a disk too small for an item: the item is left out with the
// cause, the rest of the show plays from the same folder.
TEST(E2eHostile, AnItemTheDiskCannotTakeIsLeftOutWithItsCause) {
    test::SmallDisk disk(256);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    QImage noise(320, 320, QImage::Format_RGB32);  // a 400 KB bitmap that does not shrink
    uint32_t state = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, state = state * 1664525 + 1013904223);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "BMP");

    PlayerRun run;
    ShowPackage(run, {".bmp", bmp.toStdString()});
    QProcessEnvironment env = PrivateTmp(run);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(disk.Path().string()));
    run.Start({"--package", QDir(run.Folder()).filePath(QStringLiteral("show.scr")), "/s"}, env);
    EXPECT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 6000))
        << run.Stderr().toStdString();
    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000));
    EXPECT_EQ(run.ExitCode(), 0);
    // Refused before a byte is written: the file does not fit in what the disk has free.
    EXPECT_TRUE(run.Stderr().startsWith(
        QLatin1String("ssplayer: item 0 (.bmp) cannot be shown: a file of ")))
        << run.Stderr().toStdString();
    EXPECT_NE(run.Stderr().indexOf(QLatin1String(" bytes free for ")), -1);
    EXPECT_TRUE(std::filesystem::is_empty(disk.Path() / "ssplayer")) << "files stay behind";
}

// The size of the one file in the run's private folder; 0 when it holds none or more.
qint64 OnlyFileSize(const PlayerRun& run) {
    const QStringList files = run.LeftoverFiles();
    return files.size() == 1 ? QFileInfo(files[0]).size() : 0;
}

// The 44-byte header of a 16-bit stereo WAV file at 44100 Hz with `dataBytes` of sound.
std::string WavHeader(int32_t dataBytes) {
    QByteArray header(44, '\0');
    header.replace(0, 4, "RIFF");
    PutLe32(header, 4, 36 + dataBytes);
    header.replace(8, 8, "WAVEfmt ");
    PutLe32(header, 16, 16);
    qToLittleEndian<uint16_t>(1, header.data() + 20);  // PCM
    qToLittleEndian<uint16_t>(2, header.data() + 22);
    PutLe32(header, 24, 44100);
    PutLe32(header, 28, 44100 * 4);
    qToLittleEndian<uint16_t>(4, header.data() + 32);
    qToLittleEndian<uint16_t>(16, header.data() + 34);
    header.replace(36, 4, "data");
    PutLe32(header, 40, dataBytes);
    return header.toStdString();
}

// Legitimate files of hundreds of megabytes, their zeros stored in a thousandth of that:
// the show is on screen before one is extracted, and Esc while it is extracted or
// decoded ends it at once with nothing left behind.
TEST(E2eHostile, EscDuringALargeFilesExtractionEndsTheShowAndLeavesNothing) {
    constexpr int kVideoMebibytes = 2047, kMelodyMebibytes = 511;
    const auto video = [](PackageContents& contents) {
        PackRecord<ItemRecord> item;
        item.File = {{}, test::ZerosStream(kVideoMebibytes), qint64(kVideoMebibytes) << 20};
        item.Record.Extension = ".avi";
        item.Compress = true;
        contents.Items.insert(contents.Items.begin(), item);
    };
    // Silence the player takes, should the extraction end before Esc.
    const auto melody = [](PackageContents& contents) {
        const std::string head = WavHeader(kMelodyMebibytes << 20);
        PackRecord<MelodyRecord> track;
        track.File = {{}, test::ZerosStream(kMelodyMebibytes, head),
                      qint64(head.size()) + (qint64(kMelodyMebibytes) << 20)};
        track.Record.Extension = ".wav";
        track.Compress = true;
        contents.Melodies.push_back(track);
    };
    // After the first item: what is extracted and decoded then is the worker's too.
    const auto picture = [](PackageContents& contents) {
        PackRecord<ItemRecord> item;
        item.File = test::LargestBmp();
        item.Record.Extension = ".bmp";
        item.Compress = true;
        contents.Items.push_back(item);
    };
    const struct {
        const char* name;
        std::function<void(PackageContents&)> add;
        qint64 bytes;
        // The show on screen: its window for the video that comes first, the first
        // picture under the music.
        std::function<bool()> shown;
        bool decoded;  // Esc goes once the file is whole, while it is decoded
    } cases[] = {
        {"the first item, a video of 2047 MiB", video, qint64(kVideoMebibytes) << 20,
         [] { return !VisibleWindowTitled(QStringLiteral("e2e show")).isEmpty(); }, false},
        {"a melody of 511 MiB, near the most a sound may take", melody,
         qint64(kMelodyMebibytes) << 20, [] { return SameColor(CentreColor(), kItemColors[0]); },
         false},
        {"the second item, a picture just under what one may take", picture,
         *test::LargestBmp().InflatedSize, [] { return SameColor(CentreColor(), kItemColors[0]); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        if (std::filesystem::space(run.Folder().toStdString()).available < uintmax_t(2 * c.bytes))
            GTEST_SKIP() << "no room for the file beside the test's own";
        TestShow show;
        show.itemCount = 1;
        show.mute = false;
        PackageContents contents = ContentsOf(show, run.Folder());
        c.add(contents);
        run.Start({"--package", run.WritePackage(contents), "/s"}, PrivateTmp(run));

        ASSERT_TRUE(test::WaitUntil(c.shown, 6000)) << run.Stderr().toStdString();
        EXPECT_LT(OnlyFileSize(run), c.bytes) << "the show came only after the extraction";
        ASSERT_TRUE(test::WaitUntil(
            [&] { return OnlyFileSize(run) >= (c.decoded ? c.bytes : 1); }, 6000))
            << "the file was never there: " << run.Stderr().toStdString();
        Xdotool({"key", "Escape"});
        ASSERT_TRUE(run.WaitForExit(4000)) << "the player hangs";
        EXPECT_EQ(run.ExitCode(), 0);
        EXPECT_EQ(run.Stderr(), QString()) << "the file was refused, not stopped";
        EXPECT_EQ(run.LeftoverFiles(), QStringList{});
    }
}

// An exit banner of 255 MiB stored in 255 kB, under what a picture may take: refused
// with one line before a byte is extracted, so the player ends as soon as the show does.
TEST(E2eHostile, AnExitBannerBombIsRefusedAndThePlayerEndsWithTheShow) {
    PlayerRun run;
    TestShow show;
    show.itemCount = 1;
    PackageContents contents = ShowWithExitBanner(show);
    contents.ExitBanner = PackFile{{}, test::ZerosStream(255), int64_t(255) << 20};
    run.Start({"--package", run.WritePackage(contents), "/s"}, PrivateTmp(run));
    ASSERT_TRUE(test::WaitUntil([] { return SameColor(CentreColor(), kItemColors[0]); }, 6000))
        << run.Stderr().toStdString();

    Xdotool({"key", "Escape"});
    ASSERT_TRUE(run.WaitForExit(4000)) << "the player hangs";
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.Stderr(), QStringLiteral("ssplayer: the exit banner is left out: a file of "
                                           "267386880 bytes is more than the 4888576 its kind "
                                           "may take\n"));
    EXPECT_EQ(run.LeftoverFiles(), QStringList{});
}

}  // namespace
}  // namespace ss::e2e
