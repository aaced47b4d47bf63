#pragma once
// One "HomeSearch" reply: the server's totals of anchors, users and videos
// found, and the first page of each. The totals are the server's, not the
// lengths of the lists (blacklisted videos are left out of the list but
// still counted), so the page compares the video list with its total to
// know whether more can be loaded.
#include <cstdint>
#include <memory>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"

class ZUVLiveFollowsInfo;
class ZUVPersonInfo;
class ZUVViedoInfo;

class ZUVHomeSearch : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVHomeSearch> create() { return createObject<ZUVHomeSearch>(); }

    // Null for anything but an object. A list under a key that is missing
    // or not an array is empty; elements that make no record are skipped.
    static std::shared_ptr<ZUVHomeSearch> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t SearchedYzbUserCnt = 0;
    int64_t SearchedUserCnt = 0;
    int64_t SearchedVideoCnt = 0;
    std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> yzbUserInfoList;
    std::vector<std::shared_ptr<ZUVPersonInfo>> userInfoList;
    std::vector<std::shared_ptr<ZUVViedoInfo>> videoInfoList;
};
