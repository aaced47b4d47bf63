// The live page as the partner kit's host: following from inside a room.
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "LivePartnerRoomController.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/ZUVOneLiveController.h"

namespace {

// The anchor of a room the grid does not hold (opened from search, the
// followed list or a carousel), as the room screen shows it.
std::shared_ptr<ZUVLiveInfo> recordOfRoom(const LivePartnerRoom& room) {
    auto record = ZUVLiveInfo::create();
    record->memberid = room.memberid;
    record->nickname = room.nickname;
    record->avatar = room.avatar;
    record->desc = room.title;
    record->status = static_cast<int32_t>(room.status);
    return record;
}

}  // namespace

std::shared_ptr<ZUVLiveInfo> ZUVOneLiveController::followRecordFor(const LivePartnerRoomController* screen,
                                                                   const std::string& memberID) {
    if (!modelController_) return nullptr;
    for (const auto& room : modelController_->arrayInfos)
        if (room && room->memberid == memberID) return room;
    if (!screen || screen->room().memberid != memberID) return nullptr;
    auto& kept = roomsOutsideGrid_[memberID];
    if (!kept) kept = recordOfRoom(screen->room());
    return kept;
}

bool ZUVOneLiveController::yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room,
                                                   const std::string& memberID) {
    auto screen = std::dynamic_pointer_cast<LivePartnerRoomController>(room);
    auto record = followRecordFor(screen.get(), memberID);
    if (!record) return true;
    // One request at a time per anchor, as in the grid; the room keeps
    // showing the state that request asks for.
    if (record->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(record->isfocus ? ZUVLiveFollowRequest::kFollowRunning
                                                                   : ZUVLiveFollowRequest::kUnfollowRunning);
        if (screen) screen->setFollowed(record->isfocus);
        return true;
    }
    auto number = ZUVLiveRoomLookup::memberIdNumber(record->memberid);
    if (!number || *number <= 0) {
        if (screen) screen->setFollowed(screen->isFollowed());
        return true;
    }
    // The tap asks for the other state than the room shows, whatever the
    // grid's copy says (it may be older than the room's).
    if (screen) record->isfocus = screen->isFollowed();
    record->followIng = true;
    record->isfocus = !record->isfocus;
    const bool toFollow = record->isfocus;
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    std::weak_ptr<LivePartnerRoomController> weakScreen = screen;
    ZUVLiveFollowRequest::send({*number, record->nickname, record->avatar, record->desc}, toFollow,
                               [weak, weakScreen, record, toFollow](bool taken) {
                                   if (auto self = weak.lock()) {
                                       if (taken) self->changeFollowStatusSuccess(record, toFollow);
                                       else self->changeFollowStatusFailed(record, toFollow);
                                   } else {
                                       record->followIng = false;
                                       if (!taken) record->isfocus = !toFollow;
                                   }
                                   if (auto shown = weakScreen.lock()) shown->setFollowed(record->isfocus);
                               });
    return true;
}
