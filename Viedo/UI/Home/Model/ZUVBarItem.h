#pragma once
// One item of the home category bar: a category, the fixed first item or
// the live page's item. A plain object the home tab builds; never parsed
// from a reply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"

class ZUVBarItem : public NSObject {
public:
    static constexpr int64_t kLiveVtid = 999999999;

    static std::shared_ptr<ZUVBarItem> create() { return createObject<ZUVBarItem>(); }
    static std::shared_ptr<ZUVBarItem> itemVtid(int64_t vtid, const std::string& name);
    // The fixed first item, "精选" (vtid 0), which keeps its place.
    static std::shared_ptr<ZUVBarItem> itemJingXuan();
    // The live page's item, "直播", which keeps its place.
    static std::shared_ptr<ZUVBarItem> itemLive();

    // The home bar as stored: a fixed first item (vtid 0) named `name`, then
    // the user's stored order. Only the first item while the launch could
    // not get the app configuration: the stored categories may be stale.
    static std::vector<std::shared_ptr<ZUVBarItem>> allSortItemsWithDefault(const std::string& name);

    int64_t vtid = 0;  // 0 the recommend page, kLiveVtid the live page
    std::string name;
    bool showIconNew = false;
    uint64_t newFlagTime = 0;  // server time of the "new" mark
    bool showIconHot = false;
    uint64_t hotFlagTime = 0;  // server time of the "hot" mark
    int64_t sortindex = 0;     // place in the user's own order
    std::string imgIconUrl;
    double lengthWidth = 0;  // cached cell width; below 1 not measured yet
    bool isCannotSort = false;
    bool isMovingSelected = false;
    bool isLiveItem = false;
};
