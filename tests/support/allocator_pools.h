// The C library allocator's pools, as a test sees them.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace ss::test {

// The number of the allocator's pools, from its own report.
inline int AllocatorPools() {
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    const std::string xml(text, size);
    std::free(text);
    int pools = 0;
    for (size_t at = xml.find("<heap nr="); at != std::string::npos;
         at = xml.find("<heap nr=", at + 1))
        ++pools;
    return pools;
}

// Starts `count` threads that all hold a block at once, as many threads of a busy
// process do, and waits for them to end: each that finds no free pool makes one.
inline void AllocateInThreadsAtOnce(int count) {
    std::atomic<int> waiting{count};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&] {
            // Kept in a volatile: the compiler drops an allocation nothing reads,
            // and the thread would then take no pool at all.
            void* volatile block = std::malloc(4096);
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            std::free(block);
        });
    for (std::thread& thread : threads) thread.join();
}

}  // namespace ss::test
