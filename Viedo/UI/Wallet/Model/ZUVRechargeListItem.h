#pragma once
// One group of the server's coin products: a pay type and its products in
// reply order. Made by the reply transform changeRechargeList
// (ZUVResult+Wallet.h): the group's fields by name, then its "mcList" as
// products, leaving out the elements that give none.
#include <cstdint>
#include <memory>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "UI/Wallet/Model/ZUVRechargeListInfo.h"

class ZUVRechargeListItem : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRechargeListItem> create() { return createObject<ZUVRechargeListItem>(); }
    const JsonFieldList& jsonFields() const override;
    // The group of a reply object; null for anything else.
    static std::shared_ptr<ZUVRechargeListItem> itemFromJson(const Json& json);

    int64_t type = 0;  // pay type: 1 Alipay, 2 WeChat, 3 App Store
    std::vector<std::shared_ptr<ZUVRechargeListInfo>> mcList;
};
