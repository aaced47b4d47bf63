#pragma once
// Asset changes, made inside a change block of PHPhotoLibrary: a new video
// asset copied from a file (its placeholder's identifier is known at once)
// and the deletion of assets (the person is asked first). Outside a change
// block they do nothing and answer null.
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "NSURL.h"
#include "PHAsset.h"
#include "PHObjectPlaceholder.h"

class PHAssetChangeRequest : public NSObject {
public:
    // The file is copied into the library when the block's changes are
    // applied; a file that cannot be read fails the change.
    static std::shared_ptr<PHAssetChangeRequest> creationRequestForAssetFromVideoAtFileURL(const NSURL& fileURL);
    static void deleteAssets(const std::vector<PHAssetPtr>& assets);

    const PHObjectPlaceholderPtr& placeholderForCreatedAsset() const { return placeholder_; }

private:
    PHObjectPlaceholderPtr placeholder_;
};

using PHAssetChangeRequestPtr = std::shared_ptr<PHAssetChangeRequest>;
