#pragma once
// One ranking list of the lists tab, as its category bar shows it. Made
// from an element of the "GetBangList" reply by the mapper ("bid", "name",
// and any bar item field the element names), or by the tab itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "JsonRecord.h"
#include "UI/Home/Model/ZUVBarItem.h"

class ZUVBangItem : public ZUVBarItem, public JsonRecord {
public:
    static std::shared_ptr<ZUVBangItem> create() { return createObject<ZUVBangItem>(); }
    static std::shared_ptr<ZUVBangItem> itemBid(int64_t bid, const std::string& name);
    // The one fixed item shown while the lists could not be loaded (bid 0).
    static std::vector<std::shared_ptr<ZUVBangItem>> allListItemsWithDefault(const std::string& name);
    // One item per element of a reply's array that is an object, in order.
    static std::vector<std::shared_ptr<ZUVBangItem>> itemsFromArray(const Json& array);

    const JsonFieldList& jsonFields() const override;

    int64_t bid = 0;  // 0 for the fixed item
};
