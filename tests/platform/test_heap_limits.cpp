// The allocator's free pages go back to the system on request, from the pool of a
// thread that has ended too.
#include "platform/heap_limits.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/qt_test_support.h"

namespace ss {
namespace {

long AnonymousResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string field;
    long kb = -1;
    while (status >> field) {
        if (field == "RssAnon:") status >> kb;
    }
    return kb;
}

// The number of the allocator's pools, from its own report.
int AllocatorPools() {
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

// Many threads allocating at once share a few pools instead of one each.
TEST(HeapLimits, ThreadsShareAFewPools) {
    if (test::kUnderSanitizer) GTEST_SKIP() << "a sanitizer brings an allocator of its own";
    TuneAllocatorForFrames();
    constexpr int kThreads = 24;
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            void* block = std::malloc(4096);
            --waiting;
            while (waiting > 0) std::this_thread::yield();  // all hold a block at once
            std::free(block);
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_LE(AllocatorPools(), kAllocatorPools);
}

TEST(HeapLimits, FreedSmallBlocksBetweenLiveOnesGoBackToTheSystem) {
    if (test::kUnderSanitizer) GTEST_SKIP() << "a sanitizer brings an allocator of its own";
    constexpr size_t kBlocks = 48 * 1024;
    constexpr size_t kBlockBytes = 1024;
    std::vector<void*> kept;
    // Every 64th block stays, the last one too, so the freed ones lie between live
    // blocks, where freeing alone gives nothing back.
    std::thread([&] {
        std::vector<void*> blocks(kBlocks);
        for (void*& block : blocks) {
            block = std::malloc(kBlockBytes);
            std::memset(block, 1, kBlockBytes);
        }
        for (size_t i = 0; i < kBlocks; ++i) {
            if (i % 64 == 63) {
                kept.push_back(blocks[i]);
            } else {
                std::free(blocks[i]);
            }
        }
    }).join();
    const long before = AnonymousResidentKb();
    GiveFreeMemoryBack();
    const long after = AnonymousResidentKb();
    for (void* block : kept) std::free(block);
    ASSERT_GT(before, 0);
    // About 47 MB were freed; whole pages of them make up most of it.
    EXPECT_GT(before - after, 30 * 1024) << "before " << before << " kB, after " << after << " kB";
}

}  // namespace
}  // namespace ss
