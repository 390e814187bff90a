#include "platform/heap_limits.h"

#include <malloc.h>

namespace ss {

void TuneAllocatorForFrames() {
    // Fixed thresholds also stop the allocator from raising them after each large
    // free, which is what moves pictures into the pools.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    // The show runs some eighty threads (Qt's pools, the media and web engines), and
    // left alone the allocator gives nearly every one a pool of its own, up to eight
    // a core; each keeps the blocks freed into it, and a long show's memory grew by
    // that spread (two pools kept a 200-item show flat where eighty grew 90 MB an
    // hour). Pictures and frames are mapped on their own whatever the pool.
    mallopt(M_ARENA_MAX, kAllocatorPools);
}

void GiveFreeMemoryBack() { malloc_trim(0); }

}  // namespace ss
