/*
 * Wraps library records as assets for the fetches. Each fetch reads the shared store's contents
 * anew and filters them in one pass, so the assets it returns do not follow later changes.
 */
#include "PHAsset.h"

#include <algorithm>
#include <set>

#include "PHAssetCollection.h"
#include "PhotoLibraryStore.h"

std::shared_ptr<PHAsset> PHAsset::create(PhotoLibraryAsset record) {
    auto asset = createObject<PHAsset>();
    asset->record_ = std::move(record);
    return asset;
}

PHAssetMediaType PHAsset::mediaType() const {
    // Any kind other than video is reported as an image; unknown is never answered.
    return record_.kind == PhotoAssetKind::Video ? PHAssetMediaTypeVideo : PHAssetMediaTypeImage;
}

std::vector<PHAssetPtr> PHAsset::fetchAssetsWithLocalIdentifiers(const std::vector<std::string>& identifiers) {
    // The set makes lookups quick and drops duplicates: asking for B, A, B gives each asset once,
    // in library order.
    std::set<std::string> wanted(identifiers.begin(), identifiers.end());
    std::vector<PHAssetPtr> found;
    for (auto& record : PhotoLibraryStore::shared()->contents().assets)
        if (wanted.count(record.identifier)) found.push_back(create(std::move(record)));
    return found;
}

std::vector<PHAssetPtr> PHAsset::fetchAssetsInAssetCollection(const PHAssetCollection& collection) {
    std::vector<PHAssetPtr> found;
    const bool everything = collection.isCameraRoll();
    for (auto& record : PhotoLibraryStore::shared()->contents().assets) {
        const auto& albums = record.albums;
        if (everything || std::find(albums.begin(), albums.end(), collection.localIdentifier()) != albums.end())
            found.push_back(create(std::move(record)));
    }
    return found;
}
