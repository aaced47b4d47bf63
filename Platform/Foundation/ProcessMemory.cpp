/*
 * Tunes glibc to hold on to freed memory, and fills the heap with present pages by allocating,
 * populating and freeing one block.
 */
#include "ProcessMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ProcessMemory {

void keepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest glibc takes
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

bool prefaultHeap(std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* block = std::malloc(bytes);
    if (!block || page == 0) {
        std::free(block);
        return false;
    }
    // Whole pages inside the block: the allocator's own words around it
    // are left alone.
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    // Start rounds up and end rounds down: with 4096-byte pages, 10000 bytes at address 4112 give
    // 8192 to 12288, one whole page.
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0) {
        // One write per page is enough to fault it in; volatile keeps the compiler from dropping
        // writes to memory about to be freed.
        for (auto at = start; at < end; at += page) *reinterpret_cast<volatile char*>(at) = 0;
    }
    std::free(block);
    return true;
}

}  // namespace ProcessMemory
