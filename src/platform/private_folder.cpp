#include "platform/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <utility>

namespace ss {
namespace {

std::string EnvironmentValue(const char* name) { return qgetenv(name).toStdString(); }

// An absolute folder in which only its owner may rename entries: either no one else
// may write into it, or its sticky bit keeps others from renaming what is not theirs.
// Relative values are ignored, as the base-directory rules ask.
bool SafeParent(const std::string& path) {
    struct stat status {};
    if (!path.starts_with('/') || ::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return (status.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (status.st_mode & S_ISVTX) != 0;
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string SystemTempPath() {
    const std::string path = WithoutTrailingSlashes(EnvironmentValue("TMPDIR"));
    return SafeParent(path) ? path : "/tmp";
}

// Makes the folder, or takes an existing one, and opens it without following a link.
// The checks are made on the open descriptor, so nothing can change between them;
// the mode of an own folder is then narrowed to 0700. -1 when it will not do.
int OpenPrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid() && ((status.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0))
        return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

// Removes every entry of the folder (a made folder holds plain files only), then it.
void RemoveFolder(int fd, const std::string& path) {
    if (DIR* entries = ::fdopendir(::dup(fd))) {
        while (const dirent* entry = ::readdir(entries)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") ::unlinkat(fd, name.c_str(), 0);
        }
        ::closedir(entries);
    }
    ::rmdir(path.c_str());
}

// With no private folder to be had (a full disk), files go where none can be created,
// since "/dev/null" is no folder: extraction fails and the items are left out, rather
// than landing in a shared folder under fixed names.
constexpr char kNowhere[] = "/dev/null/ssplayer/";

// The folder in use, chosen once for the environment it was chosen under, and chosen
// again only when that changes or the folder went away (cleaners of the temporary
// folder remove idle folders).
class CheckedFolder {
public:
    // At the process's exit: a folder of its own goes, the others stay.
    void Leave() {
        const std::lock_guard lock(guard_);
        Release();
    }

    std::string Path() {
        const std::lock_guard lock(guard_);
        Refresh();
        return fd_ >= 0 ? path_ : kNowhere;
    }

    // Runs action with the folder's descriptor and the file's name when path lies
    // directly in the folder; false when it does not.
    bool InFolder(const std::string& path, const std::function<void(int, const char*)>& action) {
        const std::lock_guard lock(guard_);
        Refresh();
        if (fd_ < 0 || !path.starts_with(path_) ||
            path.find('/', path_.size()) != std::string::npos || path.size() == path_.size())
            return false;
        action(fd_, path.c_str() + path_.size());
        return true;
    }

private:
    void Refresh() {
        const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
        const std::string temp = SystemTempPath();
        const std::string chosenUnder = runtime + '\n' + temp;
        struct stat status {};
        if (fd_ >= 0 && chosenUnder == chosenUnder_ && ::fstat(fd_, &status) == 0 &&
            status.st_nlink > 0)
            return;
        Release();
        chosenUnder_ = chosenUnder;
        const std::string runtimeParent = WithoutTrailingSlashes(runtime);
        const std::string perUser = temp + "/ssplayer-" + std::to_string(::geteuid());
        if (SafeParent(runtimeParent) && Take(runtimeParent + "/ssplayer")) return;
        if (Take(perUser)) return;
        std::string pattern = perUser + "-XXXXXX";
        made_ = ::mkdtemp(pattern.data()) && Take(pattern);
    }

    bool Take(const std::string& folder) {
        fd_ = OpenPrivateFolder(folder);
        path_ = folder + "/";
        return fd_ >= 0;
    }

    void Release() {
        if (fd_ < 0) return;
        if (made_) RemoveFolder(fd_, path_);
        ::close(std::exchange(fd_, -1));
        made_ = false;
    }

    std::mutex guard_;
    std::string chosenUnder_;
    std::string path_;
    int fd_ = -1;
    bool made_ = false;  // a folder of this process alone, removed with it
};

// Never destroyed, so that a thread still at work while the process exits finds it.
CheckedFolder& Folder() {
    static CheckedFolder* const folder = [] {
        std::atexit([] { Folder().Leave(); });
        return new CheckedFolder;
    }();
    return *folder;
}

// Runs action relative to the private folder's descriptor, or else to one of the
// path's own folder.
void RelativeToFolder(const std::string& path,
                      const std::function<void(int, const char*)>& action) {
    if (Folder().InFolder(path, action)) return;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        action(dir.Get(), path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
}

// O_EXCL never opens what is there, be it a FIFO, a device or a link; what is there is
// removed and the file made once more.
int CreateAnew(int folder, const char* name) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name, kFlags, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
    if (::unlinkat(folder, name, 0) != 0 &&
        (errno != EISDIR || ::unlinkat(folder, name, AT_REMOVEDIR) != 0))
        return -1;
    return ::openat(folder, name, kFlags, 0600);
}

}  // namespace

std::string TempFolder() { return Folder().Path(); }

FileDescriptor CreateFreshFile(const std::string& path) {
    int fd = -1;
    errno = ENOENT;
    RelativeToFolder(path, [&fd](int folder, const char* name) { fd = CreateAnew(folder, name); });
    return FileDescriptor(fd);
}

void RemoveTempFile(const std::string& path) {
    RelativeToFolder(path, [](int folder, const char* name) { ::unlinkat(folder, name, 0); });
}

int64_t FreeSpaceFor(const std::string& path) {
    int64_t free = -1;
    RelativeToFolder(path, [&free](int folder, const char*) {
        struct statvfs disk {};
        if (::fstatvfs(folder, &disk) == 0) free = int64_t(disk.f_bavail) * int64_t(disk.f_frsize);
    });
    return free;
}

}  // namespace ss
