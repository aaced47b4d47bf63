/*
 * Checks that heap memory prepared in advance is already resident when the next malloc hands it
 * out, by asking the kernel about the block's pages before anything writes to them.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ProcessMemory.h"
#include "QuavelTest.h"

TEST(ProcessMemoryTest, APrefaultedHeapServesTheNextAllocationWithItsPagesPresent) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators hold freed blocks back, so no later allocation reuses them";
#else
    constexpr std::size_t kPrepared = 4 << 20;
    constexpr std::size_t kUsed = 2 << 20;
    ProcessMemory::keepFreedMemory();
    ASSERT_TRUE(ProcessMemory::prefaultHeap(kPrepared));
    void* block = std::malloc(kUsed);
    ASSERT_TRUE(block);
    // Whether each whole page of the block is in memory, before anything
    // touches it.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so that a page the block covers in part is left
    // out of the count.
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + kUsed) / page * page;
    std::vector<unsigned char> present((end - start) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(start), end - start, present.data()), 0);
    std::size_t missing = 0;
    // mincore reports residency in the lowest bit of each byte; the other bits carry no answer
    // here.
    for (unsigned char state : present) missing += (state & 1) ? 0 : 1;
    std::free(block);
    EXPECT_EQ(missing, 0u) << "of " << present.size() << " pages";
#endif
}
