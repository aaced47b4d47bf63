#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "ProcessMemory.h"
#include "QuavelTest.h"

namespace {

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace

TEST(ProcessMemoryTest, APrefaultedHeapServesTheNextAllocationsWithoutFaults) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators hold freed blocks back, so no later allocation reuses them";
#else
    constexpr std::size_t kPrepared = 4 << 20;
    constexpr std::size_t kUsed = 2 << 20;
    ProcessMemory::keepFreedMemory();
    ASSERT_TRUE(ProcessMemory::prefaultHeap(kPrepared));
    long before = minorFaults();
    char* block = static_cast<char*>(std::malloc(kUsed));
    ASSERT_TRUE(block);
    std::memset(block, 1, kUsed);  // 512 pages
    long faults = minorFaults() - before;
    std::free(block);
    EXPECT_LT(faults, 16) << "the block's pages were backed already";
#endif
}
