#include "UI/Follow/ZUVResult+Follow.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"

namespace {

// A list reply: one record per element of a page's worth that makes one;
// anything else leaves no data.
template <class Record>
void recordPage(ZUVResult& result) {
    result.data = ZUVReplyList::recordsData<Record>(result.dataOriginal(), ZUVReplyList::kMostPerPage);
}

// Suggested people; their videos never loop in the shared player.
void changeRecommendFollowListData(ZUVResult& result) {
    if (!result.dataOriginal().is_array()) {
        result.data = Value();
        return;
    }
    Value::List people;
    for (const auto& person :
         ZUVReplyList::records<ZUVNewestPersonInfo>(result.dataOriginal(), ZUVReplyList::kMostPerPage)) {
        for (const auto& video : person->videoList) video->cannotContinuePlayback = true;
        people.emplace_back(person);
    }
    result.data = Value(std::move(people));
}

}  // namespace

namespace ZUVResult_Follow {

void registerFollowResultTransforms() {
    ZUVResultTransforms::registerTransform("changeSelfAttenNextVideoListData", recordPage<ZUVViedoInfo>);
    ZUVResultTransforms::registerTransform("changeVideosForSomeOneUserListData", recordPage<ZUVViedoInfo>);
    ZUVResultTransforms::registerTransform("changeRecommendFollowListData", changeRecommendFollowListData);
    // A person's fans or the people a person follows.
    ZUVResultTransforms::registerTransform("changeSomeOnePersonListUidData", recordPage<ZUVPersonInfo>);
}

}  // namespace ZUVResult_Follow
