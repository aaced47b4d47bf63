#pragma once
// The option bits, callbacks and errors of the image loader.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ImageCache.h"
#include "NSError.h"
#include "NSURL.h"
#include "UIImage.h"

// Option bits of a load; other bits are carried and ignored.
enum ImageLoaderOptions : uint64_t {
    ImageLoaderOptionNone = 0,
    // Keeps the downloaded image in memory only, off the disk cache.
    ImageLoaderOptionCacheMemoryOnly = 1 << 2,
    // Shows a cached image at once, then asks the server again and shows
    // (and caches) the new picture when it changed: for addresses whose
    // picture may change, such as avatars.
    ImageLoaderOptionRefreshCached = 1 << 4,
};

inline constexpr const char* ImageLoaderErrorDomain = "ImageLoaderErrorDomain";
enum ImageLoaderError : int64_t {
    ImageLoaderErrorNoURL = 1,       // asked to load no address
    ImageLoaderErrorNotAnImage = 2,  // the reply's bytes are no picture
};

// Bytes received and expected (-1 while unknown), on the main queue.
using ImageLoadProgress = std::function<void(int64_t receivedSize, int64_t expectedSize)>;
// The end of a load, on the main queue: the image (null on failure), the
// error, where the image came from, whether this is the last call for the
// load (a refreshed load first reports the cached picture) and the URL.
using ImageLoadCompletion = std::function<void(const UIImagePtr& image, const std::shared_ptr<NSError>& error,
                                               ImageCacheType cacheType, bool finished,
                                               const std::optional<NSURL>& url)>;
// What the view functions report: the same without `finished`; called
// once a load has finished.
using ImageViewLoadCompletion = std::function<void(const UIImagePtr& image, const std::shared_ptr<NSError>& error,
                                                   ImageCacheType cacheType, const std::optional<NSURL>& url)>;
