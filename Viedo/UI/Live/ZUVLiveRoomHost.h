#pragma once
// The partner kit's host while no live page is there to be it (a room
// opened from search, the recommend page or a push before the live page
// was first shown): the gold-coin button pushes the exchange page and the
// follow button follows the room's anchor, with the same toasts. The live
// page takes the kit over once it exists.
#include <map>
#include <memory>
#include <string>

#include "LivePartnerHost.h"

class ZUVLiveInfo;

class ZUVLiveRoomHost : public LivePartnerHost {
public:
    static std::shared_ptr<ZUVLiveRoomHost> create() { return std::make_shared<ZUVLiveRoomHost>(); }
    static std::shared_ptr<ZUVLiveRoomHost> shared();
    // Makes this the kit's host when it has none.
    static void standInWhenNoHost();

    void yx_liveKitGoRechargeByThirdPartyCoinAtNav(const std::shared_ptr<UINavigationController>& navigation) override;
    bool yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room, const std::string& memberID) override;

private:
    // The anchors followed from rooms, by member id (their in-flight guard).
    std::map<std::string, std::shared_ptr<ZUVLiveInfo>> anchors_;
};
