#pragma once
// One row of my centre: its type code, title and icon, and which codes
// need a signed-in user. Codes 8 and 9 (published and favourite videos)
// are reached through the segment and have no row.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

enum ZUVMycenterItemType : int64_t {
    ZUVMycenterItemTypeReward = 0,
    ZUVMycenterItemTypeCoin = 1,
    ZUVMycenterItemTypeDraft = 2,
    ZUVMycenterItemTypeMessage = 3,
    ZUVMycenterItemTypeFollow = 4,
    ZUVMycenterItemTypeFans = 5,
    ZUVMycenterItemTypeHistory = 6,
    ZUVMycenterItemTypeDownload = 7,
    ZUVMycenterItemTypeVideos = 8,
    ZUVMycenterItemTypeFavor = 9,
    ZUVMycenterItemTypeSetting = 10,
};

class ZUVMycenterItem : public NSObject {
public:
    // Null for a code without a row (8, 9 and anything outside 0 … 10).
    static std::shared_ptr<ZUVMycenterItem> itemWithType(int64_t type);
    static bool isNeedLoginByType(int64_t type);

    std::string title;
    std::string iconName;
    int64_t itemType = 0;
};
