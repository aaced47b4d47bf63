#pragma once
// The upgrade the local server offers with the launch configuration, from
// the settings key "developmentUpgradeOffer": an object with the upgrade
// fields of the configuration ("UpType", "IosNearestVerUrl", "UpTips",
// "UpWord", "UpWordMKQT", "IosNewestVer", "TipUpCount"). Only those fields
// are taken; without the key the fixture's own fields stand.
#include "Json.h"

namespace UpgradeOffer {

inline constexpr const char* kSettingsKey = "developmentUpgradeOffer";

// `configuration` (the launch login's "data") with the offer's upgrade
// fields laid over it. Anything but an object offers nothing.
Json applied(Json configuration, const Json& offer);

}  // namespace UpgradeOffer
