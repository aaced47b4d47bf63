#pragma once
// Pixel memory for bitmaps made and dropped again and again at one size
// (the pictures of a playing video: about 30 a second, several MiB each,
// and each new video starts another run). A released block is kept for the
// next bitmap of its size, so a new picture costs neither fresh pages from
// the kernel (a fault per page, the dearest part of a new picture) nor
// clearing them. Released blocks are kept up to a budget of bytes, oldest
// dropped first. Thread-safe: pictures are made on decoding threads and
// released on the main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class PixelMemoryPool {
public:
    static constexpr std::size_t kAlignment = 64;
    // The shared pool's budget: every picture a playing 720p video holds at
    // once (queued, shown, being made), or a few of a 1080p one.
    static constexpr std::size_t kSharedKeptBytes = 40u << 20;

    // The pool video pictures share, so the next video reuses the memory of
    // the last. It lives as long as the process (images released at exit
    // still give their memory back); it holds no state a test could see.
    static const std::shared_ptr<PixelMemoryPool>& shared();

    explicit PixelMemoryPool(std::size_t keptBytes) : keptLimit_(keptBytes) {}
    ~PixelMemoryPool();
    PixelMemoryPool(const PixelMemoryPool&) = delete;
    PixelMemoryPool& operator=(const PixelMemoryPool&) = delete;

    // A block of `bytes` (aligned to kAlignment, contents undefined): the
    // last one given back of that size, else a new one. Null when memory
    // ran out.
    std::uint8_t* take(std::size_t bytes);
    // Gives back a block `take` answered, with the size asked for.
    void give(std::uint8_t* block, std::size_t bytes);
    // Whether released blocks are kept (the start); when not, the kept ones
    // are freed and every block given back after is freed at once.
    void setKeeping(bool keeping);
    std::size_t keptBlocks() const;
    std::size_t keptBytes() const;

private:
    struct Block {
        std::uint8_t* memory;
        std::size_t bytes;
    };
    const std::size_t keptLimit_;
    mutable std::mutex mutex_;
    bool keeping_ = true;
    std::vector<Block> kept_;  // oldest first
    std::size_t keptBytes_ = 0;
};
