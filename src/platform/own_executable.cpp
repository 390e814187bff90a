/*
 * Asks the kernel through /proc, not argv or the working directory.
 */
#include "platform/own_executable.h"

#include <unistd.h>
#include <climits>

namespace ss {

QString OwnExecutable() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink cuts a long path silently, so a full buffer counts as failure.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path)) return {};
    return QString::fromLocal8Bit(path, length);
}

}  // namespace ss
