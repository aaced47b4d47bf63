#pragma once
// Album changes, made inside a change block of PHPhotoLibrary: a new
// regular album by title (its placeholder's identifier known at once), and
// assets put into an album. Outside a change block they do nothing and
// answer null.
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "PHAsset.h"
#include "PHAssetCollection.h"
#include "PHObjectPlaceholder.h"

class PHAssetCollectionChangeRequest : public NSObject {
public:
    // A title some album already has fails the change.
    static std::shared_ptr<PHAssetCollectionChangeRequest> creationRequestForAssetCollectionWithTitle(
        const std::string& title);
    // Null for the camera roll, which holds every asset by itself.
    static std::shared_ptr<PHAssetCollectionChangeRequest> changeRequestForAssetCollection(
        const PHAssetCollectionPtr& collection);

    const PHObjectPlaceholderPtr& placeholderForCreatedAssetCollection() const { return placeholder_; }
    void addAssets(const std::vector<PHAssetPtr>& assets);

private:
    std::string albumIdentifier_;
    PHObjectPlaceholderPtr placeholder_;
};

using PHAssetCollectionChangeRequestPtr = std::shared_ptr<PHAssetCollectionChangeRequest>;
