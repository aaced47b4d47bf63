#include "ImageCache.h"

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
    if (!init() || !DiskCache::isFolderName(name)) return false;
    name_ = name;
    memory_.setTotalCostLimit(kDefaultMemoryLimit);
    disk_ = std::make_shared<DiskCache>(Sandbox::cachesPath() + "/ImageCache/" + name);
    io_ = DispatchQueue::createSerial("ImageCache." + name);
    return true;
}

UIImagePtr ImageCache::decodedImage(const std::vector<uint8_t>& data, const std::string& key) {
    // The file name of the URL, without query, fragment and extension.
    std::string path = key.substr(0, key.find_first_of("?#"));
    std::string base = path.substr(path.find_last_of('/') + 1);
    base = base.substr(0, base.find_last_of('.'));
    return UIImage::imageWithData(data, imageScaleSuffix(base).value_or(1));
}

std::size_t ImageCache::costOfImage(const UIImage& image) {
    const auto& bitmap = image.cgImage();
    return bitmap ? static_cast<std::size_t>(bitmap->width()) * static_cast<std::size_t>(bitmap->height()) * 4 : 0;
}

void ImageCache::storeImage(const UIImagePtr& image, const std::vector<uint8_t>& data, const std::string& key,
                            bool toDisk) {
    if (!image || key.empty()) return;
    memory_.setObject(key, image, costOfImage(*image));
    if (!toDisk) return;
    io_->async([disk = disk_, image, data, key] {
        disk->setData(data.empty() ? UIImagePNGRepresentation(image) : data, key);
    });
}

UIImagePtr ImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    return memory_.objectForKey(key).value_or(nullptr);
}

UIImagePtr ImageCache::imageFromDiskCacheForKey(const std::string& key) {
    auto data = disk_->dataForKey(key);
    if (!data) return nullptr;
    auto image = decodedImage(*data, key);
    if (image) memory_.setObject(key, image, costOfImage(*image));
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
    if (auto image = imageFromMemoryCacheForKey(key)) {
        done(image, ImageCacheTypeMemory);
        return;
    }
    auto self = std::static_pointer_cast<ImageCache>(shared_from_this());
    auto found = std::make_shared<UIImagePtr>();
    dispatchToGlobalThenMain([self, key, found] { *found = self->imageFromDiskCacheForKey(key); },
                             [self, key, found, done = std::move(done)] {
                                 if (*found) return done(*found, ImageCacheTypeDisk);
                                 // Another load may have stored the picture while the
                                 // disk was read; its copy spares a second download.
                                 auto stored = self->imageFromMemoryCacheForKey(key);
                                 done(stored, stored ? ImageCacheTypeMemory : ImageCacheTypeNone);
                             });
}

void ImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
    memory_.removeObjectForKey(key);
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
