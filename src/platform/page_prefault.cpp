/*
 * Hands the page range to one madvise call on its own thread, or returns an already finished
 * future.
 */
#include "platform/page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ss {

std::future<void> PrefaultPages(const void* start, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes > 0) {
        const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        // madvise needs a page-aligned start: with 4096-byte pages, 0x12345 becomes 0x12000 and
        // the length grows by 0x345.
        const uintptr_t first = reinterpret_cast<uintptr_t>(start) & ~(page - 1);
        const uintptr_t end = reinterpret_cast<uintptr_t>(start) + bytes;
        return std::async(std::launch::async, [first, length = end - first] {
            // Advice only: without it the pages fault in as they are written.
            madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
        });
    }
#else
    (void)start;
    (void)bytes;
#endif
    // Also reached for zero bytes; waiting on a default-constructed future would be undefined.
    std::promise<void> done;
    done.set_value();
    return done.get_future();
}

}  // namespace ss
