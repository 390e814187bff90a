#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>

#include <cerrno>
#include <mutex>

namespace ss {
namespace {

std::string EnvironmentValue(const char* name) { return qgetenv(name).toStdString(); }

// Creates the folder or accepts an existing one only when it is a real directory (not
// a link) owned by this user; its mode is then narrowed to 0700.
bool MakePrivateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != geteuid()) {
        return false;
    }
    return (status.st_mode & 077) == 0 || chmod(path.c_str(), 0700) == 0;
}

std::string SystemTempPath() {
    std::string path = EnvironmentValue("TMPDIR");
    if (path.empty()) {
        path = "/tmp";
    }
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// With no private folder to be had (a full disk), files go where none can be created,
// since "/dev/null" is no folder: extraction fails and the items are left out, rather
// than landing in a shared folder under fixed names.
constexpr char kNowhere[] = "/dev/null/ssplayer/";

// When the fixed folder is taken by someone else, a fresh unique folder serves this
// process; it is made again when it went away (cleaners of the temporary folder
// remove idle folders) or could not be made before.
std::string ProcessFolder() {
    static std::mutex guard;
    static std::string folder;
    const std::lock_guard lock(guard);
    if (folder.empty() || !MakePrivateFolder(folder)) {
        std::string pattern =
            SystemTempPath() + "/ssplayer-" + std::to_string(geteuid()) + "-XXXXXX";
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    return folder.empty() ? kNowhere : folder + "/";
}

}  // namespace

std::string TempFolder() {
    const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    if (!runtime.empty() && MakePrivateFolder(runtime + "/ssplayer")) {
        return runtime + "/ssplayer/";
    }
    const std::string perUser = SystemTempPath() + "/ssplayer-" + std::to_string(geteuid());
    if (MakePrivateFolder(perUser)) {
        return perUser + "/";
    }
    return ProcessFolder();
}

}  // namespace ss
