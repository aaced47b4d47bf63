#include "UI/Reward/Model/ZUVResult+Reward.h"

#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "JsonValue.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "Value.h"

namespace {

void handleGetVidepRewardsResult(ZUVResult& result) {
    result.data = Value();
    const Json& data = result.dataOriginal();
    if (!data.is_object()) return;
    auto list = data.find("rewardList");
    if (list == data.end() || !list->is_array()) return;
    const int64_t vid = JsonValue::integerValue(JsonValue::member(data, "vid"));
    Value::List infos;
    for (const Json& element : *list) {
        auto person = JsonRecord::recordFromJson<ZUVRewardPersonInfo>(element);
        if (!person) continue;
        auto info = ZUVRewardInfo::create();
        info->vid = vid;
        info->rewardPersonInfo = person;
        infos.emplace_back(info);
    }
    result.data = Value(std::move(infos));
}

// Anything but an object leaves `data` as it was; inside one, a missing or
// malformed "list" gives null and broken entries are left out.
void handleUserRewardHistory(ZUVResult& result) {
    const Json& data = result.dataOriginal();
    if (!data.is_object()) return;
    auto list = data.find("list");
    if (list == data.end() || !list->is_array()) {
        result.data = Value();
        return;
    }
    Value::List records;
    for (const auto& record : JsonRecord::recordsFromJsonArray<ZUVRewardRecordModel>(*list))
        records.emplace_back(record);
    result.data = Value(std::move(records));
}

}  // namespace

namespace ZUVResult_Reward {

void registerRewardResultTransforms() {
    ZUVResultTransforms::registerTransform("handleGetVidepRewardsResult", handleGetVidepRewardsResult);
    ZUVResultTransforms::registerTransform("handleUserRewardHistory", handleUserRewardHistory);
}

}  // namespace ZUVResult_Reward
