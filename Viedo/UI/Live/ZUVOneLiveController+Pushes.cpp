// The two pages the live page opens that the followed-anchors feature
// offers: the followed anchors and the gold-coin exchange.
#include "UI/Live/ZUVOneLiveController.h"

void ZUVOneLiveController::pushFollowedAnchors(const std::string&) {}

void ZUVOneLiveController::yx_liveKitGoRechargeByThirdPartyCoinAtNav(const std::shared_ptr<UINavigationController>&) {}
