#include "UI/Live/Model/ZUVLiveFollowOrder.h"

#include <algorithm>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"

namespace ZUVLiveFollowOrder {

namespace {

bool onAir(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor) {
    return anchor && anchor->statusLive == ZUVLiveRoomLookup::kLiveOnAir;
}

int32_t statusOf(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor) { return anchor ? anchor->statusLive : 0; }

}  // namespace

int statusRank(int32_t status) {
    if (status == ZUVLiveRoomLookup::kLiveOnAir) return 0;
    if (status == ZUVLiveRoomLookup::kLiveReplay) return 1;
    return 2;
}

Anchors sortedFirstPage(Anchors page) {
    std::stable_sort(page.begin(), page.end(), [](const auto& a, const auto& b) {
        return statusRank(statusOf(a)) < statusRank(statusOf(b));
    });
    return page;
}

Anchors mergedNextPage(Anchors held, const Anchors& page) {
    auto firstNotOnAir = std::find_if(held.begin(), held.end(), [](const auto& anchor) { return !onAir(anchor); });
    auto insertAt = static_cast<std::size_t>(firstNotOnAir - held.begin());
    for (const auto& anchor : page) {
        if (onAir(anchor)) {
            held.insert(held.begin() + static_cast<std::ptrdiff_t>(insertAt), anchor);
            ++insertAt;
        } else {
            held.push_back(anchor);
        }
    }
    return held;
}

bool moveAnchor(Anchors& list, const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, int32_t status) {
    auto found = std::find(list.begin(), list.end(), anchor);
    if (!anchor || found == list.end()) return false;
    list.erase(found);
    anchor->statusLive = status;
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto& before = list[i - 1];
        const auto& after = list[i];
        if (statusOf(before) != status) continue;
        const bool boundary = statusOf(after) != status;
        const bool between = !boundary && before->time >= anchor->time && anchor->time >= after->time;
        if (boundary || between) {
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), anchor);
            return true;
        }
    }
    list.push_back(anchor);
    return true;
}

}  // namespace ZUVLiveFollowOrder
