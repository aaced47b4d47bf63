/*
 * Looks pictures up in memory first and on disk second, and puts what it decodes from disk back
 * into memory. Memory entries are keyed by the key plus the display size, disk entries by the key
 * alone, so one stored file can serve several decoded sizes. Asynchronous queries for the same
 * memory key share a single disk read through reads_, which readsMutex_ guards. Writes go to the
 * serial queue, whereas lookups, removals and trimming call the disk level directly on the calling
 * thread.
 */
#include "ImageCache.h"

#include "ImageCodec.h"
#include "NamedImages.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

std::shared_ptr<ImageCache> ImageCache::sharedImageCache() {
    return SingletonRegistry::shared<ImageCache>([] { return create("default"); });
}

std::shared_ptr<ImageCache> ImageCache::create(const std::string& name) {
    return createObject<ImageCache>([&](ImageCache& cache) { return cache.initWithName(name); });
}

bool ImageCache::initWithName(const std::string& name) {
    // The name becomes part of the folder path below, so it is checked before any path is built
    // from it.
    if (!init() || !DiskCache::isFolderName(name)) return false;
    name_ = name;
    memory_.setTotalCostLimit(kDefaultMemoryLimit);
    disk_ = std::make_shared<DiskCache>(Sandbox::cachesPath() + "/ImageCache/" + name);
    io_ = DispatchQueue::createSerial("ImageCache." + name);
    return true;
}

namespace {

bool isDisplaySize(CGSize size) {
    // Both sides need at least one whole pixel; a size such as 0 x 80 or 0.5 x 80 is treated as
    // the file's own size.
    return size.width >= 1 && size.height >= 1;
}

}  // namespace

UIImagePtr ImageCache::decodedImage(const std::vector<uint8_t>& data, const std::string& key,
                                    CGSize displayPixelSize) {
    // The file name of the URL, without query, fragment and extension.
    std::string path = key.substr(0, key.find_first_of("?#"));
    std::string base = path.substr(path.find_last_of('/') + 1);
    base = base.substr(0, base.find_last_of('.'));
    const double scale = imageScaleSuffix(base).value_or(1);
    if (!isDisplaySize(displayPixelSize)) return UIImage::imageWithData(data, scale);
    auto fileSize = ImageCodec::pixelSize(data);
    auto bitmap = ImageCodec::decodeToCover(data, static_cast<int>(displayPixelSize.width),
                                            static_cast<int>(displayPixelSize.height));
    if (!fileSize || !bitmap) return nullptr;
    // Example: a file 400 pixels wide at scale 2 measures 200 points. Decoded to 100 pixels its
    // scale becomes 2 * 100 / 400 = 0.5, and 100 / 0.5 is 200 points again.
    return UIImage::imageWithCGImage(bitmap, scale * bitmap->width() / fileSize->width);
}

std::string ImageCache::memoryKey(const std::string& key, CGSize displayPixelSize) {
    if (!isDisplaySize(displayPixelSize)) return key;
    // A space never appears in an address's absolute text.
    return key + " " + std::to_string(static_cast<int64_t>(displayPixelSize.width)) + "x" +
           std::to_string(static_cast<int64_t>(displayPixelSize.height));
}

std::size_t ImageCache::costOfImage(const UIImage& image) {
    const auto& bitmap = image.cgImage();
    // Counts four bytes for each pixel, so 100 x 50 costs 20000. Widening before multiplying keeps
    // large bitmaps from overflowing an int.
    return bitmap ? static_cast<std::size_t>(bitmap->width()) * static_cast<std::size_t>(bitmap->height()) * 4 : 0;
}

void ImageCache::storeImage(const UIImagePtr& image, const std::vector<uint8_t>& data, const std::string& key,
                            bool toDisk, CGSize displayPixelSize) {
    if (!image || key.empty()) return;
    // Memory is filled before this returns, so a lookup can find the picture while its file is
    // still waiting to be written.
    memory_.setObject(memoryKey(key, displayPixelSize), image, costOfImage(*image));
    if (!toDisk) return;
    // The block holds the disk level and not the cache, so a queued write does not depend on the
    // cache object's lifetime. PNG encoding, needed only when there are no bytes, also happens on
    // the queue.
    io_->async([disk = disk_, image, data, key] {
        disk->setData(data.empty() ? UIImagePNGRepresentation(image) : data, key);
    });
}

UIImagePtr ImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    return memory_.objectForKey(key).value_or(nullptr);
}

