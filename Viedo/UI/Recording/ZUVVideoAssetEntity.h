#pragma once
// One video of the camera roll as the album grid lists it: the library
// asset, its shape-kept thumbnail and its duration in seconds (0 when the
// file cannot be read).
#include <memory>

#include "ALAsset.h"
#include "NSObject.h"
#include "UIImage.h"

class ZUVVideoAssetEntity : public NSObject {
public:
    static std::shared_ptr<ZUVVideoAssetEntity> create() { return createObject<ZUVVideoAssetEntity>(); }
    // The entity of a library asset: its thumbnail and its duration read as
    // a single-precision number, as the grid shows it.
    static std::shared_ptr<ZUVVideoAssetEntity> entityWithAsset(const ALAssetPtr& asset);

    ALAssetPtr asset;
    UIImagePtr image;
    double duration = 0;
};

using ZUVVideoAssetEntityPtr = std::shared_ptr<ZUVVideoAssetEntity>;
