/*
 * Records asset changes for later instead of making them at once. Each request adds a closure to
 * the current change batch; when the closure runs it gets the store, and it answers false with an
 * error if its change fails.
 */
#include "PHAssetChangeRequest.h"

#include <filesystem>

#include "NSUUID.h"
#include "PHPhotoLibrary.h"
#include "PhotoLibraryChangeBatch.h"
#include "PhotoLibraryStore.h"

PHAssetChangeRequestPtr PHAssetChangeRequest::creationRequestForAssetFromVideoAtFileURL(const NSURL& fileURL) {
    PhotoLibraryChangeBatch* batch = PhotoLibraryChangeBatch::current();
    if (!batch) return nullptr;
    auto request = createObject<PHAssetChangeRequest>();
    request->placeholder_ = PHObjectPlaceholder::create(NSUUID::UUIDString());
    // The path and identifier are captured by value because the closure outlives this call.
    // Passing the identifier on to the store ties the new asset to the placeholder the caller
    // already holds.
    batch->add([path = fileURL.path(), identifier = request->placeholder_->localIdentifier()](
                   PhotoLibraryStore& store, std::shared_ptr<NSError>* error) {
        if (path.empty()) {
            if (error) *error = PHPhotosErrorMake(PHPhotosErrorInvalidRequest, "no file to make the asset of");
            return false;
        }
        return store.addCopyOfFile(path, PhotoAssetKind::Video, PhotoLibraryIndex::videoExtension(path), error, identifier).has_value();
    });
    return request;
}

void PHAssetChangeRequest::deleteAssets(const std::vector<PHAssetPtr>& assets) {
    PhotoLibraryChangeBatch* batch = PhotoLibraryChangeBatch::current();
    if (!batch) return;
    std::vector<std::string> identifiers;
    for (const auto& asset : assets)
        if (asset) identifiers.push_back(asset->localIdentifier());
    batch->needsDeleteConfirmation();
    batch->add([identifiers](PhotoLibraryStore& store, std::shared_ptr<NSError>* error) {
        // removeAssets only answers yes or no, so the error is made here.
        if (store.removeAssets(identifiers)) return true;
        if (error) *error = PHPhotosErrorMake(PHPhotosErrorInvalidRequest, "the assets could not be deleted");
        return false;
    });
}
