#pragma once
// The image loader's cache: decoded images in memory (cost: their bitmap
// bytes) and the downloaded bytes on disk, both under the image's key (the
// absolute URL text). The disk level lives in Library/Caches/ImageCache/
// <name>; its files expire after maxCacheAge and may be held to
// maxCacheSize. Safe to use from any thread; disk writes run in order on a
// serial queue of the cache.
//
// A picture asked for at a display size (the device pixels it is shown
// at; a zero size means the file's own) is decoded once for that size and
// kept in memory under its key and that size, so a cover costs the memory
// of its place on the screen, not of its file; the disk keeps the bytes
// once, under the key alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DiskCache.h"
#include "DispatchQueue.h"
#include "Geometry.h"
#include "MemoryCache.h"
#include "NSObject.h"
#include "UIImage.h"

// Where an image came from.
enum ImageCacheType : int64_t {
    ImageCacheTypeNone = 0,  // not cached: downloaded (or not found)
    ImageCacheTypeDisk = 1,
    ImageCacheTypeMemory = 2,
};

class ImageCache : public NSObject {
public:
    static constexpr double kDefaultMaximumAge = 7 * 24 * 3600;  // a week
    static constexpr std::size_t kDefaultMemoryLimit = 64u << 20;  // bitmap bytes

    // The loader's cache, "default".
    static std::shared_ptr<ImageCache> sharedImageCache();
    // A cache object over the named disk folder with an empty memory level.
    static std::shared_ptr<ImageCache> create(const std::string& name);
    bool initWithName(const std::string& name);

    // Keeps the image in memory and, when `toDisk`, its bytes on disk (the
    // downloaded bytes, else the image encoded as PNG); in memory under the
    // display size it was decoded for.
    void storeImage(const UIImagePtr& image, const std::vector<uint8_t>& data, const std::string& key, bool toDisk,
                    CGSize displayPixelSize = CGSizeZero);

    UIImagePtr imageFromMemoryCacheForKey(const std::string& key);
    // The picture decoded for the display size, else (at no cost) the one
    // decoded at the file's size.
    UIImagePtr imageFromMemoryCacheForKey(const std::string& key, CGSize displayPixelSize);
    // Reads and decodes the stored bytes for the display size (then kept in
    // memory); null when there are none or they are no image.
    UIImagePtr imageFromDiskCacheForKey(const std::string& key, CGSize displayPixelSize = CGSizeZero);
    // Memory first, then disk; `type` (when given) says which answered.
    UIImagePtr imageFromCacheForKey(const std::string& key, ImageCacheType* type = nullptr);
    // Whether the disk holds bytes for the key (without reading them).
    bool diskImageExistsWithKey(const std::string& key) const;
    // The stored bytes, as downloaded.
    std::optional<std::vector<uint8_t>> diskDataForKey(const std::string& key) const;

    // Looks in memory at once, else reads the disk on the global queue
    // (and, when the disk has nothing, memory again, where a load that
    // ended meanwhile put its picture); `done` runs on the main queue (at
    // once for a memory hit) with the image or null and where it came from.
    // A query for a picture (and display size) whose disk read has not come
    // back yet waits for that read, so views showing one picture decode it
    // once.
    using QueryCompletion = std::function<void(const UIImagePtr& image, ImageCacheType type)>;
    void queryCacheForKey(const std::string& key, QueryCompletion done);
    void queryCacheForKey(const std::string& key, CGSize displayPixelSize, QueryCompletion done);

    // Drops the key's pictures at every display size.
    void removeImageForKey(const std::string& key, bool fromDisk = true);
    void clearMemory();
    // Removes every stored file.
    void clearDisk();
    // Removes expired files, then the oldest while over maxCacheSize.
    void cleanDisk();
    // Bytes and files on disk.
    int64_t diskSize() const;
    std::size_t diskCount() const;

    // The file that holds (or would hold) the key's bytes.
    std::string defaultCachePathForKey(const std::string& key) const;

    double maxCacheAge = kDefaultMaximumAge;
    int64_t maxCacheSize = 0;  // 0: no limit
    MemoryCache<UIImagePtr>& memoryCache() { return memory_; }

    // An image from downloaded bytes, at the scale an "@2x"/"@3x" in the
    // URL's file name gives; null when the bytes are no image. With a
    // display size, a larger picture is decoded to the smallest size that
    // covers it (ImageCodec::decodeToCover) with its scale set to match,
    // so its size in points, and with it every layout, stays the file's.
    static UIImagePtr decodedImage(const std::vector<uint8_t>& data, const std::string& key,
                                   CGSize displayPixelSize = CGSizeZero);
    // Where the memory level keeps a picture decoded for a display size.
    static std::string memoryKey(const std::string& key, CGSize displayPixelSize);
    // What an image costs in memory.
    static std::size_t costOfImage(const UIImage& image);

private:
    std::string name_;
    MemoryCache<UIImagePtr> memory_;
    std::shared_ptr<DiskCache> disk_;  // shared with pending writes
    std::shared_ptr<DispatchQueue> io_;
    // The queries waiting for each disk read in flight, by memory key.
    std::mutex readsMutex_;
    std::unordered_map<std::string, std::vector<QueryCompletion>> reads_;
};
