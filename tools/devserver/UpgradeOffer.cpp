/*
 * Lays a fixed list of upgrade fields over the launch configuration, which comes back unchanged
 * when either side is no object.
 */
#include "UpgradeOffer.h"

namespace UpgradeOffer {

Json applied(Json configuration, const Json& offer) {
    static const char* const kUpgradeFields[] = {"UpType",      "IosNearestVerUrl", "UpTips",    "UpWord",
                                                 "UpWordMKQT",  "IosNewestVer",     "TipUpCount"};
    if (!offer.is_object() || !configuration.is_object()) return configuration;
    for (const char* field : kUpgradeFields) {
        auto it = offer.find(field);
        // A field the offer holds as null still overrides; only an absent one leaves the
        // configuration's value.
        if (it != offer.end()) configuration[field] = *it;
    }
    return configuration;
}

}  // namespace UpgradeOffer
