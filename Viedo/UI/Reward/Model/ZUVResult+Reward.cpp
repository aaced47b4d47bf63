/*
 * Turns two reward replies into lists of models. Each transform reads the reply through
 * dataOriginal and puts its list into the result's data, with ZUVReplyList::kMostPerPage passed as
 * the limit; registration makes both reachable by name.
 */
#include "UI/Reward/Model/ZUVResult+Reward.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonValue.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "Value.h"

namespace {

void handleGetVidepRewardsResult(ZUVResult& result) {
    // Cleared first, so that each early return below leaves null instead of what data held before.
    result.data = Value();
    const Json& data = result.dataOriginal();
    if (!data.is_object()) return;
    auto list = data.find("rewardList");
    if (list == data.end() || !list->is_array()) return;
    // The id stands once beside the list, so it is read once and copied into each entry.
    const int64_t vid = JsonValue::integerValue(JsonValue::member(data, "vid"));
    Value::List infos;
    for (auto& person : ZUVReplyList::records<ZUVRewardPersonInfo>(*list, ZUVReplyList::kMostPerPage)) {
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
    result.data = Value(ZUVReplyList::recordValues<ZUVRewardRecordModel>(*list, ZUVReplyList::kMostPerPage));
}

}  // namespace

namespace ZUVResult_Reward {

// Must run before a reply asks for either transform. The names are matched as strings, so "Videp"
// has to stay spelt as the API table has it.
void registerRewardResultTransforms() {
    ZUVResultTransforms::registerTransform("handleGetVidepRewardsResult", handleGetVidepRewardsResult);
    ZUVResultTransforms::registerTransform("handleUserRewardHistory", handleUserRewardHistory);
}

}  // namespace ZUVResult_Reward
