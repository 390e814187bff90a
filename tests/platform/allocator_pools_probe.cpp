// A program the player might start: runs many threads at once, then prints how many
// pools its allocator made for them, as its environment allowed.
#include <cstdio>

#include "support/allocator_pools.h"

int main() {
    ss::test::AllocateInThreadsAtOnce(24);
    std::printf("%d\n", ss::test::AllocatorPools());
}
