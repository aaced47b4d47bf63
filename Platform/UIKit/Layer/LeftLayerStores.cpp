#include "LeftLayerStores.h"

#include <algorithm>

#include "CALayer.h"

void LeftLayerStores::keep(std::uint64_t layerId, const std::shared_ptr<CALayer>& layer, const OnScreen& onScreen) {
    const std::size_t bytes = layer ? layer->backingStoreBytes() : 0;
    if (bytes == 0) return;
    // A layer that came back and left again is counted once, from its
    // latest leaving: its earlier turn must not give its store back early.
    auto earlier = std::find_if(left_.begin(), left_.end(), [&](const Left& left) { return left.layerId == layerId; });
    if (earlier != left_.end()) {
        bytes_ -= earlier->bytes;
        left_.erase(earlier);
    }
    left_.push_back({layerId, layer, bytes});
    bytes_ += bytes;
    while (!left_.empty() && (bytes_ > budget_ || left_.size() > kMostLayers)) {
        Left first = std::move(left_.front());
        left_.pop_front();
        bytes_ -= first.bytes;
        if (onScreen(first.layerId)) continue;
        if (auto gone = first.layer.lock()) gone->releaseBackingStore();
    }
}

void LeftLayerStores::releaseAll() {
    for (const Left& left : left_) {
        if (auto layer = left.layer.lock()) layer->releaseBackingStore();
    }
    left_.clear();
    bytes_ = 0;
}
