/*
 * Checks how a chunk, meaning a byte range with a position, a stored size, an unpacked size and a
 * compressed flag, is copied out of a package, and where extracted files are put. The first tests
 * build known bytes with Pattern, pass them through ExtractChunk to a file or CopyChunk to a sink,
 * and compare what arrives, including after refusals, stops and disk errors. The later ones steer
 * TempFolder through XDG_RUNTIME_DIR and TMPDIR, plant links, files and folders at the names it
 * would use, and look at what it picks instead. Environment variables and the working directory
 * belong to the whole process, so these tests must not run on parallel threads.
 */
#include "package/chunk_extract.h"

#include "package/raw_package.h"
#include "support/memory_chunk_source.h"
#include "support/small_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

namespace ss {
namespace {

using test::MemoryChunkSource;

constexpr int64_t kBlock = 65536;  // the copy's block

// The content depends on position alone, so a run can be repeated exactly and a shorter pattern is
// a prefix of a longer one. Even positions hold a slow counter, for example 2 at index 2000, and
// odd ones hold bits 16 to 23 of the generator's state.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the overflow is well defined. The state also
        // advances at even positions, where its value goes unused.
        state = state * 1103515245 + 12345;
        // Half predictable, half noise: compresses, but not to nothing.
        bytes[i] = static_cast<char>(i % 2 ? (state >> 16) & 0xFF : i / 1000 % 256);
    }
    return bytes;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder of its
// own, which QTemporaryDir deletes when the fixture is destroyed.
class ChunkExtractTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const {
        return dir_.path().toStdString() + "/" + name;
    }
    std::string Write(const std::string& name, std::string_view bytes) const {
        return test::WriteFile(dir_.path().toStdString(), name, bytes);
    }

    QTemporaryDir dir_;
};