UIImagePtr ImageCache::imageFromMemoryCacheForKey(const std::string& key, CGSize displayPixelSize) {
    if (auto image = imageFromMemoryCacheForKey(memoryKey(key, displayPixelSize))) return image;
    // Without a display size, memoryKey returned the plain key and the first lookup already
    // covered it.
    return isDisplaySize(displayPixelSize) ? imageFromMemoryCacheForKey(key) : nullptr;
}

UIImagePtr ImageCache::imageFromDiskCacheForKey(const std::string& key, CGSize displayPixelSize) {
    auto data = disk_->dataForKey(key);
    if (!data) return nullptr;
    auto image = decodedImage(*data, key, displayPixelSize);
    // A failed decode is not remembered, so the next request reads the disk again.
    if (image) memory_.setObject(memoryKey(key, displayPixelSize), image, costOfImage(*image));
    return image;
}

UIImagePtr ImageCache::imageFromCacheForKey(const std::string& key, ImageCacheType* type) {
    if (type) *type = ImageCacheTypeNone;
    if (auto image = imageFromMemoryCacheForKey(key)) {
        if (type) *type = ImageCacheTypeMemory;
        return image;
    }
    auto image = imageFromDiskCacheForKey(key);
    if (image && type) *type = ImageCacheTypeDisk;
    return image;
}

bool ImageCache::diskImageExistsWithKey(const std::string& key) const {
    return disk_->containsDataForKey(key);
}

std::optional<std::vector<uint8_t>> ImageCache::diskDataForKey(const std::string& key) const {
    return disk_->dataForKey(key);
}

void ImageCache::queryCacheForKey(const std::string& key, QueryCompletion done) {
    queryCacheForKey(key, CGSizeZero, std::move(done));
}

void ImageCache::queryCacheForKey(const std::string& key, CGSize displayPixelSize, QueryCompletion done) {
    // A hit calls `done` before this method returns, on the caller's thread.
    if (auto image = imageFromMemoryCacheForKey(key, displayPixelSize)) {
        done(image, ImageCacheTypeMemory);
        return;
    }
    std::string readKey = memoryKey(key, displayPixelSize);
    {
        std::lock_guard lock(readsMutex_);
        // Only the query that creates the entry gets `first` and starts a read. Adding the
        // callback under the same lock ensures it is in the list before the read's end collects
        // it.
        auto [waiting, first] = reads_.try_emplace(readKey);
        waiting->second.push_back(std::move(done));
        if (!first) return;  // that read answers this query too
    }
    // A strong reference keeps the cache alive until the waiting queries have been answered.
    auto self = std::static_pointer_cast<ImageCache>(shared_from_this());
    auto found = std::make_shared<UIImagePtr>();
    dispatchToGlobalThenMain([self, key, displayPixelSize, found] {
                                 *found = self->imageFromDiskCacheForKey(key, displayPixelSize);
                             },
                             [self, key, displayPixelSize, found, readKey = std::move(readKey)] {
                                 std::vector<QueryCompletion> waiting;
                                 {
                                     std::lock_guard lock(self->readsMutex_);
                                     // Taking the whole entry out means that a query arriving from
                                     // now on starts a read of its own. The lock is released
                                     // before the callbacks run, since one of them may query again
                                     // and this mutex cannot be locked twice by one thread.
                                     waiting = std::move(self->reads_.extract(readKey).mapped());
                                 }
                                 UIImagePtr image = *found;
                                 ImageCacheType type = ImageCacheTypeDisk;
                                 if (!image) {
                                     // Another load may have stored the picture while the
                                     // disk was read; its copy spares a second download.
                                     image = self->imageFromMemoryCacheForKey(key, displayPixelSize);
                                     type = image ? ImageCacheTypeMemory : ImageCacheTypeNone;
                                 }
                                 for (const auto& done : waiting) done(image, type);
                             });
}

void ImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
    // The space ends the key: removing "pic" matches "pic" and "pic 120x80" but not "pic2".
    const std::string sized = key + " ";
    memory_.removeObjectsWhere([&](const std::string& stored) { return stored == key || stored.starts_with(sized); });
    if (fromDisk) disk_->removeDataForKey(key);
}

void ImageCache::clearMemory() {
    memory_.removeAllObjects();
}

void ImageCache::clearDisk() {
    disk_->removeAllData();
}

void ImageCache::cleanDisk() {
    disk_->trim(maxCacheAge, maxCacheSize);
}

int64_t ImageCache::diskSize() const {
    return disk_->totalSize();
}

std::size_t ImageCache::diskCount() const {
    return disk_->count();
}

std::string ImageCache::defaultCachePathForKey(const std::string& key) const {
    return disk_->pathForKey(key);
}
