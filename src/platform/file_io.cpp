/*
 * Wraps the POSIX file calls for descriptors. Failures come back as values, not exceptions, so a
 * caller that wants the reason has to read errno before another call changes it. Reading and
 * writing repeat after short transfers and interrupting signals.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ss {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

// Gives up the number before closing, even if the close fails, so that the destructor cannot close
// it again when it may already belong to another file.
bool FileDescriptor::Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
}

FileDescriptor OpenForReading(const std::string& path) {
    return FileDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

int64_t ReadAt(const FileDescriptor& file, char* buffer, int64_t length, int64_t position) {
    int64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(file.Get(), buffer + done, length - done, position + done);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the file and a negative count an error; the caller sees just a short
        // total for both.
        if (got <= 0) break;
        done += got;
    }
    return done;
}

bool WriteAll(const FileDescriptor& file, const char* buffer, int64_t length) {
    while (length > 0) {
        const ssize_t put = ::write(file.Get(), buffer, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        // A write may take only a part: 4096 of 10000 bytes leave 5904 to go.
        buffer += put;
        length -= put;
    }
    return true;
}

int64_t FileSize(const FileDescriptor& file) {
    struct stat status {};
    return ::fstat(file.Get(), &status) == 0 ? status.st_size : -1;
}

bool IsFolder(const FileDescriptor& file) {
    struct stat status {};
    return ::fstat(file.Get(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool GiveUsualPermissions(const std::string& path) {
    // The mask can only be read by setting it: this runs before any thread starts.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // chmod does not apply the umask itself, so it is taken off here: 022 gives 0644.
    return ::chmod(path.c_str(), 0666 & ~mask) == 0;
}

std::string SystemReason(int error) { return std::strerror(error); }

// The loop ends when the empty pipe makes read fail, so a blocking descriptor would hang here
// while a writer has it open.
void EmptyPipe(int fd) {
    char bytes[256];
    while (::read(fd, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace ss
