/*
 * Maps one gold-coin exchange item between JSON and its record through a single field table.
 */
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"

#include "JsonFields.h"

std::shared_ptr<ZUVRevadudCoinTradeInfo> ZUVRevadudCoinTradeInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVRevadudCoinTradeInfo>(dictionary);
}

const JsonFieldList& ZUVRevadudCoinTradeInfo::jsonFields() const {
    // A key absent from this table is not mapped. The selection flag is listed too, so a reply can
    // set it until the exchange list's transform overwrites it.
    static const JsonFieldList fields = JsonFields<ZUVRevadudCoinTradeInfo>()
                                            .field("yzbcoin", &ZUVRevadudCoinTradeInfo::yzbcoin)
                                            .field("biAmount", &ZUVRevadudCoinTradeInfo::biAmount)
                                            .field("isSelectedInfo", &ZUVRevadudCoinTradeInfo::isSelectedInfo);
    return fields;
}
