// The allocator's free pages go back to the system on request, from the pool of a
// thread that has ended too.
#include "platform/heap_limits.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/allocator_pools.h"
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

// Many threads allocating at once share a few pools instead of one each.
TEST(HeapLimits, ThreadsShareAFewPools) {
    if (test::kUnderSanitizer) GTEST_SKIP() << "a sanitizer brings an allocator of its own";
    TuneAllocatorForFrames();
    test::AllocateInThreadsAtOnce(24);
    EXPECT_LE(test::AllocatorPools(), kAllocatorPools);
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
