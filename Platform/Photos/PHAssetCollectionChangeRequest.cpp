/*
 * Turns album requests into steps on the batch open on the calling thread, so the store changes
 * only when that batch is applied after the block. A creation request queues its album step first,
 * and assets added through the same request follow it, so they can join an album made in the same
 * block.
 */
#include "PHAssetCollectionChangeRequest.h"

#include "NSUUID.h"
#include "PHPhotoLibrary.h"
#include "PhotoLibraryChangeBatch.h"
#include "PhotoLibraryStore.h"

PHAssetCollectionChangeRequestPtr PHAssetCollectionChangeRequest::creationRequestForAssetCollectionWithTitle(
    const std::string& title) {
    PhotoLibraryChangeBatch* batch = PhotoLibraryChangeBatch::current();
    if (!batch) return nullptr;
    auto request = createObject<PHAssetCollectionChangeRequest>();
    request->albumIdentifier_ = NSUUID::UUIDString();
    request->placeholder_ = PHObjectPlaceholder::create(request->albumIdentifier_);
    // The step holds copies of the title and identifier because it runs after the block has
    // returned, when the request may be gone.
    batch->add([title, identifier = request->albumIdentifier_](PhotoLibraryStore& store,
                                                               std::shared_ptr<NSError>* error) {
        if (store.addAlbum(title, error, identifier)) return true;
        // An error set by the store wins; this one fills in only when addAlbum failed without
        // giving any.
        if (error && !*error) *error = PHPhotosErrorMake(PHPhotosErrorInvalidRequest, "an album has that title");
        return false;
    });
    return request;
}

PHAssetCollectionChangeRequestPtr PHAssetCollectionChangeRequest::changeRequestForAssetCollection(
    const PHAssetCollectionPtr& collection) {
    if (!PhotoLibraryChangeBatch::current() || !collection || collection->isCameraRoll()) return nullptr;
    auto request = createObject<PHAssetCollectionChangeRequest>();
    request->albumIdentifier_ = collection->localIdentifier();
    return request;
}

void PHAssetCollectionChangeRequest::addAssets(const std::vector<PHAssetPtr>& assets) {
    PhotoLibraryChangeBatch* batch = PhotoLibraryChangeBatch::current();
    if (!batch) return;
    for (const auto& asset : assets) {
        if (!asset) continue;
        // Each asset is its own step, so if the third of five fails, the first two stay in the
        // album and the last two are not tried.
        batch->add([album = albumIdentifier_, identifier = asset->localIdentifier()](PhotoLibraryStore& store,
                                                                                     std::shared_ptr<NSError>* error) {
            if (store.addAssetToAlbum(identifier, album)) return true;
            if (error) *error = PHPhotosErrorMake(PHPhotosErrorInvalidRequest, "the asset could not join the album");
            return false;
        });
    }
}
