#include "UI/Live/Model/ZUVLiveRoomFollow.h"

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "LivePartnerRoomController.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"

namespace ZUVLiveRoomFollow {

std::shared_ptr<ZUVLiveInfo> recordOfRoom(const LivePartnerRoom& room) {
    auto record = ZUVLiveInfo::create();
    record->memberid = room.memberid;
    record->nickname = room.nickname;
    record->avatar = room.avatar;
    record->desc = room.title;
    record->status = static_cast<int32_t>(room.status);
    return record;
}

std::shared_ptr<ZUVLiveInfo> keptRecord(std::map<std::string, std::shared_ptr<ZUVLiveInfo>>& kept,
                                        const LivePartnerRoomController* screen, const std::string& memberID) {
    if (!screen || screen->room().memberid != memberID) return nullptr;
    auto& record = kept[memberID];
    if (!record) record = recordOfRoom(screen->room());
    return record;
}

void showAnswer(bool taken, bool toFollow) {
    if (taken)
        ZUVProgressHUD::showSuccessMessageWithStatus(toFollow ? ZUVLiveFollowRequest::kFollowDone
                                                              : ZUVLiveFollowRequest::kUnfollowDone);
    else
        ZUVProgressHUD::showErrorMessageWithStatus(toFollow ? ZUVLiveFollowRequest::kFollowFailed
                                                            : ZUVLiveFollowRequest::kUnfollowFailed);
}

void toggle(const std::shared_ptr<ZUVLiveInfo>& record, const std::shared_ptr<LivePartnerRoomController>& screen,
            Answered answered) {
    if (!record) return;
    // The room keeps showing the state the running request asks for.
    if (record->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(record->isfocus ? ZUVLiveFollowRequest::kFollowRunning
                                                                   : ZUVLiveFollowRequest::kUnfollowRunning);
        if (screen) screen->setFollowed(record->isfocus);
        return;
    }
    auto number = ZUVLiveRoomLookup::memberIdNumber(record->memberid);
    if (!number || *number <= 0) {
        if (screen) screen->setFollowed(screen->isFollowed());
        return;
    }
    // The tap asks for the other state than the room shows, whatever a
    // list's copy says (it may be older than the room's).
    if (screen) record->isfocus = screen->isFollowed();
    record->followIng = true;
    record->isfocus = !record->isfocus;
    const bool toFollow = record->isfocus;
    std::weak_ptr<LivePartnerRoomController> weakScreen = screen;
    ZUVLiveFollowRequest::send({*number, record->nickname, record->avatar, record->desc}, toFollow,
                               [record, toFollow, weakScreen, answered = std::move(answered)](bool taken) {
                                   record->followIng = false;
                                   if (!taken) record->isfocus = !toFollow;
                                   if (auto shown = weakScreen.lock()) shown->setFollowed(record->isfocus);
                                   if (answered) answered(taken, toFollow);
                               });
}

}  // namespace ZUVLiveRoomFollow
