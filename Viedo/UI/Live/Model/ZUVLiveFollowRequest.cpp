#include "UI/Live/Model/ZUVLiveFollowRequest.h"

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"

namespace ZUVLiveFollowRequest {

void send(const Anchor& anchor, bool toFollow, std::function<void(bool taken)> done) {
    Json parameters = {{"myuid", ZUVDataManager::sharedDataManager()->userId()},
                       {"memberid", anchor.memberid},
                       {"nickname", NSNull_m::replaceNull(anchor.nickname, "")},
                       {"avatar", NSNull_m::replaceNull(anchor.avatar, "")},
                       {"desc", NSNull_m::replaceNull(anchor.desc, "")}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        toFollow ? kFollowKey : kUnfollowKey, parameters,
        [done = std::move(done), memberid = anchor.memberid, toFollow](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                                       const auto&) {
            const bool taken = exchanged && result && result->success;
            if (done) done(taken);
            if (taken)
                PostNotification(kFollowChangedNotification,
                                 {{kInfoMemberId, Value(Json(memberid))}, {kInfoIsFollow, Value(Json(toFollow))}});
        });
}

std::optional<FollowChange> followChangeOf(const NSObjectPtr& notification) {
    auto posted = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!posted) return std::nullopt;
    const int64_t memberid = JsonValue::integerValue(posted->userInfoValue(kInfoMemberId).toJson());
    if (memberid <= 0) return std::nullopt;
    return FollowChange{memberid, JsonValue::boolValue(posted->userInfoValue(kInfoIsFollow).toJson())};
}

bool applyFollowChange(const FollowChange& change, const std::string& memberid, bool& isfocus) {
    if (ZUVLiveRoomLookup::memberIdNumber(memberid) != change.memberid || isfocus == change.follow) return false;
    isfocus = change.follow;
    return true;
}

}  // namespace ZUVLiveFollowRequest
