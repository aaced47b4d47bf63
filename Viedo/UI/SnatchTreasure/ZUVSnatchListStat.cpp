/*
 * Builds the position string of a tapped reward button and sends it with the tap event, both as
 * the event's position and as the end of its route.
 */
#include "UI/SnatchTreasure/ZUVSnatchListStat.h"

#include <optional>

#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "Json.h"

namespace ZUVSnatchListStat {

// Rows count from 0, so row 2 of page "A45" gives "A45:503:102".
std::string rewardPosition(const std::string& pageCode, int64_t row) {
    return pageCode + ":" + std::to_string(row + kRowBase) + ":" + std::to_string(kRewardButton);
}

std::string routeTo(const std::string& route, const std::string& position) {
    return route.empty() ? position : JoinStatRoute(route, position);
}

void trackRewardTap(const std::string& pageCode, int64_t row, int64_t goodsid, const std::string& route) {
    const std::string position = rewardPosition(pageCode, row);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, routeTo(route, position),
                                               Json{{"s0025", goodsid}});
}

}  // namespace ZUVSnatchListStat
