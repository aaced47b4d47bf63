/*
 * Hands the image picker the library's photos, read afresh from the store at each call and with
 * videos left out.
 */
#include "PhotoLibraryPickerSource.h"

#include "ALAsset.h"
#include "ALAssetsLibrary.h"
#include "PhotoLibraryStore.h"

std::optional<std::vector<ImagePickerPhotoSource::Picture>> PhotoLibraryPickerSource::pictures() {
    ALAuthorizationStatus status = ALAssetsLibrary::authorizationStatus();
    // Nullopt means access is refused, while an empty list means a library without photos. An
    // undetermined status still gets the pictures.
    if (status == ALAuthorizationStatusRestricted || status == ALAuthorizationStatusDenied) return std::nullopt;
    auto store = PhotoLibraryStore::shared();
    std::vector<Picture> pictures;
    for (const auto& asset : store->contents().assets) {
        if (asset.kind != PhotoAssetKind::Photo) continue;
        pictures.push_back({asset.identifier, store->pathOfFile(asset.file), asset.creationDate,
                            ALAsset::assetURLOf(asset).absoluteString()});
    }
    return pictures;
}

void PhotoLibraryPickerSource::install() {
    ImagePickerPhotoSource::install(std::make_shared<PhotoLibraryPickerSource>());
}
