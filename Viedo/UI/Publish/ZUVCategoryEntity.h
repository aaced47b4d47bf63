#pragma once
// One row of the publish form's category chooser: a server category
// ("vtid"), a we-media programme ("programid"), or one of the two rows the
// form adds itself ("其他分类", "设为私密", both id 0).
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

class ZUVCategoryEntity : public NSObject {
public:
    static std::shared_ptr<ZUVCategoryEntity> create(uint64_t categoryId, std::string categoryName,
                                                     std::string imageUrl) {
        auto entity = createObject<ZUVCategoryEntity>();
        entity->categoryId = categoryId;
        entity->categoryName = std::move(categoryName);
        entity->imageUrl = std::move(imageUrl);
        return entity;
    }

    uint64_t categoryId = 0;
    std::string categoryName;
    // A web address ("http://", "https://") or the name of a bundle image.
    std::string imageUrl;
    bool selected = false;
};
