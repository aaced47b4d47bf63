#pragma once
// One past coin purchase of "GetRechageHistroy": its id, pay channel, the
// coins it added and when. Every record shows the App Store channel ("苹果支付",
// "apple_pay") whatever its payType: only App Store purchases exist here.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ChargeRecordModel : public ZUVBaseModel {
public:
    static constexpr const char* kPayTitle = "苹果支付";
    static constexpr const char* kPayIconName = "apple_pay";

    static std::shared_ptr<ChargeRecordModel> create() { return createObject<ChargeRecordModel>(); }
    const JsonFieldList& jsonFields() const override;

    // The relative time of `time` against the device clock, computed on
    // every read.
    std::string recordTime() const;
    std::string payIconName() const { return kPayIconName; }
    std::string payTitle() const { return kPayTitle; }

    int64_t rcid = 0;
    int64_t payType = 0;
    int64_t addedCoins = 0;
    double time = 0;  // seconds since 1970
};
