#pragma once
// The image loader: a picture by its URL from the memory cache, else the
// disk cache, else the network (then kept in both), with progress and a
// completion that says where it came from. Cache keys are the URLs'
// absolute texts. Use it from the main thread; completions come on the
// main queue (at once for a memory hit).
#include <memory>
#include <optional>
#include <vector>

#include "ImageCache.h"
#include "ImageDownloader.h"
#include "ImageLoadOperation.h"
#include "ImageLoaderTypes.h"
#include "NSObject.h"

class ImageLoader : public NSObject {
public:
    // The loader over the shared cache and downloader.
    static std::shared_ptr<ImageLoader> sharedLoader();
    static std::shared_ptr<ImageLoader> create(std::shared_ptr<ImageCache> cache,
                                               std::shared_ptr<ImageDownloader> downloader);

    const std::shared_ptr<ImageCache>& imageCache() const { return cache_; }
    const std::shared_ptr<ImageDownloader>& imageDownloader() const { return downloader_; }

    static std::string cacheKeyForURL(const NSURL& url) { return url.absoluteString(); }

    // Loads the picture at `url` (options: ImageLoaderOptions bits). No URL
    // fails at once with ImageLoaderErrorNoURL. With `displayPixelSize`
    // (the device pixels the picture is shown at), a larger picture comes
    // decoded for that size, once, and is kept in memory at that size (see
    // ImageCache); a picture already in memory at its file's size serves
    // at once as it is.
    std::shared_ptr<ImageLoadOperation> loadImageWithURL(const std::optional<NSURL>& url, uint64_t options,
                                                         ImageLoadProgress progress, ImageLoadCompletion completion,
                                                         CGSize displayPixelSize = CGSizeZero);

    // Brings the pictures into the caches ahead of need, nobody waiting.
    void prefetchURLs(const std::vector<NSURL>& urls);

    // Whether the picture is in memory or on disk; on disk.
    bool cachedImageExistsForURL(const NSURL& url);
    bool diskImageExistsForURL(const NSURL& url) const;

private:
    void download(const std::shared_ptr<ImageLoadOperation>& operation, const NSURL& url, uint64_t options,
                  const UIImagePtr& cached, ImageLoadProgress progress, ImageLoadCompletion completion,
                  CGSize displayPixelSize);

    std::shared_ptr<ImageCache> cache_;
    std::shared_ptr<ImageDownloader> downloader_;
};
