#pragma once
// One picture or video of the photo library as the change side sees it:
// its local identifier, kind and date. Fetches answer the library as it is
// when asked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "PhotoLibraryIndex.h"

class PHAssetCollection;

enum PHAssetMediaType : std::int64_t {
    PHAssetMediaTypeUnknown = 0,
    PHAssetMediaTypeImage = 1,
    PHAssetMediaTypeVideo = 2,
};

class PHAsset : public NSObject {
public:
    static std::shared_ptr<PHAsset> create(PhotoLibraryAsset record);

    const std::string& localIdentifier() const { return record_.identifier; }
    PHAssetMediaType mediaType() const;
    double creationDate() const { return record_.creationDate; }
    const PhotoLibraryAsset& record() const { return record_; }

    // The assets with these identifiers, in the library's order; unknown
    // identifiers are left out.
    static std::vector<std::shared_ptr<PHAsset>> fetchAssetsWithLocalIdentifiers(
        const std::vector<std::string>& identifiers);
    // The assets of an album (the camera roll: every asset), in the
    // library's order.
    static std::vector<std::shared_ptr<PHAsset>> fetchAssetsInAssetCollection(const PHAssetCollection& collection);

private:
    PhotoLibraryAsset record_;
};

using PHAssetPtr = std::shared_ptr<PHAsset>;
