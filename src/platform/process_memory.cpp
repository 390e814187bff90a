/*
 * Finds a process's anonymous memory in the Linux proc summary; a file that cannot be opened
 * yields no lines, hence no value.
 */
#include "platform/process_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace ss {

std::optional<int64_t> ProcessAnonymousBytes(int64_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (!line.starts_with("Anonymous:")) continue;
        // The label is 10 characters long; a remaining "8 kB" returns 8192.
        std::istringstream fields(line.substr(10));
        int64_t kib = 0;
        if (fields >> kib) return kib * 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace ss
