#pragma once
// An album of the photo library: the person's regular albums, and the one
// smart album, the camera roll (titled "相机胶卷"), which holds every asset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "PhotoLibraryIndex.h"

enum PHAssetCollectionType : std::int64_t {
    PHAssetCollectionTypeAlbum = 1,
    PHAssetCollectionTypeSmartAlbum = 2,
};

enum PHAssetCollectionSubtype : std::int64_t {
    PHAssetCollectionSubtypeAlbumRegular = 2,
    PHAssetCollectionSubtypeSmartAlbumUserLibrary = 209,
    PHAssetCollectionSubtypeAny = 0x7fffffff,
};

class PHAssetCollection : public NSObject {
public:
    static constexpr const char* kCameraRollTitle = "相机胶卷";
    static constexpr const char* kCameraRollIdentifier = "smart/camera-roll";

    static std::shared_ptr<PHAssetCollection> create(PhotoLibraryAlbum album);
    static std::shared_ptr<PHAssetCollection> cameraRoll();

    const std::string& localIdentifier() const { return album_.identifier; }
    const std::string& localizedTitle() const { return album_.name; }
    PHAssetCollectionType assetCollectionType() const { return type_; }
    PHAssetCollectionSubtype assetCollectionSubtype() const { return subtype_; }
    bool isCameraRoll() const { return type_ == PHAssetCollectionTypeSmartAlbum; }

    // The albums of a type (regular albums in the order they were made; the
    // smart albums: the camera roll), of a subtype or any.
    static std::vector<std::shared_ptr<PHAssetCollection>> fetchAssetCollectionsWithType(
        PHAssetCollectionType type, PHAssetCollectionSubtype subtype);
    // The albums with these identifiers, unknown ones left out.
    static std::vector<std::shared_ptr<PHAssetCollection>> fetchAssetCollectionsWithLocalIdentifiers(
        const std::vector<std::string>& identifiers);

private:
    PhotoLibraryAlbum album_;
    PHAssetCollectionType type_ = PHAssetCollectionTypeAlbum;
    PHAssetCollectionSubtype subtype_ = PHAssetCollectionSubtypeAlbumRegular;
};

using PHAssetCollectionPtr = std::shared_ptr<PHAssetCollection>;
