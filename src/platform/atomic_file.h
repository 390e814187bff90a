// Saving a small file that several processes share: a lock serialises the writers,
// and a save replaces the file in one step, so neither a reader nor a crash ever
// meets a partly written file.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/file_io.h"

namespace ss {

// An exclusive advisory lock on lockPath (created with mode 0600 when missing), held
// for the object's life; waits up to `patience` while another process holds it, so a
// stuck or hostile holder cannot hang the caller. Throws std::system_error naming the
// file, with EWOULDBLOCK when the wait ran out.
class FileLock {
public:
    FileLock(const std::filesystem::path& lockPath, std::chrono::milliseconds patience);

private:
    FileDescriptor file_;
};

// Writes content to a new file beside `file`, flushes it to the disk, renames it over
// `file` and flushes the folder, so that after return the new content survives a
// crash. On failure throws std::system_error naming the file; `file` is then
// unchanged and the new file gone.
void ReplaceFile(const std::filesystem::path& file, std::string_view content);

// Deletes the temporary files that saves of `file` killed before their rename left
// beside it. Only for a writer holding the lock: every such file is a dead process's.
void RemoveAbandonedTemporaries(const std::filesystem::path& file);

}  // namespace ss
