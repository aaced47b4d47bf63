#pragma once
// One item of the gold-coin exchange: the coins paid and the partner's gold
// coins received.
#include <cstdint>
#include <memory>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"

class ZUVRevadudCoinTradeInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRevadudCoinTradeInfo> create() { return createObject<ZUVRevadudCoinTradeInfo>(); }

    // The mapper alone; null for anything but an object.
    static std::shared_ptr<ZUVRevadudCoinTradeInfo> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;

    int64_t yzbcoin = 0;   // gold coins received
    int64_t biAmount = 0;  // coins paid
    bool isSelectedInfo = false;
};
