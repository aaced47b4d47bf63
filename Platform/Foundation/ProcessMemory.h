#pragma once
// How the process's allocator treats memory given back. By default glibc
// returns large blocks (and the top of the heap) to the kernel at once, and
// the next block of that size costs a page fault per 4 KiB touched: a
// screen's worth of pixels is some 330 faults, milliseconds on a virtual
// machine. The app keeps such memory for its next use instead.
namespace ProcessMemory {

// Blocks up to 32 MiB come from the heap, and the heap is not trimmed
// below 256 MiB of free space. Safe to call more than once; does nothing
// where the allocator offers no such settings.
void keepFreedMemory();

}  // namespace ProcessMemory
