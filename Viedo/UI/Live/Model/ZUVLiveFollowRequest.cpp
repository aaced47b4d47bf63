#include "UI/Live/Model/ZUVLiveFollowRequest.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"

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
        [done = std::move(done)](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            if (done) done(exchanged && result && result->success);
        });
}

}  // namespace ZUVLiveFollowRequest
