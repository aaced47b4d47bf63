/*
 * Builds an album entry from a library asset; a null asset yields an entry that carries only
 * defaults, and a duration that is no number stays 0.
 */
#include "ZUVVideoAssetEntity.h"

std::shared_ptr<ZUVVideoAssetEntity> ZUVVideoAssetEntity::entityWithAsset(const ALAssetPtr& asset) {
    auto entity = create();
    entity->asset = asset;
    if (!asset) return entity;
    if (auto thumbnail = asset->aspectRatioThumbnail()) entity->image = UIImage::imageWithCGImage(thumbnail);
    const Value duration = asset->valueForProperty(ALAssetPropertyDuration);
    if (duration.isJson() && duration.json().is_number())
        entity->duration = static_cast<float>(duration.json().get<double>());
    return entity;
}
