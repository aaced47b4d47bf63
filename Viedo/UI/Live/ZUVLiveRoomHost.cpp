/*
 * Serves the partner kit's recharge and follow requests from one shared object. The follow path
 * passes anchors_ to keptRecord on each call, so the records live as long as this host rather than
 * one tap.
 */
#include "UI/Live/ZUVLiveRoomHost.h"

#include "LivePartnerKit.h"
#include "LivePartnerRoomController.h"
#include "SingletonRegistry.h"
#include "UI/Live/Model/ZUVLiveRoomFollow.h"
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"
#include "UINavigationController.h"

std::shared_ptr<ZUVLiveRoomHost> ZUVLiveRoomHost::shared() { return SingletonRegistry::shared<ZUVLiveRoomHost>(); }

void ZUVLiveRoomHost::standInWhenNoHost() {
    auto kit = LivePartnerKit::shared();
    // A host already set stays, so calling this again changes nothing.
    if (!kit->host()) kit->setHost(std::static_pointer_cast<LivePartnerHost>(shared()));
}

void ZUVLiveRoomHost::yx_liveKitGoRechargeByThirdPartyCoinAtNav(
    const std::shared_ptr<UINavigationController>& navigation) {
    if (navigation) navigation->pushViewController(ZUVRevadudJinCoinTradeController::create(), true);
}

bool ZUVLiveRoomHost::yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room,
                                              const std::string& memberID) {
    auto screen = std::dynamic_pointer_cast<LivePartnerRoomController>(room);
    // toggle reports back straight to showAnswer, since there is no grid or strip to redraw here.
    ZUVLiveRoomFollow::toggle(ZUVLiveRoomFollow::keptRecord(anchors_, screen.get(), memberID), screen,
                              ZUVLiveRoomFollow::showAnswer);
    return true;
}
