/*
 * Appends a time stamp to the trace file when a start stage is first reached, with one mutex
 * guarding the set of stages seen.
 */
#include "platform/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

namespace ss {

void MarkStartStage(const char* stage) {
    static const char* const path = std::getenv("SSPLAYER_START_TRACE");
    if (path == nullptr || *path == '\0') return;
    // Taken before the lock, so waiting for another thread does not add to the stage's time.
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    static std::mutex mutex;
    static std::set<std::string> reached;
    std::lock_guard lock(mutex);
    if (!reached.insert(stage).second) return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %lld\n", stage, static_cast<long long>(now));
        std::fclose(file);
    }
}

}  // namespace ss
