/*
 * Changes a video's record at once and lets the server's answer confirm or reverse it. Each send
 * function raises its in-flight flag, applies the change and passes sendVideoAction a settle step
 * that clears the flag and undoes the change on failure. The closures share ownership of the
 * record, so it outlives the view that asked. Nothing here tests the flags, so callers must check
 * them before sending.
 */
#include "UI/Player/Model/ZUVVideoActionRequests.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"

namespace ZUVVideoActionRequests {

namespace {

// Sends `key` and settles the record before `finished` hears of it.
void sendVideoAction(const std::string& key, Json parameters, std::function<void(bool succeeded)> settle,
                     Finished finished) {
    // The parameters came by value, so the token goes into this call's own copy.
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        key, parameters,
        [settle = std::move(settle), finished = std::move(finished)](
            bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Three things must hold: the exchange completed, a result came with it, and the
            // server reported success.
            bool succeeded = exchanged && result && result->success;
            // Settling comes first so that a redraw in `finished` reads the final flag and count,
            // not the provisional ones.
            settle(succeeded);
            if (finished) finished(succeeded);
        });
}

}  // namespace

void applyFavor(ZUVViedoInfo& video, bool toFavor) {
    // Taking a favour off a count of 0 gives max(-1, 0) = 0, so a stale count doesn't go negative.
    video.favorCount = toFavor ? video.favorCount + 1 : std::max<int64_t>(video.favorCount - 1, 0);
    video.favorFlag = toFavor;
}

void applyLike(ZUVViedoInfo& video, bool toLike) {
    video.likeCount = toLike ? video.likeCount + 1 : std::max<int64_t>(video.likeCount - 1, 0);
    video.likeFlag = toLike;
}

void applyFollow(ZUVViedoInfo& video) {
    // The two tests can't chain: 0 becomes 1, which the second one ignores. Relations 1 and 3 stay
    // as they are.
    if (video.userRelation == 0) video.userRelation = 1;
    if (video.userRelation == 2) video.userRelation = 3;
    video.followBecauseOneClick = true;
}

void undoFollow(ZUVViedoInfo& video) {
    if (video.userRelation == 1) video.userRelation = 0;
    if (video.userRelation == 3) video.userRelation = 2;
    video.followBecauseOneClick = false;
}

void sendFavor(const std::shared_ptr<ZUVViedoInfo>& video, bool toFavor, Finished finished) {
    video->favorIng = true;
    applyFavor(*video, toFavor);
    sendVideoAction(
        toFavor ? "VideoFavor" : "VideoUnFavor", {{"vid", video->vid}},
        [video, toFavor](bool succeeded) {
            video->favorIng = false;
            if (!succeeded) {
                // The opposite change restores the flag and moves the count back: 7 favoured to 8
                // returns to 7.
                applyFavor(*video, !toFavor);
                return;
            }
            // Posted after the flag is cleared and just on success, so observers see a settled
            // record.
            PostNotification(kCountFavorNotification, {{"KeyInfo_Vid", Value(Json(video->vid))},
                                                        {"KeyInfo_IsFavor", Value(Json(toFavor))},
                                                        {"video", Value(std::static_pointer_cast<NSObject>(video))}});
        },
        std::move(finished));
}

void sendLike(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike, Finished finished) {
    video->likeIng = true;
    applyLike(*video, toLike);
    auto myself = ZUVPersonInfo::getMyself();
    sendVideoAction(
        toLike ? "LikeVideo" : "UnLikeVideo", {{"vid", video->vid}, {"myuid", myself ? myself->uid : 0}},
        [video, toLike](bool succeeded) {
            video->likeIng = false;
            if (!succeeded) applyLike(*video, !toLike);
        },
        std::move(finished));
}

void sendFollow(const std::shared_ptr<ZUVViedoInfo>& video, Finished finished) {
    video->followIng = true;
    applyFollow(*video);
    sendVideoAction(
        "FollowUser", {{"uid", video->uid}},
        [video](bool succeeded) {
            video->followIng = false;
            if (!succeeded) undoFollow(*video);
        },
        std::move(finished));
}

}  // namespace ZUVVideoActionRequests
