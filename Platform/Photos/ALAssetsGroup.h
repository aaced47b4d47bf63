#pragma once
// A group of the photo library: the saved photos ("Camera Roll", every
// asset) or an album. Its assets come in the group's order, oldest first,
// as the library has them at the time of the enumeration, through the
// group's filter.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ALAsset.h"
#include "ALAssetsFilter.h"
#include "NSObject.h"
#include "PhotoLibraryIndex.h"
#include "Value.h"

class PhotoLibraryStore;

enum ALAssetsGroupType : std::uint64_t {
    ALAssetsGroupLibrary = 1 << 0,
    ALAssetsGroupAlbum = 1 << 1,
    ALAssetsGroupEvent = 1 << 2,
    ALAssetsGroupFaces = 1 << 3,
    ALAssetsGroupSavedPhotos = 1 << 4,
    ALAssetsGroupPhotoStream = 1 << 5,
    ALAssetsGroupAll = 0xFFFFFFFF,
};

// Properties (valueForProperty).
inline constexpr const char* ALAssetsGroupPropertyName = "ALAssetsGroupPropertyName";
inline constexpr const char* ALAssetsGroupPropertyType = "ALAssetsGroupPropertyType";
inline constexpr const char* ALAssetsGroupPropertyPersistentID = "ALAssetsGroupPropertyPersistentID";

class ALAssetsGroup : public NSObject {
public:
    static constexpr const char* kSavedPhotosName = "Camera Roll";
    static constexpr const char* kSavedPhotosPersistentID = "SavedPhotos";

    static std::shared_ptr<ALAssetsGroup> savedPhotos(const std::shared_ptr<PhotoLibraryStore>& store);
    static std::shared_ptr<ALAssetsGroup> album(const std::shared_ptr<PhotoLibraryStore>& store,
                                                PhotoLibraryAlbum album);

    // The name (text), the type (number) or the persistent id (text); null
    // for other properties.
    Value valueForProperty(const std::string& property) const;
    ALAssetsGroupType type() const { return type_; }

    // Null shows every asset.
    void setAssetsFilter(const ALAssetsFilterPtr& filter) { filter_ = filter; }
    std::int64_t numberOfAssets();

    // Calls `block` for each asset in the group's order, with its index,
    // until it sets *stop; then, unless stopped, once more with no asset and
    // the index NSNotFound. Runs on the caller's thread before it returns.
    using AssetBlock = std::function<void(const ALAssetPtr& asset, std::size_t index, bool* stop)>;
    void enumerateAssetsUsingBlock(const AssetBlock& block);

    // Albums the app made take assets; the saved photos hold them all already.
    bool isEditable() const { return album_.has_value(); }
    // Puts an asset of this library into the album; false when the group is
    // not editable or the asset is unknown.
    bool addAsset(const ALAssetPtr& asset);

private:
    std::vector<PhotoLibraryAsset> assetsInOrder();

    std::shared_ptr<PhotoLibraryStore> store_;
    ALAssetsGroupType type_ = ALAssetsGroupSavedPhotos;
    std::optional<PhotoLibraryAlbum> album_;
    ALAssetsFilterPtr filter_;
};

using ALAssetsGroupPtr = std::shared_ptr<ALAssetsGroup>;
