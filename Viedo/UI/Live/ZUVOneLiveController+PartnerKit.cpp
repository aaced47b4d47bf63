// The live page as the partner kit's host: following from inside a room.
#include "LivePartnerRoomController.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRoomFollow.h"
#include "UI/Live/ZUVOneLiveController.h"

// Prefers the grid's own record, so a follow made inside the room changes the object the grid cell
// draws. The page becomes host in init, before viewDidLoad makes the model, hence the null result.
std::shared_ptr<ZUVLiveInfo> ZUVOneLiveController::followRecordFor(const LivePartnerRoomController* screen,
                                                                   const std::string& memberID) {
    if (!modelController_) return nullptr;
    for (const auto& room : modelController_->arrayInfos)
        if (room && room->memberid == memberID) return room;
    return ZUVLiveRoomFollow::keptRecord(roomsOutsideGrid_, screen, memberID);
}

bool ZUVOneLiveController::yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room,
                                                   const std::string& memberID) {
    auto screen = std::dynamic_pointer_cast<LivePartnerRoomController>(room);
    auto record = followRecordFor(screen.get(), memberID);
    if (!record) return true;
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    // The page is held weakly, so a pending answer does not keep it alive, while the record is
    // held strongly because both handlers write to it.
    ZUVLiveRoomFollow::toggle(record, screen, [weak, record](bool taken, bool toFollow) {
        auto self = weak.lock();
        if (!self) return;
        if (taken) self->changeFollowStatusSuccess(record, toFollow);
        else self->changeFollowStatusFailed(record, toFollow);
    });
    return true;
}
