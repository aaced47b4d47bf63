#pragma once
// The analytics of the lottery lists' reward buttons: "e3001" at the page
// code, the row + 501 and 102 ("A45:501:102" for the first row), with the
// issue's goods id as "s0025". A page opened without a route (the pop-up's
// pages never get one) reports the position alone as its route.
#include <cstdint>
#include <string>

namespace ZUVSnatchListStat {

inline constexpr int64_t kRowBase = 501;
inline constexpr int64_t kRewardButton = 102;

std::string rewardPosition(const std::string& pageCode, int64_t row);
// `route` joined with `position`, or `position` alone when `route` is empty.
std::string routeTo(const std::string& route, const std::string& position);
void trackRewardTap(const std::string& pageCode, int64_t row, int64_t goodsid, const std::string& route);

}  // namespace ZUVSnatchListStat
