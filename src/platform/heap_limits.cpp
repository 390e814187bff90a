#include "platform/heap_limits.h"

#include <malloc.h>

namespace ss {

void ReturnLargeBlocksToTheSystem() {
    // A fixed threshold also stops the allocator from raising it after each large
    // free, which is what moves pictures into the pools.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void GiveFreeMemoryBack() { malloc_trim(0); }

}  // namespace ss
