// Unbuffered file access through descriptors, for the few places that need control
// over how a file is opened: never through a planted link, never inherited by a child.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace ss {

// Owns one descriptor and closes it on destruction.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closes now so that a failing close (a late write error) can be reported.
    bool Close();

private:
    int fd_;
};

// Open failures leave the descriptor closed, with errno telling why.
FileDescriptor OpenForReading(const std::string& path);

// Reads up to length bytes at position; fewer only at the end of the file or on error.
int64_t ReadAt(const FileDescriptor& file, char* buffer, int64_t length, int64_t position);
// False (errno set) when not every byte could be written.
bool WriteAll(const FileDescriptor& file, const char* buffer, int64_t length);
// The file's size in bytes, or -1 when it cannot be found out.
int64_t FileSize(const FileDescriptor& file);
// True when the open file is a folder, which opens for reading as well.
bool IsFolder(const FileDescriptor& file);
// Gives a file made private (0600) the permissions a new file of the user gets
// (0666 less the umask); false, errno set, when it cannot.
bool GiveUsualPermissions(const std::string& path);
// The system's words for the errno value `error` ("Permission denied").
std::string SystemReason(int error);

// Reads and drops whatever a non-blocking pipe holds, e.g. after it woke a loop up.
void EmptyPipe(int fd);

}  // namespace ss
