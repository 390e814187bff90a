#include "package/chunk_extract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace ss {
namespace {

constexpr int64_t kBlockSize = 0x80000;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `length` bytes at `position`; fewer only at the end of the file or on error.
int64_t ReadAt(int fd, char* buffer, int64_t length, int64_t position) {
    int64_t done = 0;
    while (done < length) {
        const ssize_t got = pread(fd, buffer + done, length - done, position + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += got;
    }
    return done;
}

bool WriteAll(int fd, const char* buffer, int64_t length) {
    while (length > 0) {
        const ssize_t put = write(fd, buffer, length);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        buffer += put;
        length -= put;
    }
    return true;
}

std::unique_ptr<char[]> NewBlock() { return std::unique_ptr<char[]>(new char[kBlockSize]); }

// Whole blocks only: the copy stops at the first block that cannot be read in full.
void CopyPlain(int source, int dest, int64_t position, int64_t count) {
    if (count == 0) {
        struct stat status {};
        if (fstat(source, &status) != 0) {
            return;
        }
        count = status.st_size;
    }
    if (position < 0) {
        return;
    }
    const auto block = NewBlock();
    while (count > 0) {
        const int64_t want = std::min(count, kBlockSize);
        if (ReadAt(source, block.get(), want, position) != want ||
            !WriteAll(dest, block.get(), want)) {
            return;
        }
        position += want;
        count -= want;
    }
}

// Streams the zlib data through two fixed blocks, writing at most `unpackedSize` bytes.
void Inflate(int source, int dest, int64_t position, int64_t packedSize, int64_t unpackedSize) {
    if (position < 0 || packedSize <= 0 || unpackedSize <= 0) {
        return;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return;
    }
    const auto input = NewBlock();
    const auto output = NewBlock();
    int64_t inputLeft = packedSize;
    int64_t outputLeft = unpackedSize;
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const int64_t got = ReadAt(source, input.get(), std::min(inputLeft, kBlockSize), position);
            position += got;
            inputLeft = got > 0 ? inputLeft - got : 0;
            stream.next_in = reinterpret_cast<Bytef*>(input.get());
            stream.avail_in = static_cast<uInt>(got);
        }
        const auto room = static_cast<uInt>(std::min(outputLeft, kBlockSize));
        stream.next_out = reinterpret_cast<Bytef*>(output.get());
        stream.avail_out = room;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const int64_t produced = room - stream.avail_out;
        if (!WriteAll(dest, output.get(), produced)) {
            break;
        }
        outputLeft -= produced;
        const bool starved = stream.avail_in == 0 && inputLeft == 0 && produced == 0;
        if (status != Z_OK || outputLeft == 0 || starved) {
            break;
        }
    }
    inflateEnd(&stream);
}

}  // namespace

void ExtractChunk(const std::string& SourcePath, const std::string& DestPath, bool Compressed,
                  int64_t Position, int64_t PackedSize, int64_t UnpackedSize) {
    try {
        const FileDescriptor dest(open(DestPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
        const FileDescriptor source(open(SourcePath.c_str(), O_RDONLY | O_CLOEXEC));
        if (!dest.IsOpen() || !source.IsOpen()) {
            return;
        }
        if (Compressed) {
            Inflate(source.Get(), dest.Get(), Position, PackedSize, UnpackedSize);
        } else {
            CopyPlain(source.Get(), dest.Get(), Position, UnpackedSize);
        }
    } catch (...) {
        // Out of memory for the two blocks: the destination stays empty, as for any failure.
    }
}

void ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                  const ChunkRef& chunk) {
    ExtractChunk(SourcePath, DestPath, chunk.Compressed, chunk.Position, chunk.PackedSize,
                 chunk.UnpackedSize);
}

}  // namespace ss
