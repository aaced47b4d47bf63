#include "UI/Follow/ZUVResult+Follow.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"

namespace {

// A list reply: one video record per element that makes one; anything
// else leaves no data.
void videoRecordsData(ZUVResult& result) {
    if (!result.dataOriginal().is_array()) {
        result.data = Value();
        return;
    }
    Value::List videos;
    for (auto& video : JsonRecord::recordsFromJsonArray<ZUVViedoInfo>(result.dataOriginal()))
        videos.emplace_back(std::move(video));
    result.data = Value(std::move(videos));
}

// Suggested people; their videos never loop in the shared player.
void changeRecommendFollowListData(ZUVResult& result) {
    if (!result.dataOriginal().is_array()) {
        result.data = Value();
        return;
    }
    Value::List people;
    for (auto& person : JsonRecord::recordsFromJsonArray<ZUVNewestPersonInfo>(result.dataOriginal())) {
        for (const auto& video : person->videoList) video->cannotContinuePlayback = true;
        people.emplace_back(std::move(person));
    }
    result.data = Value(std::move(people));
}

// A person's fans or the people a person follows.
void changeSomeOnePersonListUidData(ZUVResult& result) {
    if (!result.dataOriginal().is_array()) {
        result.data = Value();
        return;
    }
    Value::List people;
    for (auto& person : JsonRecord::recordsFromJsonArray<ZUVPersonInfo>(result.dataOriginal()))
        people.emplace_back(std::move(person));
    result.data = Value(std::move(people));
}

}  // namespace

namespace ZUVResult_Follow {

void registerFollowResultTransforms() {
    ZUVResultTransforms::registerTransform("changeSelfAttenNextVideoListData", videoRecordsData);
    ZUVResultTransforms::registerTransform("changeVideosForSomeOneUserListData", videoRecordsData);
    ZUVResultTransforms::registerTransform("changeRecommendFollowListData", changeRecommendFollowListData);
    ZUVResultTransforms::registerTransform("changeSomeOnePersonListUidData", changeSomeOnePersonListUidData);
}

}  // namespace ZUVResult_Follow
