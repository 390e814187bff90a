#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace ss {
namespace {

// mkstemp's part of a new file's name, after the file's own name and a dot.
constexpr size_t kUniqueLength = 6;

// Reads errno, so call it straight after the failed call.
[[noreturn]] void ThrowSystemError(const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Removes the temporary file unless the save got as far as renaming it.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

void SyncFolder(const std::filesystem::path& folder) {
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Makes the rename itself durable. A failure is ignored, as the new file is already in place.
    if (dir.IsOpen()) ::fsync(dir.Get());
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockPath, std::chrono::milliseconds patience)
    : file_(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (!file_.IsOpen()) ThrowSystemError("cannot open", lockPath);
    if (::flock(file_.Get(), LOCK_EX | LOCK_NB) == 0) return;
    if (errno != EWOULDBLOCK && errno != EINTR) ThrowSystemError("cannot lock", lockPath);
    // flock takes no time limit, and polling loses to a writer that saves again and
    // again; so a helper thread waits in line, on a second descriptor of the same open
    // file, and is left behind when the patience runs out. Should it get the lock
    // later, closing its descriptor gives it up at once.
    struct Wait {
        std::mutex Guard;
        std::condition_variable Changed;
        bool Done = false, Abandoned = false;
        int Error = 0;
    };
    const auto wait = std::make_shared<Wait>();
    const int copy = ::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0) ThrowSystemError("cannot lock", lockPath);
    std::thread([wait, copy] {
        int result = 0;
        while ((result = ::flock(copy, LOCK_EX)) != 0 && errno == EINTR) {
        }
        const std::lock_guard lock(wait->Guard);
        wait->Done = true;
        wait->Error = result == 0 ? 0 : errno;
        if (wait->Abandoned) ::close(copy);
        wait->Changed.notify_all();
    }).detach();
    std::unique_lock lock(wait->Guard);
    if (!wait->Changed.wait_for(lock, patience, [&] { return wait->Done; })) {
        wait->Abandoned = true;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience);
        throw std::system_error(EWOULDBLOCK, std::generic_category(),
                                lockPath.string() + " is held by another program (waited " +
                                    std::to_string(seconds.count()) + " s)");
    }
    ::close(copy);
    errno = wait->Error;
    if (errno != 0) ThrowSystemError("cannot lock", lockPath);
}

void ReplaceFile(const std::filesystem::path& file, std::string_view content) {
    const std::filesystem::path folder = file.parent_path();
    std::string pattern = file.string() + "." + std::string(kUniqueLength, 'X');
    FileDescriptor out(::mkstemp(pattern.data()));
    if (!out.IsOpen()) ThrowSystemError("cannot create a temporary file in", folder);
    TemporaryFile temporary(pattern);
    if (!WriteAll(out, content.data(), static_cast<int64_t>(content.size())) ||
        ::fsync(out.Get()) != 0 || !out.Close()) {
        ThrowSystemError("cannot write", temporary.Path());
    }

    if (::rename(temporary.Path().c_str(), file.c_str()) != 0)
        ThrowSystemError("cannot replace", file);
    temporary.Keep();
    SyncFolder(folder);
}

// Also matches the temporary of a save still in progress, so no other save of this file may be
// running.
void RemoveAbandonedTemporaries(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kUniqueLength || !name.starts_with(prefix) ||
            !entry.is_regular_file(error))
            continue;
        const std::string_view unique = std::string_view(name).substr(prefix.size());
        if (std::all_of(unique.begin(), unique.end(),
                        [](unsigned char c) { return std::isalnum(c); }))
            ::unlink(entry.path().c_str());
    }
}

}  // namespace ss
