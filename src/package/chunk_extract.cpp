/*
 * Copies one chunk of a source file into a new file, either as it stands or through zlib. The
 * ExtractChunk overloads lead to Extract, which opens both files and wraps them as source and sink
 * for CopyChunk; that picks CopyPlain or Inflate. The overload with a limit checks the claimed
 * size and the free space before anything is created. Failure texts cover creating, writing,
 * limits and stopping; unreadable or damaged input ends the copy quietly, so an empty result does
 * not prove a complete file.
 */
#include "package/chunk_extract.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <system_error>

#include "platform/file_io.h"
#include "platform/private_folder.h"

namespace ss {
namespace {

// Below the heap's mapping threshold, so the blocks come from its free lists instead
// of a fresh mapping, faulted in page by page, for every chunk.
constexpr int64_t kBlockSize = 0x10000;

std::unique_ptr<char[]> NewBlock() { return std::unique_ptr<char[]>(new char[kBlockSize]); }

class FileChunkSource : public ChunkSource {
public:
    explicit FileChunkSource(const FileDescriptor& file) : file_(file) {}
    int64_t Size() const override { return FileSize(file_); }
    int64_t ReadAt(char* buffer, int64_t length, int64_t position) const override {
        return ss::ReadAt(file_, buffer, length, position);
    }

private:
    // Held by reference, so the descriptor must outlive this object.
    const FileDescriptor& file_;
};

class FileChunkSink : public ChunkSink {
public:
    explicit FileChunkSink(const FileDescriptor& file) : file_(file) {}
    bool Write(const char* bytes, int64_t length) override {
        return WriteAll(file_, bytes, length);
    }

private:
    const FileDescriptor& file_;
};

// Whole blocks only: the copy stops at the first block that cannot be read in full.
// False when a write failed.
bool CopyPlain(const ChunkSource& source, ChunkSink& dest, int64_t position, int64_t count,
               const std::stop_token& stop) {
    if (count == 0) {
        count = source.Size();
    }
    // Tested after the size lookup, so that a negative Size() ends here as well.
    if (position < 0 || count < 0) {
        return true;
    }
    const auto block = NewBlock();
    while (count > 0 && !stop.stop_requested()) {
        // The last block is cut to what remains: 100000 bytes are copied as 65536 and then 34464.
        const int64_t want = std::min(count, kBlockSize);
        if (source.ReadAt(block.get(), want, position) != want) return true;
        if (!dest.Write(block.get(), want)) return false;
        position += want;
        count -= want;
    }
    return true;
}

// Streams the zlib data through two fixed blocks, writing at most `unpackedSize` bytes.
// False when a write failed.
bool Inflate(const ChunkSource& source, ChunkSink& dest, int64_t position, int64_t packedSize,
             int64_t unpackedSize, const std::stop_token& stop) {
    if (position < 0 || packedSize <= 0 || unpackedSize <= 0) {
        return true;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return true;
    }
    bool written = true;
    const auto input = NewBlock();
    const auto output = NewBlock();
    int64_t inputLeft = packedSize;
    int64_t outputLeft = unpackedSize;
    while (!stop.stop_requested()) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const int64_t got =
                source.ReadAt(input.get(), std::min(inputLeft, kBlockSize), position);
            position += got;
            // A read that returns 0 bytes ends the input here, even if packedSize promised more;
            // zlib then gets only what it already holds.
            inputLeft = got > 0 ? inputLeft - got : 0;
            stream.next_in = reinterpret_cast<Bytef*>(input.get());
            stream.avail_in = static_cast<uInt>(got);
        }
        // Capping the room at outputLeft keeps a stream that unpacks to more than it declared from
        // writing past unpackedSize.
        const auto room = static_cast<uInt>(std::min(outputLeft, kBlockSize));
        stream.next_out = reinterpret_cast<Bytef*>(output.get());
        stream.avail_out = room;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const int64_t produced = room - stream.avail_out;
        // Written before the status is examined, because the call that reports the stream's end or
        // damaged data may still have produced bytes.
        if (!dest.Write(output.get(), produced)) {
            written = false;
            break;
        }
        outputLeft -= produced;
        // With no input left and nothing produced, another round could not advance; this ends the
        // loop for a truncated stream.
        const bool starved = stream.avail_in == 0 && inputLeft == 0 && produced == 0;
        if (status != Z_OK || outputLeft == 0 || starved) {
            break;
        }
    }
    inflateEnd(&stream);
    return written;
}

