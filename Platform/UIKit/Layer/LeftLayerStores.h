#pragma once
// The backing stores of layers that left the screen, kept for a while. A
// list's rows leave and come back (a reused cell given another record's
// texts, or the same row scrolled back into view), and a kept store is
// drawn again in place, or only where a label's text changed, rather than
// allocated, cleared and drawn whole. Beyond a budget of bytes the stores
// of the layers that left first are given back. Use it on one thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class CALayer;

class LeftLayerStores {
public:
    // Whether a layer (its model layer's id) is on the screen again.
    using OnScreen = std::function<bool(std::uint64_t layerId)>;

    // Bytes of pixels kept; more are given back at the next `keep`.
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    // `layer` left the screen: its store, if it has one, is kept until the
    // budget runs out. A layer back on the screen by then keeps its store.
    void keep(std::uint64_t layerId, const std::shared_ptr<CALayer>& layer, const OnScreen& onScreen);
    // Gives back every store kept (the screen is painted anew).
    void releaseAll();

private:
    // At most this many layers are remembered, however small their stores.
    static constexpr std::size_t kMostLayers = 1024;

    struct Left {
        std::uint64_t layerId = 0;
        std::weak_ptr<CALayer> layer;
        std::size_t bytes = 0;
    };
    std::deque<Left> left_;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 0;
};
