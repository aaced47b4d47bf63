#include "PictureMemoryUse.h"

#include <cstdint>

#include "DispatchQueue.h"
#include "PixelMemoryPool.h"

namespace {

int livePlayers = 0;
// Counts the times the last player went, so a release planned before a
// player came and went again is left to the later one.
std::uint64_t lastPlayerGone = 0;

}  // namespace

void PictureMemoryUse::playerMade() {
    if (livePlayers++ == 0) PixelMemoryPool::shared()->setKeeping(true);
}

void PictureMemoryUse::playerGone() {
    if (livePlayers <= 0 || --livePlayers > 0) return;
    std::uint64_t gone = ++lastPlayerGone;
    DispatchQueue::main()->after(kGraceSeconds, [gone] {
        if (livePlayers == 0 && gone == lastPlayerGone) PixelMemoryPool::shared()->setKeeping(false);
    });
}
