/*
 * Asks the kernel for this process's own file through the /proc/self/exe link.
 */
#include "platform/own_executable.h"

#include "platform/file_names.h"

#include <unistd.h>
#include <climits>

namespace ss {

QString OwnExecutable() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink truncates silently, so a completely filled buffer counts as failure.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path)) return {};
    return DecodeFileName(std::string(path, static_cast<size_t>(length)));
}

}  // namespace ss
