// The two pages the live page opens from the followed-anchors feature: the
// followed anchors and the gold-coin exchange.
#include "UI/Live/ZUVLiveFollowController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"
#include "UINavigationController.h"

void ZUVOneLiveController::pushFollowedAnchors(const std::string& position) {
    auto followed = ZUVLiveFollowController::create();
    followed->route = position;
    std::weak_ptr<ZUVOneLiveController> weak = sharedSelf();
    // The strip shows what the followed page last listed.
    followed->blockRequestList = [weak](const ZUVLiveFollowController::Anchors& anchors) {
        auto self = weak.lock();
        if (!self || !self->modelController_) return;
        self->modelController_->arrayFollows = anchors;
        if (self->collectView_) self->collectView_->reloadData();
    };
    if (auto navigation = navigationController()) navigation->pushViewController(followed, true);
}

void ZUVOneLiveController::yx_liveKitGoRechargeByThirdPartyCoinAtNav(
    const std::shared_ptr<UINavigationController>& navigation) {
    if (navigation) navigation->pushViewController(ZUVRevadudJinCoinTradeController::create(), true);
}
