/*
 * Keeps the installed photo source and camera in one shared object under one mutex, and reads
 * picture files within a size limit. The lock covers the exchange of the pointers, not the calls
 * made on a device afterwards. A caller of installed gets its own shared pointer, so its device
 * lives on even if another is installed meanwhile.
 */
#include <mutex>

#include "ImagePickerCamera.h"
#include "ImagePickerPhotoSource.h"
#include "NSFileManager.h"
#include "SingletonRegistry.h"

namespace {

// What is installed, in one singleton slot so a test reset drops it.
class ImagePickerDevices {
public:
    static std::shared_ptr<ImagePickerDevices> create() { return std::make_shared<ImagePickerDevices>(); }
    static std::shared_ptr<ImagePickerDevices> shared() { return SingletonRegistry::shared<ImagePickerDevices>(); }

    std::mutex mutex;
    std::shared_ptr<ImagePickerPhotoSource> photoSource;
    std::shared_ptr<ImagePickerCamera> camera;
};

}  // namespace

void ImagePickerPhotoSource::install(std::shared_ptr<ImagePickerPhotoSource> source) {
    // This reference keeps the mutex alive until the lock, declared after it and so destroyed
    // first, has let go.
    auto devices = ImagePickerDevices::shared();
    std::lock_guard lock(devices->mutex);
    devices->photoSource = std::move(source);
}

std::shared_ptr<ImagePickerPhotoSource> ImagePickerPhotoSource::installed() {
    auto devices = ImagePickerDevices::shared();
    std::lock_guard lock(devices->mutex);
    return devices->photoSource;
}

std::optional<std::vector<std::uint8_t>> ImagePickerPhotoSource::readPictureFile(const std::string& path) {
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    // The size is checked before the read, so a file over the limit is never loaded into memory.
    if (!attributes || attributes->isDirectory || attributes->size > kMaximumFileBytes) return std::nullopt;
    return NSFileManager::contentsAtPath(path);
}

void ImagePickerCamera::install(std::shared_ptr<ImagePickerCamera> camera) {
    auto devices = ImagePickerDevices::shared();
    std::lock_guard lock(devices->mutex);
    devices->camera = std::move(camera);
}

std::shared_ptr<ImagePickerCamera> ImagePickerCamera::installed() {
    auto devices = ImagePickerDevices::shared();
    std::lock_guard lock(devices->mutex);
    return devices->camera;
}
