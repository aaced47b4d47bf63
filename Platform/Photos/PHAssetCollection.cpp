/*
 * Answers which collections exist: the camera roll, built on the spot from constants, and the
 * albums read from the shared store at each fetch. Both are made by create, after which cameraRoll
 * sets the smart-album type and subtype.
 */
#include "PHAssetCollection.h"

#include <set>

#include "PhotoLibraryStore.h"

std::shared_ptr<PHAssetCollection> PHAssetCollection::create(PhotoLibraryAlbum album) {
    auto collection = createObject<PHAssetCollection>();
    collection->album_ = std::move(album);
    return collection;
}

std::shared_ptr<PHAssetCollection> PHAssetCollection::cameraRoll() {
    auto collection = create({kCameraRollIdentifier, kCameraRollTitle, 0});
    collection->type_ = PHAssetCollectionTypeSmartAlbum;
    collection->subtype_ = PHAssetCollectionSubtypeSmartAlbumUserLibrary;
    return collection;
}

std::vector<PHAssetCollectionPtr> PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType type,
                                                                                  PHAssetCollectionSubtype subtype) {
    std::vector<PHAssetCollectionPtr> found;
    if (type == PHAssetCollectionTypeSmartAlbum) {
        if (subtype == PHAssetCollectionSubtypeAny || subtype == PHAssetCollectionSubtypeSmartAlbumUserLibrary)
            found.push_back(cameraRoll());
        return found;
    }
    if (type != PHAssetCollectionTypeAlbum) return found;
    // Type and subtype must agree: the album type with the user-library subtype finds nothing,
    // while the any subtype finds every album.
    if (subtype != PHAssetCollectionSubtypeAny && subtype != PHAssetCollectionSubtypeAlbumRegular) return found;
    for (auto& album : PhotoLibraryStore::shared()->contents().albums) found.push_back(create(std::move(album)));
    return found;
}

std::vector<PHAssetCollectionPtr> PHAssetCollection::fetchAssetCollectionsWithLocalIdentifiers(
    const std::vector<std::string>& identifiers) {
    std::set<std::string> wanted(identifiers.begin(), identifiers.end());
    std::vector<PHAssetCollectionPtr> found;
    // The camera roll is matched separately because it is not taken from the store's albums. It
    // comes first whatever the order asked for; repeated identifiers give one collection and
    // unknown ones give none.
    if (wanted.count(kCameraRollIdentifier)) found.push_back(cameraRoll());
    for (auto& album : PhotoLibraryStore::shared()->contents().albums)
        if (wanted.count(album.identifier)) found.push_back(create(std::move(album)));
    return found;
}
