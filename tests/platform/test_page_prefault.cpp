// Pages mapped ahead of their first write: every page of the range is resident once
// the worker is done, and what the range held is left as it was.
#include "platform/page_prefault.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace ss {
namespace {

TEST(PagePrefault, MapsEveryPageOfAnUnalignedRangeAndKeepsItsBytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t pages = 64;
    auto* memory = static_cast<unsigned char*>(
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(memory, MAP_FAILED);
    memory[3 * page + 5] = 0x5A;
    // From the middle of the first page to the first byte of the last.
    PrefaultPages(memory + page / 2, (pages - 1) * page - page / 2 + 1).get();
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(memory, pages * page, resident.data()), 0);
    for (size_t i = 0; i < pages; ++i) EXPECT_TRUE(resident[i] & 1) << "page " << i;
    EXPECT_EQ(memory[3 * page + 5], 0x5A);
    EXPECT_EQ(memory[10 * page], 0);
    munmap(memory, pages * page);
}

}  // namespace
}  // namespace ss
