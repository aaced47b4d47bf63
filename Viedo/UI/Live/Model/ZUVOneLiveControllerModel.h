#pragma once
// The live page's lists. A refresh asks for three lists at once (rooms,
// carousel items, followed anchors); each reply lands in its incoming slot
// and the page shows all three together once every one is in.
//
// A failed carousel or followed-anchors reply shows as an empty list. The
// rooms differ: a failed first page leaves the rooms on screen (a failure
// is not an empty success) and only a successful empty first page empties
// the grid.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "DataCenter/Network/ZUVResult.h"
#include "NSObject.h"
#include "Value.h"

class ZUVLiveFollowsInfo;
class ZUVLiveInfo;
class ZUVLiveRollPageInfo;

class ZUVOneLiveControllerModel : public NSObject {
public:
    using Rooms = std::vector<std::shared_ptr<ZUVLiveInfo>>;
    using Pages = std::vector<std::shared_ptr<ZUVLiveRollPageInfo>>;
    using Follows = std::vector<std::shared_ptr<ZUVLiveFollowsInfo>>;

    static std::shared_ptr<ZUVOneLiveControllerModel> create() { return createObject<ZUVOneLiveControllerModel>(); }

    // The records of a reply's transformed list; none when the reply failed
    // or its data is no list.
    template <class Record>
    static std::optional<std::vector<std::shared_ptr<Record>>> recordsOf(bool exchanged,
                                                                          const std::shared_ptr<ZUVResult>& result);

    // A refresh starts: nothing of it is in yet.
    void startRefresh();
    // The replies of a refresh; `rooms`, `pages` and `follows` are null for
    // a failed one.
    void requestDataRoomsSuccess(std::optional<Rooms> rooms);
    void requestDataRollPagesSuccess(std::optional<Pages> pages);
    void requestDataFollowsSuccess(std::optional<Follows> follows);
    // Every reply of the refresh is in.
    bool allRepliesIn() const { return hasLoadInfoList && hasLoadInfoPages && hasLoadInfoFollows; }
    // Makes the incoming lists visible and resets the reply flags; records
    // when the live list was refreshed.
    void reloadDataPrepare();
    bool allEmpty() const { return arrayInfos.empty() && arrayPages.empty() && arrayFollows.empty(); }

    // On air first, then replay, then the others; equal ones keep their
    // order.
    static void sortFollowsByStatus(Follows& follows);

    bool hasLoadInfoPages = false;
    std::optional<Pages> arrayPagesCache;
    Pages arrayPages;
    bool hasLoadInfoFollows = false;
    std::optional<Follows> arrayFollowsCache;
    Follows arrayFollows;
    bool hasLoadInfoList = false;
    // A successful first page, empty or not; null after a failed one.
    std::optional<Rooms> arrayInfosCache;
    Rooms arrayInfos;
    // The number of the last room page shown (0: none).
    int32_t page = 0;
    // A non-empty page of rooms has been shown at least once.
    bool hasLoadInfo = false;
};

template <class Record>
std::optional<std::vector<std::shared_ptr<Record>>> ZUVOneLiveControllerModel::recordsOf(
    bool exchanged, const std::shared_ptr<ZUVResult>& result) {
    if (!exchanged || !result || !result->success || !result->data.isList()) return std::nullopt;
    std::vector<std::shared_ptr<Record>> records;
    for (const Value& value : result->data.list())
        if (auto record = value.objectAs<Record>()) records.push_back(std::move(record));
    return records;
}
