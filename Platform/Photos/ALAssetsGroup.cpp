/*
 * Presents either the whole library or one album as a filtered, date-ordered list. Whether album_
 * is set tells the two apart everywhere: in the properties, the listing and the adding of assets.
 * Counting and enumerating both go through assetsInOrder, which asks the store afresh each time,
 * so a count may differ from a later enumeration.
 */
#include "ALAssetsGroup.h"

#include <algorithm>

#include "PhotoLibraryStore.h"
#include "UTF16.h"

std::shared_ptr<ALAssetsGroup> ALAssetsGroup::savedPhotos(const std::shared_ptr<PhotoLibraryStore>& store) {
    auto group = createObject<ALAssetsGroup>();
    group->store_ = store;
    group->type_ = ALAssetsGroupSavedPhotos;
    return group;
}

std::shared_ptr<ALAssetsGroup> ALAssetsGroup::album(const std::shared_ptr<PhotoLibraryStore>& store,
                                                    PhotoLibraryAlbum album) {
    auto group = createObject<ALAssetsGroup>();
    group->store_ = store;
    group->type_ = ALAssetsGroupAlbum;
    group->album_ = std::move(album);
    return group;
}

Value ALAssetsGroup::valueForProperty(const std::string& property) const {
    if (property == ALAssetsGroupPropertyName) return Value(album_ ? album_->name : kSavedPhotosName);
    if (property == ALAssetsGroupPropertyType) return Value(static_cast<std::uint64_t>(type_));
    if (property == ALAssetsGroupPropertyPersistentID)
        return Value(album_ ? album_->identifier : kSavedPhotosPersistentID);
    return Value();
}

std::vector<PhotoLibraryAsset> ALAssetsGroup::assetsInOrder() {
    std::vector<PhotoLibraryAsset> assets;
    for (auto& asset : store_->contents().assets) {
        if (filter_ && !filter_->accepts(asset.kind)) continue;
        if (album_ && std::find(asset.albums.begin(), asset.albums.end(), album_->identifier) == asset.albums.end())
            continue;
        // Moving the record out relies on contents() handing over a copy of its own; with a
        // reference to the store's data this would empty the library's records.
        assets.push_back(std::move(asset));
    }
    // Oldest first; assets of the same moment in the order they came.
    std::stable_sort(assets.begin(), assets.end(), [](const PhotoLibraryAsset& a, const PhotoLibraryAsset& b) {
        return a.creationDate < b.creationDate;
    });
    return assets;
}

std::int64_t ALAssetsGroup::numberOfAssets() { return static_cast<std::int64_t>(assetsInOrder().size()); }

// The list is complete before the first call, so changes the block makes to the library do not
// disturb the loop. Indexes count the filtered list: two matching assets give 0, 1 and then the
// closing call.
void ALAssetsGroup::enumerateAssetsUsingBlock(const AssetBlock& block) {
    if (!block) return;
    bool stop = false;
    std::size_t index = 0;
    for (auto& record : assetsInOrder()) {
        block(ALAsset::create(store_, std::move(record)), index++, &stop);
        if (stop) return;
    }
    block(nullptr, NSNotFound, &stop);
}

bool ALAssetsGroup::addAsset(const ALAssetPtr& asset) {
    // Without an album there is no identifier to add to, so this check must come before album_ is
    // read.
    if (!album_ || !asset) return false;
    return store_->addAssetToAlbum(asset->record().identifier, album_->identifier);
}
