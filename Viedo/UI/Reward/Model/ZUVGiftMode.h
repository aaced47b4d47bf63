#pragma once
// One gift of the gift panel: its name and picture, its id (sent when it
// is given), its price in coins and the snatch goods it joins.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "UIImage.h"

class ZUVGiftMode : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVGiftMode> create() { return createObject<ZUVGiftMode>(); }

    const JsonFieldList& jsonFields() const override;

    std::string name;
    std::string img;
    int64_t giftid = 0;
    int64_t price = 0;
    std::string goodsDes;
    // 0 or below: none.
    int64_t goodsid = 0;
    // The picture once the gift panel has loaded it; null until then and
    // after a failed load. Never read from a reply.
    UIImagePtr giftIcon;
};
