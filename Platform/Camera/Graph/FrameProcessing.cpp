#include "FrameProcessing.h"

namespace {

// Enough for every picture of a 1080p export in flight at once (decoded,
// overlay, blend and the writer's queue of eight), so none of them is
// made on fresh memory; exports purge it when they end, and a 480 x 640
// recording never fills it.
constexpr std::size_t kKeptFrameBytes = 96u << 20;

}  // namespace

namespace FrameProcessing {

// Never destroyed: frames may still be handed over while the process ends.
const std::shared_ptr<DispatchQueue>& queue() {
    static auto* shared = new std::shared_ptr<DispatchQueue>(DispatchQueue::createSerial("frame processing"));
    return *shared;
}

bool isOnQueue() {
    return queue()->isCurrent();
}

void runSynchronously(const std::function<void()>& block) {
    if (isOnQueue()) block();
    else queue()->sync(block);
}

void runAsynchronously(std::function<void()> block) {
    queue()->async(std::move(block));
}

const std::shared_ptr<PixelMemoryPool>& framePool() {
    static auto* pool = new std::shared_ptr<PixelMemoryPool>(std::make_shared<PixelMemoryPool>(kKeptFrameBytes));
    return *pool;
}

void purgeUnusedFrameBuffers() {
    framePool()->setKeeping(false);
    framePool()->setKeeping(true);
}

}  // namespace FrameProcessing
