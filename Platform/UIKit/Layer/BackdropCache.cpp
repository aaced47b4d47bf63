#include "BackdropCache.h"

namespace {
thread_local BackdropCache* cacheInUse = nullptr;
}  // namespace

BackdropCache::~BackdropCache() {
    clear();
}

cairo_surface_t* BackdropCache::find(std::uint64_t layerId) const {
    auto it = entries_.find(layerId);
    return it != entries_.end() ? it->second.pixels : nullptr;
}

BackdropCache::PixelBox BackdropCache::boxOf(std::uint64_t layerId) const {
    auto it = entries_.find(layerId);
    return it != entries_.end() ? it->second.box : PixelBox{};
}

void BackdropCache::keep(std::uint64_t layerId, PixelBox box, cairo_surface_t* blurred) {
    forget(layerId);
    entries_[layerId] = {box, cairo_surface_reference(blurred)};
    ++kept_;
}

void BackdropCache::forget(std::uint64_t layerId) {
    auto it = entries_.find(layerId);
    if (it == entries_.end()) return;
    cairo_surface_destroy(it->second.pixels);
    entries_.erase(it);
}

void BackdropCache::clear() {
    for (auto& [id, entry] : entries_) cairo_surface_destroy(entry.pixels);
    entries_.clear();
}

BackdropCache* BackdropCache::inUse() {
    return cacheInUse;
}

BackdropCache::Use::Use(BackdropCache* cache) : previous_(cacheInUse) {
    cacheInUse = cache;
}

BackdropCache::Use::~Use() {
    cacheInUse = previous_;
}