std::string WriteFailure(const std::string& what, const std::string& path) {
    // Takes the reason from errno, so it has to be called before anything else can overwrite the
    // failing call's value.
    return what + " " + path + ": " + std::generic_category().message(errno);
}

std::string Extract(const std::string& sourcePath, const std::string& destPath,
                    const ChunkRef& chunk, const std::stop_token& stop) {
    try {
        // Created before the source is opened: when the source cannot be opened, the new file
        // remains and the result is an empty string.
        FileDescriptor dest = CreateFreshFile(destPath);
        if (!dest.IsOpen()) return WriteFailure("cannot create", destPath);
        const FileDescriptor source = OpenForReading(sourcePath);
        if (!source.IsOpen()) return {};
        FileChunkSink sink(dest);
        const bool written = CopyChunk(FileChunkSource(source), sink, chunk, stop);
        // Close counts as part of writing, since an error can surface only there. After a failed
        // write the || skips it, which leaves errno to the message.
        if (!written || !dest.Close()) return WriteFailure("cannot write", destPath);
    } catch (const std::bad_alloc&) {
        // No memory for the two blocks: the destination stays empty, as for any failure.
    }
    return {};
}

}  // namespace

bool CopyChunk(const ChunkSource& source, ChunkSink& dest, const ChunkRef& chunk,
               std::stop_token stop) {
    return chunk.Compressed
               ? Inflate(source, dest, chunk.Position, chunk.PackedSize, chunk.UnpackedSize, stop)
               : CopyPlain(source, dest, chunk.Position, chunk.UnpackedSize, stop);
}

std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         bool Compressed, int64_t Position, int64_t PackedSize,
                         int64_t UnpackedSize) {
    return ExtractChunk(SourcePath, DestPath, {Position, PackedSize, UnpackedSize, Compressed});
}

std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         const ChunkRef& chunk) {
    // A default stop token can never be triggered, so this copy runs to its end.
    return Extract(SourcePath, DestPath, chunk, {});
}

std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         const ChunkRef& chunk, int64_t maxBytes, std::stop_token stop) {
    int64_t claimed = chunk.UnpackedSize;
    // A size of 0 would slip past both limits below, so a plain chunk is measured by what follows
    // its position: a 1000-byte source at position 200 claims 800.
    if (!chunk.Compressed && claimed == 0) {
        const FileDescriptor source = OpenForReading(SourcePath);
        claimed = source.IsOpen() ? FileSize(source) - chunk.Position : 0;
    }
    // A claim equal to maxBytes passes. Checking the claim is enough for compressed chunks, as
    // Inflate writes no more than UnpackedSize.
    if (claimed > maxBytes)
        return "a file of " + std::to_string(claimed) + " bytes is more than the " +
               std::to_string(maxBytes) + " its kind may take";
    // Copying what cannot fit would fill the disk, or the memory a runtime folder
    // lives in, for seconds before failing anyway.
    if (const int64_t free = FreeSpaceFor(DestPath); free >= 0 && claimed > free)
        return "a file of " + std::to_string(claimed) + " bytes does not fit in the " +
               std::to_string(free) + " bytes free for " + DestPath;
    // The token is asked again afterwards because a stopped copy returns like a finished one. A
    // stop that arrives just after the last block also discards the file, and it takes precedence
    // over a write failure.
    std::string failure = Extract(SourcePath, DestPath, chunk, stop);
    if (!stop.stop_requested()) return failure;
    // Whoever stopped it wants no part of the file.
    RemoveTempFile(DestPath);
    return "the extraction was stopped";
}

}  // namespace ss
