#include "platform/heap_limits.h"

#include <malloc.h>

namespace ss {

void TuneAllocatorForFrames() {
    // Fixed thresholds also stop the allocator from raising them after each large
    // free, which is what moves pictures into the pools.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
}

void GiveFreeMemoryBack() { malloc_trim(0); }

}  // namespace ss
