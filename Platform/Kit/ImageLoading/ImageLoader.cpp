/*
 * Chains a cache query and, where that does not settle the load, a download whose picture goes
 * back into the cache. One operation object goes with each load through both stages; their
 * callbacks test it before doing anything, so a cancelled load goes quiet wherever it has got to.
 * The callbacks hold the loader weakly, so a load does not keep the loader alive, and one that
 * outlives it ends without a completion.
 */
#include "ImageLoader.h"

#include "SingletonRegistry.h"

std::shared_ptr<ImageLoader> ImageLoader::sharedLoader() {
    return SingletonRegistry::shared<ImageLoader>(
        [] { return create(ImageCache::sharedImageCache(), ImageDownloader::sharedDownloader()); });
}

std::shared_ptr<ImageLoader> ImageLoader::create(std::shared_ptr<ImageCache> cache,
                                                 std::shared_ptr<ImageDownloader> downloader) {
    auto loader = createObject<ImageLoader>();
    loader->cache_ = std::move(cache);
    loader->downloader_ = std::move(downloader);
    return loader;
}

std::shared_ptr<ImageLoadOperation> ImageLoader::loadImageWithURL(const std::optional<NSURL>& url, uint64_t options,
                                                                  ImageLoadProgress progress,
                                                                  ImageLoadCompletion completion,
                                                                  CGSize displayPixelSize) {
    // Made before the query, because a memory hit answers before the query returns and the
    // callback needs the operation to test.
    auto operation = ImageLoadOperation::create(downloader_);
    // Here the completion runs before the caller has received the operation, and neither cache nor
    // downloader is asked.
    if (!url) {
        if (completion) {
            completion(nullptr,
                       NSError::create(ImageLoaderErrorDomain, ImageLoaderErrorNoURL,
                                       {{NSLocalizedDescriptionKey, "no image URL"}}),
                       ImageCacheTypeNone, true, url);
        }
        return operation;
    }
    std::weak_ptr<ImageLoader> weak = std::static_pointer_cast<ImageLoader>(shared_from_this());
    cache_->queryCacheForKey(
        cacheKeyForURL(*url), displayPixelSize,
        [weak, operation, url = *url, options, progress, completion, displayPixelSize](const UIImagePtr& cached,
                                                                                      ImageCacheType type) {
            auto self = weak.lock();
            if (!self || operation->isCancelled()) return;
            // With options 16 (the refresh bit) and a cached picture, the completion gets it with
            // finished false and the download follows; with options 0 it gets finished true and
            // the load ends here. On a miss nothing is reported yet and the download starts either
            // way.
            bool refresh = options & ImageLoaderOptionRefreshCached;
            if (cached && completion) completion(cached, nullptr, type, !refresh, url);
            if (cached && !refresh) return;
            self->download(operation, url, options, cached, progress, completion, displayPixelSize);
        });
    return operation;
}

void ImageLoader::download(const std::shared_ptr<ImageLoadOperation>& operation, const NSURL& url, uint64_t options,
                           const UIImagePtr& cached, ImageLoadProgress progress, ImageLoadCompletion completion,
                           CGSize displayPixelSize) {
    std::weak_ptr<ImageLoader> weak = std::static_pointer_cast<ImageLoader>(shared_from_this());
    auto token = downloader_->downloadImageWithURL(
        url, std::move(progress),
        [weak, operation, url, options, refreshing = cached != nullptr, completion, displayPixelSize](
            const UIImagePtr& image, const std::vector<uint8_t>& data, const std::shared_ptr<NSError>& error) {
            auto self = weak.lock();
            if (!self || operation->isCancelled()) return;
            const std::string key = cacheKeyForURL(url);
            // A refreshed picture that has not changed was shown already.
            if (image && refreshing && self->cache_->diskDataForKey(key) == data) return;
            // A failed download stores nothing, so what the cache holds stays, and the completion
            // gets the null image with its error. With options 4 (memory only) the fourth argument
            // is false.
            if (image) {
                self->cache_->storeImage(image, data, key, !(options & ImageLoaderOptionCacheMemoryOnly),
                                         displayPixelSize);
            }
            if (completion) completion(image, error, ImageCacheTypeNone, true, url);
        },
        displayPixelSize);
    // A load answered from the cache never gets here: its token keeps the id 0, by which cancel()
    // knows to leave the downloader alone.
    operation->setDownloadToken(std::move(token));
}

// Pictures already cached are not fetched again, since no refresh is asked for. The operations are
// dropped here, so a prefetch cannot be cancelled.
void ImageLoader::prefetchURLs(const std::vector<NSURL>& urls) {
    for (const auto& url : urls) loadImageWithURL(url, ImageLoaderOptionNone, nullptr, nullptr);
}

bool ImageLoader::cachedImageExistsForURL(const NSURL& url) {
    std::string key = cacheKeyForURL(url);
    // The disk is asked only when memory has no picture.
    return cache_->imageFromMemoryCacheForKey(key) || cache_->diskImageExistsWithKey(key);
}

bool ImageLoader::diskImageExistsForURL(const NSURL& url) const {
    return cache_->diskImageExistsWithKey(cacheKeyForURL(url));
}