// A plain chunk has no stream end to obey, so the length comes from the sizes and from the end of
// the file. Positions and sizes outside the file must give empty output rather than an error.
TEST_F(ChunkExtractTest, CopiesPlainChunksInWholeBlocks) {
    const int64_t size = 1300000;
    const std::string source = Pattern(size);
    const std::string sourcePath = Write("source", source);
    // In the case running past the end, 1300000 - 1000 = 1299000 bytes remain; 19 blocks of 65536
    // make 1245184, and the 53816 bytes after them are not expected. A short block does count when
    // the request itself ends there, as with the last 3 bytes.
    const struct {
        const char* name;
        int64_t position, count;
        std::string expected;
    } cases[] = {
        {"range over several blocks", 100, 1100000, source.substr(100, 1100000)},
        {"UnpackedSize 0 copies the whole file", 0, 0, source},
        {"the last bytes", size - 3, 3, source.substr(size - 3)},
        {"running past the end keeps the whole blocks", 1000, 0,
         source.substr(1000, (size - 1000) / kBlock * kBlock)},
        {"position past the end", size + 10, 5, ""},
        {"negative position", -1, 5, ""},
        {"negative size", 0, -5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one destination, so each also has to replace the output of the one
        // before. The cases expecting nothing would otherwise find the 1245184 bytes of the
        // fourth.
        const std::string dest = Path("SSIMG.jpg");
        // The count is passed as both the stored and the unpacked size, which are the same thing
        // for a plain chunk.
        ExtractChunk(sourcePath, dest, false, c.position, c.count, c.count);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing more than a megabyte of
        // binary data.
        EXPECT_TRUE(test::ReadFile(dest) == c.expected);
    }
}

// Here the zlib stream decides where the data ends and the unpacked size is an upper limit. Zero
// therefore means no output, unlike in a plain chunk, where it means the whole file.
TEST_F(ChunkExtractTest, InflatesCompressedChunksUpToUnpackedSize) {
    const std::string data = Pattern(3000000);
    const std::string packed = test::Zlib(data);
    const std::string prefix(123, 'P');
    // Foreign bytes on both sides show up in the result if the position is ignored. They also give
    // the "not a zlib stream" case its start: 'P' is 0x50, whose low four bits are 0 instead of
    // the 8 that marks deflate in a zlib header.
    const std::string sourcePath = Write("source", prefix + packed + std::string(1000, 'S'));
    const int64_t at = static_cast<int64_t>(prefix.size());
    const int64_t packedSize = static_cast<int64_t>(packed.size());
    const int64_t dataSize = static_cast<int64_t>(data.size());
    // The cut at 1000001 is deliberately no multiple of the block: 15 blocks make 983040, and the
    // last write must be shortened to 16961 bytes. The position past the end lies 4000 bytes
    // beyond the 1000 trailing ones.
    const struct {
        const char* name;
        int64_t position, packedSize, unpackedSize;
        std::optional<std::string> expected;  // nothing: a proper prefix of the data
    } cases[] = {
        {"exact", at, packedSize, dataSize, data},
        {"stream shorter than UnpackedSize", at, packedSize, dataSize + 1000, data},
        {"stream longer than UnpackedSize is cut", at, packedSize, 1000001,
         data.substr(0, 1000001)},
        {"UnpackedSize 0", at, packedSize, 0, ""},
        {"stored bytes cut in half", at, packedSize / 2, dataSize, std::nullopt},
        {"not a zlib stream", 0, packedSize, dataSize, ""},
        {"position past the end", at + packedSize + 5000, packedSize, dataSize, ""},
        {"negative PackedSize", at, -1, dataSize, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dest = Path("SSIMG.png");
        ExtractChunk(sourcePath, dest, true, c.position, c.packedSize, c.unpackedSize);
        const std::string out = test::ReadFile(dest);
        if (c.expected) {
            // The sizes are compared first because they make a readable message when the contents
            // differ.
            EXPECT_EQ(out.size(), c.expected->size());
            EXPECT_TRUE(out == *c.expected);
        } else {
            // Half a stream still inflates to something. What came out before the input ended must
            // be kept and must be a true beginning of the data, but its exact length is left open.
            EXPECT_GT(out.size(), 0u);
            EXPECT_LT(out.size(), data.size());
            EXPECT_TRUE(data.starts_with(out));
        }
    }
}

// Keeps what it is given; with less room, refuses the write that does not fit.
class StringSink : public ChunkSink {
public:
    // Without an argument the room is practically unlimited, so the sink refuses nothing.
    explicit StringSink(int64_t room = INT64_MAX) : room_(room) {}
    bool Write(const char* bytes, int64_t length) override {
        // A write is taken whole or not at all, and after one refusal all later ones fail too,
        // even if they would fit. The room left is found by subtraction, which cannot overflow as
        // adding a huge length could.
        if (refusals > 0 || length > room_ - static_cast<int64_t>(written.size())) {
            ++refusals;
            return false;
        }
        written.append(bytes, static_cast<size_t>(length));
        return true;
    }
    std::string written;
    // Counts the refused writes, so that a test can tell whether the copy went on after the first
    // refusal.
    int refusals = 0;

private:
    int64_t room_;
};

// A kind of file with no use for more than a bound refuses a chunk claiming more
// before reading or writing anything: a bomb costs no time and no disk.
TEST_F(ChunkExtractTest, RefusesAChunkClaimingMoreThanItsKindMayTake) {
    // A run of 4096 equal bytes inflates to exactly the bound used below, which makes the second
    // case test that the bound itself is still allowed.
    const std::string packed = test::Zlib(std::string(4096, '\0'));
    const std::string source = Write("source", packed + std::string(5000, 'S'));
    const int64_t packedSize = static_cast<int64_t>(packed.size());
    const int64_t fileSize = packedSize + 5000;
    // A claim of 0 is measured by what the file holds after the position: the whole file has over
    // 5000 bytes and is refused against 4096, while the last 4000 pass. The 2 GiB claim needs the
    // int64_t, as 2 << 30 does not fit an int.
    const struct {
        const char* name;
        ChunkRef chunk;
        bool refused;
    } cases[] = {
        {"a compressed claim beyond", {0, packedSize, int64_t(2) << 30, true}, true},
        {"a compressed claim at the bound", {0, packedSize, 4096, true}, false},
        {"a plain claim beyond", {0, 5000, 5000, false}, true},
        {"the whole file, beyond", {0, 0, 0, false}, true},
        {"the rest of the file, within", {fileSize - 4000, 0, 0, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dest = Path("SSIMG.bmp");
        const std::string failure = ExtractChunk(source, dest, c.chunk, 4096);
        // An empty string means that the chunk was accepted; a refusal comes back as its reason.
        EXPECT_EQ(!failure.empty(), c.refused) << failure;
        EXPECT_EQ(std::filesystem::exists(dest), !c.refused);
        // The next case judges by whether the file exists, so it must not find this one's output.
        std::filesystem::remove(dest);
    }
}

// ExtractChunk to a file and CopyChunk to a sink must agree byte for byte, including where the
// data is cut short. The file version thus serves as the reference for in-memory copies and the
// other way round.
TEST_F(ChunkExtractTest, CopiesFromMemoryWhatItExtractsFromAFile) {
    const std::string data = Pattern(300000);
    const std::string packed = test::Zlib(data);
    // The 200000 bytes at the end leave more than three whole blocks after position 1000, so a
    // copy that drops a partial last block still has output to compare.
    const std::string source = std::string(123, 'P') + packed + Pattern(200000);
    const std::string sourcePath = Write("source", source);
    const int64_t at = 123;
    const int64_t packedSize = static_cast<int64_t>(packed.size());
    const struct {
        const char* name;
        ChunkRef chunk;
    } cases[] = {
        {"plain range", {at, packedSize, packedSize, false}},
        {"plain, the whole file", {0, 0, 0, false}},
        {"plain from inside the file to its end", {1000, 0, 0, false}},
        {"plain running past the end", {at, 0, 1 << 20, false}},
        {"compressed", {at, packedSize, 300000, true}},
        {"compressed, cut at UnpackedSize", {at, packedSize, 100001, true}},
        {"compressed, stored bytes cut short", {at, packedSize / 3, 300000, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StringSink sink;
        // Running out of stored bytes is no failure here: the cases past the end and with a
        // shortened stream must return true as well. False is what a refused write gives, as the
        // next test shows.
        ASSERT_TRUE(CopyChunk(MemoryChunkSource(source), sink, c.chunk));
        // Two empty results would be equal and prove nothing.
        EXPECT_FALSE(sink.written.empty());
        const std::string dest = Path("SSIMG.png");
        ExtractChunk(sourcePath, dest, c.chunk);
        EXPECT_TRUE(test::ReadFile(dest) == sink.written);
    }
}

// A sink that refuses a write ends the copy at once: CopyChunk returns false and does not try the
// sink again.
TEST_F(ChunkExtractTest, StopsAtTheFirstWriteRefused) {
    const std::string source = Pattern(5 * kBlock);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const std::string stored = compressed ? test::Zlib(source) : source;
        const auto size = static_cast<int64_t>(stored.size());
        // Room for 131073 bytes takes two full blocks and leaves 1 byte, so the third write of a
        // plain copy is refused although the sink is not quite full.
        StringSink sink(2 * kBlock + 1);
        EXPECT_FALSE(CopyChunk(MemoryChunkSource(stored), sink,
                               {0, size, static_cast<int64_t>(source.size()), compressed}));
        EXPECT_EQ(sink.refusals, 1);
        // Asks for one block at least, not two, so that the test does not depend on how inflated
        // data is divided into writes.
        EXPECT_GE(sink.written.size(), size_t{kBlock});
        EXPECT_TRUE(source.starts_with(sink.written));
    }
}

// Stored bytes whose reader asks for the copy to stop during its `stopAt`-th read.
class StoppingSource final : public ChunkSource {
public:
    // The span and the stop source are borrowed, so both must outlive the copy.
    StoppingSource(std::span<const char> bytes, std::stop_source& stop, int stopAt)
        : bytes_(bytes), stop_(stop), stopAt_(stopAt) {}
    int64_t Size() const override { return bytes_.Size(); }
    int64_t ReadAt(char* buffer, int64_t length, int64_t position) const override {
        // Reads are counted from 1, so a stopAt of 0 or -1 matches none of them and leaves the
        // request to the test. The stop is raised before the bytes are delivered, yet this read
        // still completes, so the copy has a block in hand when it next looks at the token.
        if (++reads_ == stopAt_) stop_.request_stop();
        return bytes_.ReadAt(buffer, length, position);
    }

private:
    MemoryChunkSource bytes_;
    std::stop_source& stop_;
    int stopAt_;
    // Mutable because ReadAt is const in the interface while the count has to change.
    mutable int reads_ = 0;
};

// The token is looked at between blocks, so a block already read is still written. Stopping during
// the third read of a plain copy leaves 3 * 65536 = 196608 bytes, not two blocks.
TEST_F(ChunkExtractTest, AStopEndsTheCopyBeforeItsNextBlock) {
    const std::string source = Pattern(10 * kBlock);
    const struct {
        const char* name;
        bool compressed;
        int stopAt;  // the read that asks for the stop; 0: before the copy, -1: after it
        size_t written;
    } cases[] = {
        {"plain, stopped before", false, 0, 0},
        {"plain, stopped during the third block", false, 3, 3 * kBlock},
        {"plain, stopped after", false, -1, source.size()},
        {"compressed, stopped before", true, 0, 0},
        // One read of stored bytes inflates to many blocks: the first of them is written.
        {"compressed, stopped during the first read", true, 1, kBlock},
        {"compressed, stopped after", true, -1, source.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.compressed ? test::Zlib(source) : source;
        const ChunkRef chunk{0, static_cast<int64_t>(stored.size()),
                             static_cast<int64_t>(source.size()), c.compressed};
        std::stop_source stop;
        // A token that is already stopped must keep even the first block from being written.
        if (c.stopAt == 0) stop.request_stop();
        StringSink sink;
        // A stopped copy returns true like a finished one. A caller that must tell them apart has
        // to ask the token itself.
        EXPECT_TRUE(
            CopyChunk(StoppingSource(stored, stop, c.stopAt), sink, chunk, stop.get_token()));
        // A request that comes after the copy has ended must take nothing back.
        if (c.stopAt < 0) stop.request_stop();
        EXPECT_EQ(sink.written.size(), c.written);
        EXPECT_TRUE(source.starts_with(sink.written));
    }
}

// Unlike a copy to a sink, an extraction to a file reports the stop as a failure and leaves
// nothing behind, not even what was there before it began.
TEST_F(ChunkExtractTest, AStoppedExtractionLeavesNoFile) {
    const std::string packed = test::Zlib(Pattern(3 * kBlock));
    const std::string sourcePath = Write("source", packed);
    const std::string dest = Write("SSIMG.avi", "the previous item's video");
    std::stop_source stop;
    stop.request_stop();

    // The claim of 3 blocks is below the bound of 4, so the failure can come from the stop alone
    // and not from a refused size.
    const std::string failure =
        ExtractChunk(sourcePath, dest, {0, int64_t(packed.size()), 3 * kBlock, true}, 4 * kBlock,
                     stop.get_token());

    EXPECT_EQ(failure, "the extraction was stopped");
    EXPECT_FALSE(std::filesystem::exists(dest));
}

// A stale file under a reused name would be shown as if it belonged to the current item, so the
// old content must go even when the source cannot be opened.
TEST_F(ChunkExtractTest, FailedExtractionNeverLeavesTheOldFile) {
    const std::string dest = Write("SSIMG.jpg", "picture of the previous item");

    ExtractChunk(Path("missing"), dest, false, 0, 10, 10);

    EXPECT_EQ(test::ReadFile(dest), "");
    // Nothing is asserted about this call: it has to return without crashing when the destination
    // cannot be replaced by a file.
    ExtractChunk(Path("missing"), dir_.path().toStdString(), false, 0, 10, 10);  // a folder
}

// A disk that cannot take the file is named in the result; data missing from the
// package is not a failure of the disk.
TEST_F(ChunkExtractTest, ADiskThatCannotTakeTheFileIsNamed) {
    const std::string data = Pattern(600000);  // more than the disk holds
    const std::string packed = test::Zlib(data);
    const std::string plainSource = Write("plain", data);
    const std::string packedSource = Write("packed", packed);
    const int64_t size = static_cast<int64_t>(data.size());
    const int64_t packedSize = static_cast<int64_t>(packed.size());
    const struct {
        const char* name;
        bool readOnly;
        bool compressed;
        // The start of the message, followed by the destination path and, further on, the system's
        // text for the error.
        const char* cause;
    } cases[] = {
        {"a full disk, plain", false, false, "cannot write"},
        {"a full disk, compressed", false, true, "cannot write"},
        {"a read-only disk", true, false, "cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new disk per case, so one that was filled or made read-only does not affect the next.
        test::SmallDisk disk;
        // Mounting may not be possible where the tests run. The skip leaves the whole test,
        // including the two checks after the loop.
        if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
        if (c.readOnly) {
            ASSERT_TRUE(disk.MakeReadOnly());
        }
        const std::string dest = (disk.Path() / "SSIMG.png").string();

        const std::string failure =
            c.compressed ? ExtractChunk(packedSource, dest, true, 0, packedSize, size)
                         : ExtractChunk(plainSource, dest, false, 0, size, size);

        EXPECT_TRUE(failure.starts_with(std::string(c.cause) + " " + dest)) << failure;
        // The system's own reason must survive into the message: EROFS for the read-only disk,
        // ENOSPC for the full one.
        EXPECT_NE(failure.find(std::strerror(c.readOnly ? EROFS : ENOSPC)), std::string::npos)
            << failure;
    }
    // An empty result means no complaint about the disk. The source here is missing, and in the
    // next line only 5 of the 10 requested bytes exist.
    EXPECT_EQ(ExtractChunk(Path("missing"), Path("SSIMG.png"), false, 0, 10, 10), "");
    EXPECT_EQ(ExtractChunk(plainSource, Path("SSIMG.png"), false, size - 5, 10, 10), "");
}

// Fixed names are predictable: a link planted at one must not redirect the write.
TEST_F(ChunkExtractTest, NeverWritesThroughALinkAtTheDestination) {
    const std::string victim = Write("victim", "precious");
    const std::string source = Write("source", "chunk bytes");
    const std::string dest = Path("SSIMG.jpg");
    // The destination now leads to the victim. A plain open for writing would follow the link and
    // put "chunk" over "precious".
    ASSERT_EQ(symlink(victim.c_str(), dest.c_str()), 0);

    ExtractChunk(source, dest, false, 0, 5, 5);

    EXPECT_EQ(test::ReadFile(victim), "precious");
}

// Sets an environment variable, or unsets it for nullopt, and puts the earlier state back at the
// end of the scope. Several in one scope are undone in reverse order.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The value is copied into a string before Set runs, because setenv may invalidate the
        // pointer that getenv returned. If the variable was not set, old_ stays empty and the
        // destructor unsets it again.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        value ? setenv(name_, value->c_str(), 1) : unsetenv(name_);
    }
    // Keeps the pointer, not a copy, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Uses lstat, so for a path without a trailing slash a link is reported as a link and not as what
// it leads to. If the call fails, the zeroed struct comes back and matches no file type.
struct stat StatusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Private means a real folder with mode 0700, owned by the effective user. The trailing slash is
// part of the contract, since callers append file names directly. A failed assertion here leaves
// this helper, not the calling test.
void ExpectPrivateFolder(const std::string& folder) {
    ASSERT_EQ(folder.back(), '/');
    const struct stat status = StatusOf(folder);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, geteuid());
}

class TempFolderTest : public ChunkExtractTest {
protected:
    // Repeats the naming rule the tests expect in the shared temporary folder: user 1000 gets
    // ssplayer-1000, so that users do not collide there.
    std::string PerUserName() const { return "ssplayer-" + std::to_string(geteuid()); }
};

// The folder under XDG_RUNTIME_DIR carries no user id. QTemporaryDir creates its folder for the
// owner alone, so it is acceptable as a parent.
TEST_F(TempFolderTest, LivesUnderTheRuntimeFolderWhenThereIsOne) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir_.path().toStdString());

    const std::string folder = TempFolder();

    EXPECT_EQ(folder, Path("ssplayer/"));
    ExpectPrivateFolder(folder);
}

TEST_F(TempFolderTest, OtherwiseLivesInTheSystemTemporaryFolderUnderTheUserId) {
    const ScopedEnvironment tmp("TMPDIR", dir_.path().toStdString());
    // An unset variable and one naming a folder that does not exist must lead to the same place.
    // The second round also finds the folder the first one made and has to accept it again.
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>(Path("absent"))}) {
        const ScopedEnvironment unset("XDG_RUNTIME_DIR", runtime);
        const std::string folder = TempFolder();
        EXPECT_EQ(folder, Path(PerUserName() + "/"));
        ExpectPrivateFolder(folder);
    }
}

TEST_F(TempFolderTest, NarrowsAnOwnFolderThatOthersCouldWrite) {
    const ScopedEnvironment tmp("TMPDIR", dir_.path().toStdString());
    const ScopedEnvironment unset("XDG_RUNTIME_DIR", std::nullopt);
    ASSERT_EQ(mkdir(Path(PerUserName()).c_str(), 0700), 0);
    // The umask may take bits away from the mode given to mkdir, but not from chmod, so the open
    // mode is set in a second step.
    ASSERT_EQ(chmod(Path(PerUserName()).c_str(), 0777), 0);

    ExpectPrivateFolder(TempFolder());
}

// The fixed names are predictable: whatever another user put there first, the folder
// in use is a private one of our own and an extraction never writes elsewhere.
TEST_F(TempFolderTest, NeverUsesANameTakenByAnother) {
    const ScopedEnvironment tmp("TMPDIR", dir_.path().toStdString());
    ASSERT_EQ(mkdir(Path("runtime").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0777), 0);
    const std::string source = Write("source", "chunk bytes");
    const struct {
        const char* name;
        std::string taken;  // its name; the runtime one leads to the per-user one
        // Plants something at the name. Plain function pointers suffice because the lambdas
        // capture nothing; a failed ASSERT inside one leaves that lambda alone.
        void (*take)(const std::string& name, const std::string& elsewhere);
    } cases[] = {
        {"a link to a folder", Path(PerUserName()),
         [](const std::string& name, const std::string& elsewhere) {
             ASSERT_EQ(symlink(elsewhere.c_str(), name.c_str()), 0);
         }},
        {"a link at the runtime name", Path("runtime/ssplayer"),
         [](const std::string& name, const std::string& elsewhere) {
             ASSERT_EQ(symlink(elsewhere.c_str(), name.c_str()), 0);
         }},
        {"a dangling link", Path(PerUserName()),
         [](const std::string& name, const std::string& elsewhere) {
             // The target does not exist, so creating a folder or file through the link would make
             // "new" inside elsewhere and show up below. exists() follows links and reports false
             // for this one, which is why the loop also asks is_symlink.
             ASSERT_EQ(symlink((elsewhere + "/new").c_str(), name.c_str()), 0);
         }},
        {"a folder of another user", Path(PerUserName()),
         [](const std::string& name, const std::string&) {
             ASSERT_EQ(mkdir(name.c_str(), 0777), 0);
             if (chown(name.c_str(), geteuid() + 1, getegid()) != 0)
                 GTEST_SKIP() << "cannot give a folder away: " << std::strerror(errno);
         }},
        {"a file", Path(PerUserName()),
         [](const std::string& name, const std::string&) { std::ofstream(name) << "taken"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool runtimeCase = c.taken == Path("runtime/ssplayer");
        const ScopedEnvironment runtime(
            "XDG_RUNTIME_DIR", runtimeCase ? std::optional(Path("runtime")) : std::nullopt);
        // The runtime case takes the per-user name too, to show where it leads.
        for (const std::string& name : {c.taken, Path(PerUserName())})
            if (!std::filesystem::is_symlink(name) && !std::filesystem::exists(name))
                c.take(name, Path("elsewhere"));

        const std::string folder = TempFolder();
        // Neither the planted name nor the per-user fallback may be chosen, as both are taken at
        // this point.
        EXPECT_NE(folder, c.taken + "/");
        EXPECT_NE(folder, Path(PerUserName()) + "/");
        ExpectPrivateFolder(folder);
        // A second call must give the same folder, or files whose paths were handed out earlier
        // would be spread over several.
        EXPECT_EQ(TempFolder(), folder);
        ExtractChunk(source, TempFilePath("SSIMG", ".jpg"), false, 0, 5, 5);
        EXPECT_EQ(test::ReadFile(folder + "SSIMG.jpg"), "chunk");
        EXPECT_TRUE(std::filesystem::is_empty(Path("elsewhere")));

        // Removing a link deletes the link and not its target. Where both names are the same, the
        // second call finds nothing and does no harm.
        std::filesystem::remove(c.taken);
        std::filesystem::remove(Path(PerUserName()));
    }
}

// A folder made for this process alone goes with it, files and all.
TEST_F(TempFolderTest, AFolderOfTheProcessAloneIsRemovedAtItsExit) {
    const ScopedEnvironment tmp("TMPDIR", dir_.path().toStdString());
    const ScopedEnvironment unset("XDG_RUNTIME_DIR", std::nullopt);
    // A plain file at the per-user name forces TempFolder to make a folder for this process alone,
    // whose name goes on with "-" after the user id.
    std::ofstream(Path(PerUserName())) << "taken";
    const std::string source = Write("source", "chunk bytes");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool extracted =
            ExtractChunk(source, TempFilePath("SSBG", ".bmp"), false, 0, 5, 5).empty() &&
            TempFolder().starts_with(Path(PerUserName() + "-"));
        // std::exit runs exit handlers and static destructors, which _exit would skip, and with
        // them the cleanup under test. It does not destroy the fixture, so the child leaves the
        // parent's temporary folder in place.
        std::exit(extracted ? 0 : 1);
    }
    int status = 0;
    // The child must have ended before the folder is listed, since its cleanup happens during its
    // exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString()))
        left.push_back(entry.path().filename().string());
    // Directory entries come in no particular order. After sorting, "source" precedes the
    // "ssplayer-" name, and an extra entry would be the child's leftover folder.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"source", PerUserName()}));
}

// A disk too full for a folder: nothing is written until a private folder can be made,
// least of all into the shared temporary folder itself.
TEST_F(TempFolderTest, WithNoRoomForAFolderNothingIsWrittenOutsideOne) {
    test::SmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Problem();
    const ScopedEnvironment tmp("TMPDIR", disk.Path().string());
    const ScopedEnvironment unset("XDG_RUNTIME_DIR", std::nullopt);
    const std::string perUser = (disk.Path() / PerUserName()).string();
    // With the per-user name taken, a folder with a name of its own is needed, and that is what
    // the full disk cannot provide.
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), perUser.c_str()), 0);  // taken, too
    const std::string source = Write("source", "chunk bytes");
    // With no inodes left, neither a folder nor a file can be created. The link was made before
    // this, and the source lies outside the small disk.
    disk.FillInodes();

    // Some path still comes back, but not one on the disk, where a later write could land in the
    // shared folder. The extraction into it must leave no file.
    const std::string full = TempFolder();
    EXPECT_FALSE(full.starts_with(disk.Path().string())) << full;
    ExtractChunk(source, TempFilePath("SSIMG", ".jpg"), false, 0, 5, 5);
    EXPECT_FALSE(std::filesystem::exists(full + "SSIMG.jpg"));
    EXPECT_FALSE(std::filesystem::exists(disk.Path() / "SSIMG.jpg"));

    // Once there is room, the next call has to try again and not stay with the earlier failure.
    disk.Empty();
    const std::string folder = TempFolder();
    EXPECT_TRUE(folder.starts_with(perUser + "-")) << folder;
    ExpectPrivateFolder(folder);
    ExtractChunk(source, TempFilePath("SSIMG", ".jpg"), false, 0, 5, 5);
    EXPECT_EQ(test::ReadFile(folder + "SSIMG.jpg"), "chunk");
    EXPECT_FALSE(std::filesystem::exists(disk.Path() / "SSIMG.jpg"));
}

