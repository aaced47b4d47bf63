#pragma once
// Blurred backdrops of blur layers, kept by the frame compositor from one
// frame to the next: a blur layer whose backdrop did not change paints its
// kept pixels instead of blurring again. The compositor forgets a layer's
// entry whenever what lies beneath it changed; one-off renders use no cache
// and blur afresh.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "PixelRegion.h"

class BackdropCache {
public:
    BackdropCache() = default;
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // A kept blur: the device pixels it covers, and its own pixels (the
    // cache's reference), each `scale` device pixels wide.
    struct Entry {
        PixelRect box;
        cairo_surface_t* pixels = nullptr;
        int scale = 1;
    };
    // The layer's kept blur (null without one).
    const Entry* find(std::uint64_t layerId) const;
    // Keeps `blurred` (a reference is taken) for the layer over `box`.
    void keep(std::uint64_t layerId, PixelRect box, cairo_surface_t* blurred, int scale = 1);
    // Drops the layer's blur; its memory is kept for the next one of the
    // same size (a blur redone each frame then allocates nothing).
    void forget(std::uint64_t layerId);
    void clear();
    // A surface of this size for a new blur, the caller's to release.
    cairo_surface_t* newSurface(int width, int height);
    // How many blurs were kept so far: each one was blurred afresh.
    std::uint64_t keptCount() const { return kept_; }

    // The cache the painting in progress on this thread may use (null: none).
    static BackdropCache* inUse();
    // Makes `cache` the one in use on this thread while it lives.
    class Use {
    public:
        explicit Use(BackdropCache* cache);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        BackdropCache* previous_;
    };

private:
    std::unordered_map<std::uint64_t, Entry> entries_;
    cairo_surface_t* spare_ = nullptr;
    std::uint64_t kept_ = 0;
};
