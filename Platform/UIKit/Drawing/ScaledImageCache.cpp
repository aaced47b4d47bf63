/*
 * Resamples pictures for the device pixels they cover and shares the copies through one store
 * guarded by a mutex. A request passes the size and transform checks, then the key lookup; on a
 * miss the copy is painted with no lock held and handed to the store if its key was asked for
 * before. The store takes its own reference beside the caller's, so the reference count at release
 * tells a kept copy from a spare one.
 */
#include "ScaledImageCache.h"

#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "CairoResample.h"

namespace {

// A copy of exactly 4096 by 4096 pixels still passes; at 4 bytes a pixel it takes 64 MiB, more
// than the default memory limit.
constexpr long kLargestCopyPixels = 4096L * 4096L;

// Everything the resampled pixels depend on. The sub-pixel place counts to
// a 1024th of a pixel: a picture moved by whole pixels lands at a place
// that differs from the old one only in the last bits of the doubles.
using Key = std::tuple<std::uint64_t, double, double, long, long, int, int>;

// With x0 = 10.25 and place.x = 10 the offset counts as 256; moved to 110.25 and 110 it is 256
// again, so the copy is found. The skew terms are left out because resampled() refuses transforms
// that have them.
Key keyOf(const CGImage& image, const ScaledImageCache::DevicePlace& place) {
    const cairo_matrix_t& m = place.imageToDevice;
    return {image.imageId(), m.xx, m.yy, std::lround((m.x0 - place.x) * 1024), std::lround((m.y0 - place.y) * 1024),
            place.width, place.height};
}

class Store {
public:
    cairo_surface_t* find(const Key& key) {
        std::lock_guard lock(mutex_);
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        // Splicing moves the list node without invalidating its iterator, so index_ needs no
        // update.
        order_.splice(order_.begin(), order_, it->second);
        // The caller's reference is taken under the lock, so a trim on another thread can't free
        // the surface first.
        return cairo_surface_reference(it->second->surface);
    }

    void keep(const Key& key, cairo_surface_t* surface) {
        std::lock_guard lock(mutex_);
        // Two threads can miss and paint the same key at once; the later copy is not kept and
        // becomes the spare on release.
        if (index_.count(key)) return;
        std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                            static_cast<std::size_t>(cairo_image_surface_get_height(surface));
        order_.push_front({key, cairo_surface_reference(surface), bytes});
        index_[key] = order_.begin();
        used_ += bytes;
        // A copy larger than the whole limit is dropped again here, but the caller's reference
        // keeps it alive.
        trimLocked();
    }

    // Whether the key was asked for before (and remembers it): a picture
    // drawn only once, such as a video frame, is not worth a copy.
    bool askedBefore(const Key& key) {
        // Remembers the last 512 new keys, first in, first out; asking again does not renew a
        // key's turn. asked_ and askedOrder_ must hold the same keys.
        std::lock_guard lock(mutex_);
        if (asked_.count(key)) return true;
        asked_.insert(key);
        askedOrder_.push_back(key);
        if (askedOrder_.size() > kRememberedAsks) {
            asked_.erase(askedOrder_.front());
            askedOrder_.pop_front();
        }
        return false;
    }

    // A surface of this size for a new copy (a spare one when it fits).
    cairo_surface_t* newSurface(int width, int height) {
        std::lock_guard lock(mutex_);
        if (spare_ && cairo_image_surface_get_width(spare_) == width && cairo_image_surface_get_height(spare_) == height) {
            cairo_surface_t* reused = spare_;
            // Emptying the slot hands the spare's one reference to the caller, so no second caller
            // can get the same surface.
            spare_ = nullptr;
            return reused;
        }
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }

    void release(cairo_surface_t* copy) {
        std::lock_guard lock(mutex_);
        // A count of 1 means that neither the store nor another caller holds the copy, so its last
        // reference passes to spare_.
        if (cairo_surface_get_reference_count(copy) > 1) {
            cairo_surface_destroy(copy);  // the cache keeps it
            return;
        }
        if (spare_) cairo_surface_destroy(spare_);
        spare_ = copy;
    }

    void setLimit(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        limit_ = bytes;
        trimLocked();
    }

    // Counts the kept copies; the spare surface is not included.
    std::size_t used() {
        std::lock_guard lock(mutex_);
        return used_;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        std::size_t keepLimit = limit_;
        // A limit of 0 makes the trim drop every entry; the real limit is put back before the lock
        // is released.
        limit_ = 0;
        trimLocked();
        limit_ = keepLimit;
        asked_.clear();
        askedOrder_.clear();
    }

private:
    struct Entry {
        Key key;
        cairo_surface_t* surface;
        std::size_t bytes;
    };
    std::mutex mutex_;
    std::list<Entry> order_;  // most recently used first
    // Points into order_; the two must change together.
    std::map<Key, std::list<Entry>::iterator> index_;
    std::size_t used_ = 0;
    std::size_t limit_ = ScaledImageCache::kDefaultMemoryLimit;
    static constexpr std::size_t kRememberedAsks = 512;
    std::set<Key> asked_;
    std::deque<Key> askedOrder_;
    cairo_surface_t* spare_ = nullptr;

    // The caller must hold mutex_, which is not recursive. With a 48 MiB limit and three 20 MiB
    // copies, the oldest goes and 40 MiB remain.
    void trimLocked() {
        while (used_ > limit_ && !order_.empty()) {
            Entry& last = order_.back();
            used_ -= last.bytes;
            // The key lives in the list node, so the index entry goes before pop_back.
            index_.erase(last.key);
            cairo_surface_destroy(last.surface);
            order_.pop_back();
        }
    }
};

Store& store() {
    static Store* shared = new Store;  // lives to the end: frames may be drawn while statics go
    return *shared;
}

bool landsPixelForPixel(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
}

}  // namespace

namespace ScaledImageCache {

cairo_surface_t* resampled(const CGImage& image, const DevicePlace& place) {
    const cairo_matrix_t& m = place.imageToDevice;
    // Written as !(x > 0), the scale tests also turn away NaN.
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || landsPixelForPixel(m)) return nullptr;
    if (place.width <= 0 || place.height <= 0 ||
        static_cast<long>(place.width) * place.height > kLargestCopyPixels) {
        return nullptr;
    }
    Key key = keyOf(image, place);
    if (cairo_surface_t* found = store().find(key)) return found;

    cairo_surface_t* copy = store().newSurface(place.width, place.height);
    // Cairo reports a failed creation through an error surface, not a null pointer.
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    cairo_matrix_t toCopy = m;
    // Moves the place's top left device pixel to the copy's origin: x0 = 110.25 with place.x = 110
    // becomes 0.25.
    toCopy.x0 -= place.x;
    toCopy.y0 -= place.y;
    cairo_set_matrix(cr, &toCopy);
    paintResampled(cr, image.surface());
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    // The first request is painted and merely remembered, the second is painted and kept, and
    // later ones are found until the copy is trimmed.
    if (store().askedBefore(key)) store().keep(key, copy);
    return copy;
}

void release(cairo_surface_t* copy) {
    if (copy) store().release(copy);
}

void setMemoryLimit(std::size_t bytes) { store().setLimit(bytes); }
std::size_t memoryUsed() { return store().used(); }
void clear() { store().clear(); }

}  // namespace ScaledImageCache
