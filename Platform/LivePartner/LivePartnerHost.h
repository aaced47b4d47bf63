#pragma once
// What the partner's kit asks of the app that hosts it, by the names the
// kit calls: pay for the partner's gold coins with the host's coins (the
// host pushes its exchange page on the kit's navigation controller), and
// follow an anchor from inside a room (answers whether the kit may show
// the anchor as followed).
#include <memory>
#include <string>

class UINavigationController;
class UIViewController;

class LivePartnerHost {
public:
    virtual ~LivePartnerHost() = default;
    virtual void yx_liveKitGoRechargeByThirdPartyCoinAtNav(const std::shared_ptr<UINavigationController>& navigation) = 0;
    virtual bool yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room, const std::string& memberID) = 0;
};
