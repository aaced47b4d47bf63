#pragma once
// One coin product of the server's list ("GetRechargeRankList"): its price
// in yuan, the coins it gives and its store product id, and whether the
// page has it chosen.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVRechargeListInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRechargeListInfo> create() { return createObject<ZUVRechargeListInfo>(); }
    const JsonFieldList& jsonFields() const override;

    double money = 0;  // yuan
    int64_t biAmount = 0;
    std::string productIdentifier;
    bool isSelectedInfo = false;  // page state, never from the reply
};
