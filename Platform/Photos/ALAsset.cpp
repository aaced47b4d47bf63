/*
 * Presents one record of the photo library store as an asset, with its properties, URL, thumbnail
 * and file representation. The record supplies the identifier, kind and file name, and the store
 * turns these into paths, so media is opened only when a call needs it. Asset URLs are built and
 * parsed here, and the two directions must agree on the prefix and the id item. Thumbnails are
 * made on demand and kept on disk, while a video's duration is kept in memory.
 */
#include "ALAsset.h"

#include <cmath>
#include <filesystem>

#include "ASCIICase.h"
#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "ImageCodec.h"
#include "ImagePickerPhotoSource.h"
#include "Log.h"
#include "NSFileManager.h"
#include "PhotoLibraryStore.h"

namespace {

constexpr const char* kAssetURLPrefix = "assets-library://asset/asset.";
constexpr double kThumbnailQuality = 0.8;

// The extension comes without its dot: "clip.mov" gives "MOV", and a name with no extension gives
// an empty string.
std::string uppercaseExtension(const std::string& file) {
    std::string extension = std::filesystem::path(file).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return asciiUppercased(extension);
}

CGImagePtr pictureThumbnail(const std::string& path) {
    auto bytes = ImagePickerPhotoSource::readPictureFile(path);
    if (!bytes) return nullptr;
    return ImageCodec::decodeToCover(*bytes, ALAsset::kThumbnailPixels, ALAsset::kThumbnailPixels);
}

CGImagePtr videoThumbnail(const std::string& path) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    auto facts = asset->mediaFacts();
    if (!facts) return nullptr;
    CGSize shown = facts->presentationSize();
    // A video without a visible size has nothing to scale, so it gets no thumbnail.
    if (shown.width < 1 || shown.height < 1) return nullptr;
    auto generator = AVAssetImageGenerator::create(asset);
    if (!generator) return nullptr;
    generator->appliesPreferredTrackTransform = true;
    // The limit is worked out from the size as shown, which is why the track's transform is
    // applied to the frame as well.
    generator->maximumSize = ImageCodec::coveringSize(shown, ALAsset::kThumbnailPixels, ALAsset::kThumbnailPixels);
    std::shared_ptr<NSError> error;
    return generator->copyCGImageAtTime(kCMTimeZero, nullptr, &error);
}

}  // namespace

std::shared_ptr<ALAsset> ALAsset::create(const std::shared_ptr<PhotoLibraryStore>& store, PhotoLibraryAsset record) {
    auto asset = createObject<ALAsset>();
    asset->store_ = store;
    asset->record_ = std::move(record);
    return asset;
}

NSURL ALAsset::assetURLOf(const PhotoLibraryAsset& record) {
    std::string extension = uppercaseExtension(record.file);
    // Identifiers and media extensions are letters, digits and "-" only.
    return *NSURL::URLWithString(kAssetURLPrefix + extension + "?id=" + record.identifier + "&ext=" + extension);
}

// Returns nothing for a URL with another prefix, without an id item, or with an identifier the
// index does not accept.
std::optional<std::string> ALAsset::identifierInAssetURL(const NSURL& url) {
    if (url.absoluteString().rfind(kAssetURLPrefix, 0) != 0) return std::nullopt;
    std::string_view query = url.query();
    // Walks the items between "&" signs, so id may stand anywhere. In "ext=JPG&id=A1", the first
    // "&" is at 7, 8 characters are removed, and "id=A1" yields "A1". The first id item decides,
    // even when it is invalid.
    while (!query.empty()) {
        std::size_t end = query.find('&');
        std::string_view item = query.substr(0, end);
        if (item.rfind("id=", 0) == 0) {
            std::string identifier(item.substr(3));
            if (PhotoLibraryIndex::isValidIdentifier(identifier)) return identifier;
            return std::nullopt;
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

Value ALAsset::valueForProperty(const std::string& property) {
    if (property == ALAssetPropertyType)
        return Value(record_.kind == PhotoAssetKind::Video ? ALAssetTypeVideo : ALAssetTypePhoto);
    if (property == ALAssetPropertyDate) return Value(record_.creationDate);
    if (property == ALAssetPropertyAssetURL) return Value(assetURL().absoluteString());
    if (property == ALAssetPropertyDuration) {
        // A photo has no duration, so the answer is the error value and not a number.
        if (record_.kind != PhotoAssetKind::Video) return Value(ALErrorInvalidProperty);
        if (!duration_) {
            CMTime duration = AVAsset::assetWithURL(NSURL::fileURLWithPath(store_->pathOfFile(record_.file)))->duration();
            double seconds = CMTimeGetSeconds(duration);
            // An unknown, infinite or negative duration is stored as 0, so the file is not opened
            // again on the next call.
            duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
        }
        return Value(*duration_);
    }
    // A property not handled above gives an empty value.
    return Value();
}

CGImagePtr ALAsset::aspectRatioThumbnail() {
    std::string path = store_->pathOfFile(record_.file);
    std::string kept = store_->thumbnailPath(record_.identifier);
    auto media = NSFileManager::attributesOfItemAtPath(path);
    if (!media || media->isDirectory) return nullptr;
    // A kept thumbnail counts while the file has not changed since it was made.
    if (auto thumbnail = NSFileManager::attributesOfItemAtPath(kept);
        thumbnail && thumbnail->modificationDate >= media->modificationDate) {
        // A kept file that cannot be read or decoded is not an error: control falls through, and a
        // new thumbnail replaces it.
        if (auto bytes = NSFileManager::contentsAtPath(kept)) {
            if (auto image = ImageCodec::decode(*bytes)) return image;
        }
    }
    CGImagePtr image = makeThumbnail(path);
    if (!image) return nullptr;
    std::string folder = std::filesystem::path(kept).parent_path().string();
    // Keeping the thumbnail is optional. When the folder or the file cannot be written, the image
    // is still returned and the next call makes it again.
    if (!NSFileManager::createDirectoryAtPath(folder, true) ||
        !NSFileManager::writeAtomically(kept, ImageCodec::encodeJPEG(*image, kThumbnailQuality)))
        Log::warning("photo library: the thumbnail of {} cannot be kept", record_.file);
    return image;
}

CGImagePtr ALAsset::makeThumbnail(const std::string& path) const {
    return record_.kind == PhotoAssetKind::Video ? videoThumbnail(path) : pictureThumbnail(path);
}

ALAssetRepresentationPtr ALAsset::defaultRepresentation() {
    std::string path = store_->pathOfFile(record_.file);
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    // The file may have gone since the record was made, so its presence is checked on each call
    // and its current size is passed on.
    if (!attributes || attributes->isDirectory) return nullptr;
    return ALAssetRepresentation::create(assetURL(), path, attributes->size);
}
