#include "UI/Follow/ZUVResult+Follow.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"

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

}  // namespace

namespace ZUVResult_Follow {

void registerFollowResultTransforms() {
    ZUVResultTransforms::registerTransform("changeSelfAttenNextVideoListData", videoRecordsData);
    ZUVResultTransforms::registerTransform("changeVideosForSomeOneUserListData", videoRecordsData);
}

}  // namespace ZUVResult_Follow
