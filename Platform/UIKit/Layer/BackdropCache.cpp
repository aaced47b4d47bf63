/*
 * Holds one blurred surface per layer id and recycles the memory of the last one dropped. A
 * forgotten entry's surface moves into a single spare slot, from which newSurface hands it out
 * again. A thread-local pointer names the cache in use, and nested Use objects put the previous
 * one back as they end.
 */
#include "BackdropCache.h"

namespace {
thread_local BackdropCache* cacheInUse = nullptr;
}  // namespace

BackdropCache::~BackdropCache() {
    clear();
    if (spare_) cairo_surface_destroy(spare_);
}

const BackdropCache::Entry* BackdropCache::find(std::uint64_t layerId) const {
    auto it = entries_.find(layerId);
    return it != entries_.end() ? &it->second : nullptr;
}

void BackdropCache::keep(std::uint64_t layerId, PixelRect box, cairo_surface_t* blurred, int scale) {
    forget(layerId);
    entries_[layerId] = {box, cairo_surface_reference(blurred), scale};
    ++kept_;
}

void BackdropCache::forget(std::uint64_t layerId) {
    auto it = entries_.find(layerId);
    if (it == entries_.end()) return;
    if (spare_) cairo_surface_destroy(spare_);
    spare_ = it->second.pixels;
    entries_.erase(it);
}

cairo_surface_t* BackdropCache::newSurface(int width, int height) {
    // A reference count above one means that someone else still holds the pixels, and drawing a
    // new blur would overwrite them.
    if (spare_ && cairo_image_surface_get_width(spare_) == width && cairo_image_surface_get_height(spare_) == height &&
        cairo_surface_get_reference_count(spare_) == 1) {
        cairo_surface_t* reused = spare_;
        spare_ = nullptr;
        return reused;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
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
