#include "UI/Live/Model/ZUVOneLiveControllerModel.h"

#include <algorithm>

#include "DataCenter/DB/ZUVDbVtidRefresh.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"

namespace {

int statusRank(int32_t status) {
    if (status == ZUVLiveStatusOnAir) return 0;
    if (status == ZUVLiveStatusReplay) return 1;
    return 2;
}

}  // namespace

void ZUVOneLiveControllerModel::startRefresh() {
    hasLoadInfoList = hasLoadInfoPages = hasLoadInfoFollows = false;
    arrayInfosCache.reset();
    arrayPagesCache.reset();
    arrayFollowsCache.reset();
}

void ZUVOneLiveControllerModel::requestDataRoomsSuccess(std::optional<Rooms> rooms) {
    hasLoadInfoList = true;
    arrayInfosCache = std::move(rooms);
}

void ZUVOneLiveControllerModel::requestDataRollPagesSuccess(std::optional<Pages> pages) {
    hasLoadInfoPages = true;
    arrayPagesCache = std::move(pages);
}

void ZUVOneLiveControllerModel::requestDataFollowsSuccess(std::optional<Follows> follows) {
    hasLoadInfoFollows = true;
    arrayFollowsCache = std::move(follows);
}

void ZUVOneLiveControllerModel::reloadDataPrepare() {
    if (arrayInfosCache) {
        arrayInfos = std::move(*arrayInfosCache);
        if (arrayInfos.empty()) page = 0;
    }
    arrayPages = arrayPagesCache.value_or(Pages{});
    arrayFollows = arrayFollowsCache.value_or(Follows{});
    sortFollowsByStatus(arrayFollows);
    startRefresh();
    ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(static_cast<uint64_t>(ZUVBarItem::kLiveVtid));
}

void ZUVOneLiveControllerModel::sortFollowsByStatus(Follows& follows) {
    std::stable_sort(follows.begin(), follows.end(), [](const auto& a, const auto& b) {
        return statusRank(a->statusLive) < statusRank(b->statusLive);
    });
}
