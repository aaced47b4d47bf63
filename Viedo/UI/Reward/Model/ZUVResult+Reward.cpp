#include "UI/Reward/Model/ZUVResult+Reward.h"

#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "JsonValue.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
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

}  // namespace

namespace ZUVResult_Reward {

void registerRewardResultTransforms() {
    ZUVResultTransforms::registerTransform("handleGetVidepRewardsResult", handleGetVidepRewardsResult);
}

}  // namespace ZUVResult_Reward