// Whatever holds a fixed name in the private folder is replaced, never opened: a FIFO
// would block the open for good, a link would lead elsewhere.
TEST_F(TempFolderTest, ReplacesWhateverHoldsAFixedName) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir_.path().toStdString());
    const std::string victim = Write("victim", "precious");
    const std::string source = Write("source", "chunk bytes");
    const struct {
        const char* name;
        void (*plant)(const std::string& path, const std::string& victim);
    } cases[] = {
        {"a FIFO", [](const std::string& path,
                      const std::string&) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
        {"a link to a file of the user's",
         [](const std::string& path, const std::string& victim) {
             ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
         }},
        {"an empty folder", [](const std::string& path,
                               const std::string&) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }},
        {"a read-only file left behind",
         [](const std::string& path, const std::string&) {
             // Longer than the 5 bytes extracted later, so a file overwritten without being
             // emptied would show its old tail.
             std::ofstream(path) << "a longer stale picture";
             ASSERT_EQ(chmod(path.c_str(), 0400), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking for the path also creates the private folder, so there is a place to plant
        // something in.
        const std::string path = TempFilePath("SSBG", ".bmp");
        c.plant(path, victim);

        // Runs on another thread so that an open blocked on the FIFO is noticed after 5 seconds
        // and does not hang the test.
        auto extraction = std::async(std::launch::async,
                                     [&] { return ExtractChunk(source, path, false, 0, 5, 5); });
        int reader = -1;  // lets a blocked open go
        if (extraction.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the extraction blocks";
            // Opening a FIFO for reading without blocking succeeds at once and releases a writer
            // waiting in open. The descriptor stays open until get() has returned, or the writer
            // could lose its reader.
            reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        }
        EXPECT_EQ(extraction.get(), "");
        if (reader >= 0) ::close(reader);
        // Type and permissions are compared together: whatever was planted, a regular file with
        // mode 0600 must now be there.
        const mode_t mode = StatusOf(path).st_mode & (S_IFMT | 0777);
        EXPECT_EQ(mode, S_IFREG | 0600);
        // Reading is limited to a regular file, because reading a FIFO that was left in place
        // could block.
        if (S_ISREG(mode)) {
            EXPECT_EQ(test::ReadFile(path), "chunk");
        }
        EXPECT_EQ(test::ReadFile(victim), "precious");
        std::filesystem::remove_all(path);
    }
}

// A parent that others could rename entries in would let them swap the folder's name,
// and a relative one is no place at all: both are passed over for the temporary folder.
TEST_F(TempFolderTest, PassesOverARuntimeFolderThatIsRelativeOrOpenToOthers) {
    const ScopedEnvironment tmp("TMPDIR", Path("tmp"));
    ASSERT_EQ(mkdir(Path("tmp").c_str(), 01777), 0);
    ASSERT_EQ(mkdir(Path("cwd").c_str(), 0700), 0);
    const std::filesystem::path oldCwd = std::filesystem::current_path();
    // The case "." then names a private folder with mode 0700, which leaves being relative as the
    // one reason to reject it.
    std::filesystem::current_path(Path("cwd"));
    const struct {
        std::string runtime;
        // Write permission for group or others rules a parent out unless the sticky bit is set, as
        // in 01777: there, entries can be renamed just by their owner, the folder's owner or root.
        // 0755 gives others no write access and is fine.
        mode_t mode;  // of the runtime folder
        bool used;
    } cases[] = {
        {Path("open"), 0777, false}, {Path("group"), 0770, false}, {Path("sticky"), 01777, true},
        {Path("own"), 0755, true},   {".", 0700, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime);
        // For "." this fails because the folder exists, which does not matter; chmod then sets the
        // exact mode whatever the umask.
        mkdir(c.runtime.c_str(), 0700);
        ASSERT_EQ(chmod(c.runtime.c_str(), c.mode), 0);
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime);

        const std::string folder = TempFolder();

        EXPECT_EQ(folder, c.used ? c.runtime + "/ssplayer/" : Path("tmp/" + PerUserName() + "/"));
        ExpectPrivateFolder(folder);
    }
    // A relative value that was used after all would have left an ssplayer folder here.
    EXPECT_TRUE(std::filesystem::is_empty(Path("cwd")));
    // Leaves the temporary folder before the fixture deletes it and gives later tests their old
    // working directory.
    std::filesystem::current_path(oldCwd);
}

// Another process swapping the folder's name for a link to another folder of the
// user's, as fast as it can, never gets a file written or removed there: the folder
// was checked once and every file is made through its descriptor.
TEST_F(TempFolderTest, FollowsTheCheckedFolderWhenItsNameIsSwapped) {
    ASSERT_EQ(mkdir(Path("runtime").c_str(), 01777), 0);
    ASSERT_EQ(mkdir(Path("elsewhere").c_str(), 0700), 0);
    // Has the same file name as the extraction below, so following the swapped link would
    // overwrite or delete this very file.
    const std::string precious = Write("elsewhere/SSIMG.jpg", "precious");
    // Both variables name the same parent, so a fallback to the temporary folder also stays within
    // reach of the checks.
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", Path("runtime"));
    const ScopedEnvironment tmp("TMPDIR", Path("runtime"));
    const std::string folder = TempFolder();
    ASSERT_EQ(folder, Path("runtime/ssplayer/"));
    const std::string name = Path("runtime/ssplayer"), decoy = Path("runtime/decoy");
    ASSERT_EQ(symlink(Path("elsewhere").c_str(), decoy.c_str()), 0);
    // The exchange swaps two names in one step, so the folder's name exists at all times, as the
    // real folder or as the link. Not all file systems support it, so it is tried once here and
    // undone in the next line.
    if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "no exchanging rename here: " << std::strerror(errno);
    ASSERT_EQ(renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE), 0);
    const std::string source = Write("source", "chunk bytes");

    // The child does nothing but swap and has no way out of its loop; the parent ends it with
    // SIGKILL and then reaps it.
    const pid_t swapper = fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        for (;;) renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, decoy.c_str(), RENAME_EXCHANGE);
    }
    int extracted = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < end;) {
        // Scoped to one round, so that the end of the file's life races with the swapping as well
        // as its creation.
        const RemovedTempFile file(TempFilePath("SSIMG", ".jpg"));
        extracted += ExtractChunk(source, file.Path(), false, 0, 5, 5).empty();
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);

    EXPECT_EQ(test::ReadFile(precious), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("elsewhere")), {}), 1);
    // Without a fair number of successful extractions the two checks above would pass simply
    // because nothing was written.
    EXPECT_GT(extracted, 100);
}

TEST_F(TempFolderTest, HostileExtensionsStayInsideTheFolder) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir_.path().toStdString());
    const std::string folder = TempFolder();
    // The explicit length of 2 keeps the zero byte and the slash after it; as a plain C string
    // this entry would be empty.
    const std::string extensions[] = {
        "/../../x", "\\..\\x", "..", "./", "/etc", std::string("\0/", 2), "\n.jpg", ".a\x7F"};
    for (const std::string& extension : extensions) {
        const std::string path = TempFilePath("SSIMG", extension);
        ASSERT_TRUE(path.starts_with(folder + "SSIMG")) << path;
        const std::string name = path.substr(folder.size());
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
        // Char may be signed, so bytes from 0x80 up can be negative; c >= 0 keeps them from
        // counting as control characters.
        EXPECT_TRUE(
            std::none_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < 0x20; }));
    }
    // Ordinary extensions must come through unchanged, so dropping the extension altogether would
    // not pass.
    EXPECT_EQ(TempFilePath("SSIMG", ".jpeg"), folder + "SSIMG.jpeg");
    EXPECT_EQ(TempFilePath("SSSnd", ".wav"), folder + "SSSnd.wav");
}

}  // namespace
}  // namespace ss
