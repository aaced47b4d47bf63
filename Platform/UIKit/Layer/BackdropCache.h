#pragma once
// Blurred backdrops of blur layers, kept by the frame compositor from one
// frame to the next: a blur layer whose backdrop did not change paints its
// kept pixels instead of blurring again. The compositor forgets a layer's
// entry whenever what lies beneath it changed; one-off renders use no cache
// and blur afresh.
#include <cairo.h>

#include <cstdint>
#include <unordered_map>

class BackdropCache {
public:
    // Device pixels [x0, x1) x [y0, y1).
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const PixelBox&) const = default;
    };

    BackdropCache() = default;
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // The kept blur of the layer (null without one); the cache keeps the
    // reference.
    cairo_surface_t* find(std::uint64_t layerId) const;
    // The box the layer's kept blur covers (empty without one).
    PixelBox boxOf(std::uint64_t layerId) const;
    // Keeps `blurred` (a reference is taken) for the layer over `box`.
    void keep(std::uint64_t layerId, PixelBox box, cairo_surface_t* blurred);
    // Drops the layer's blur; its memory is kept for the next one of the
    // same size (a blur redone each frame then allocates nothing).
    void forget(std::uint64_t layerId);
    void clear();
    // A surface of this size for a new blur, the caller's to release.
    cairo_surface_t* newSurface(int width, int height);
    std::size_t count() const { return entries_.size(); }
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
    struct Entry {
        PixelBox box;
        cairo_surface_t* pixels = nullptr;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    cairo_surface_t* spare_ = nullptr;
    std::uint64_t kept_ = 0;
};
