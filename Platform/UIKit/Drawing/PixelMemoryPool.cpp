/*
 * Hands out aligned pixel memory and keeps returned blocks for a later request of exactly the same
 * size. Blocks are kept in order of return: take searches from the newest, give drops from the
 * oldest until the total fits the limit. A kept block stays poisoned for AddressSanitizer until it
 * is reused or freed, and memory is allocated and freed outside the lock.
 */
#include "PixelMemoryPool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

const std::shared_ptr<PixelMemoryPool>& PixelMemoryPool::shared() {
    // The shared_ptr itself is on the heap and not deleted, so no destructor at exit takes the
    // pool away.
    static auto* pool = new std::shared_ptr<PixelMemoryPool>(std::make_shared<PixelMemoryPool>(kSharedKeptBytes));
    return *pool;
}

PixelMemoryPool::~PixelMemoryPool() {
    setKeeping(false);
}

std::uint8_t* PixelMemoryPool::take(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // The last given back is the likeliest still in the caches.
        auto found = std::find_if(kept_.rbegin(), kept_.rend(), [&](const Block& block) { return block.bytes == bytes; });
        if (found != kept_.rend()) {
            std::uint8_t* memory = found->memory;
            keptBytes_ -= bytes;
            // A reverse iterator's base is one element further on, hence the step before
            // converting.
            kept_.erase(std::next(found).base());
            ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
            return memory;
        }
    }
    // aligned_alloc is given a multiple of the alignment: 100 bytes become 128, and 0 become 64.
    std::size_t rounded = (std::max<std::size_t>(bytes, 1) + kAlignment - 1) / kAlignment * kAlignment;
    return static_cast<std::uint8_t*>(std::aligned_alloc(kAlignment, rounded));
}

void PixelMemoryPool::give(std::uint8_t* block, std::size_t bytes) {
    if (!block) return;
    std::vector<std::uint8_t*> dropped;
    {
        std::lock_guard lock(mutex_);
        // A kept block is nobody's: a stray write into it is a sanitizer error.
        ASAN_POISON_MEMORY_REGION(block, bytes);
        kept_.push_back({block, bytes});
        keptBytes_ += bytes;
        // The new block is already counted, so one larger than the limit pushes out all the others
        // and is then freed itself.
        std::size_t limit = keeping_ ? keptLimit_ : 0;
        while (keptBytes_ > limit) {
            ASAN_UNPOISON_MEMORY_REGION(kept_.front().memory, kept_.front().bytes);
            dropped.push_back(kept_.front().memory);
            keptBytes_ -= kept_.front().bytes;
            kept_.erase(kept_.begin());
        }
    }
    for (std::uint8_t* memory : dropped) std::free(memory);
}

void PixelMemoryPool::setKeeping(bool keeping) {
    std::vector<Block> dropped;
    {
        std::lock_guard lock(mutex_);
        keeping_ = keeping;
        if (keeping) return;
        // Swapped out so that the freeing below happens without the lock.
        dropped.swap(kept_);
        keptBytes_ = 0;
    }
    for (const Block& block : dropped) {
        ASAN_UNPOISON_MEMORY_REGION(block.memory, block.bytes);
        std::free(block.memory);
    }
}

std::size_t PixelMemoryPool::keptBlocks() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

std::size_t PixelMemoryPool::keptBytes() const {
    std::lock_guard lock(mutex_);
    return keptBytes_;
}
