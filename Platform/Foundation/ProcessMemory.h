#pragma once
// How the process's allocator treats memory given back. By default glibc
// returns large blocks (and the top of the heap) to the kernel at once, and
// the next block of that size costs a page fault per 4 KiB touched: a
// screen's worth of pixels is some 330 faults, milliseconds on a virtual
// machine. The app keeps such memory for its next use instead.
#include <cstddef>

namespace ProcessMemory {

// Blocks up to 32 MiB come from the heap, and the heap is not trimmed
// below 256 MiB of free space. Safe to call more than once; does nothing
// where the allocator offers no such settings.
void keepFreedMemory();

// Grows the calling thread's heap by `bytes` and has the kernel back them
// with memory in one call, then gives them back to the heap (kept, as
// keepFreedMemory says): the allocations that follow find their pages
// present instead of faulting them in one by one, which costs many times
// more per page. Where the kernel cannot (before Linux 5.14) the pages are
// touched instead. Call after keepFreedMemory; a launch calls it once.
// Answers whether the pages were prepared.
bool prefaultHeap(std::size_t bytes);

}  // namespace ProcessMemory
