/*
 * Maps a search reply onto a record: the table from jsonFields ties the three totals to their
 * keys, while didFillFromJson builds the three record lists.
 */
#include "UI/Search/Model/ZUVHomeSearch.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonFields.h"
#include "JsonValue.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"

std::shared_ptr<ZUVHomeSearch> ZUVHomeSearch::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVHomeSearch>(dictionary);
}

const JsonFieldList& ZUVHomeSearch::jsonFields() const {
    // Built on the first call and shared by all records, which works because it holds member
    // pointers, not values.
    static const JsonFieldList fields = JsonFields<ZUVHomeSearch>()
                                            .field("SearchedYzbUserCnt", &ZUVHomeSearch::SearchedYzbUserCnt)
                                            .field("SearchedUserCnt", &ZUVHomeSearch::SearchedUserCnt)
                                            .field("SearchedVideoCnt", &ZUVHomeSearch::SearchedVideoCnt);
    return fields;
}

bool ZUVHomeSearch::didFillFromJson(const Json& object) {
    using ZUVReplyList::kMostPerPage;
    using ZUVReplyList::records;
    // Each list is assigned, not appended to, so filling a record again replaces its former
    // contents.
    yzbUserInfoList = records<ZUVLiveFollowsInfo>(JsonValue::member(object, "yzbUserInfoList"), kMostPerPage);
    userInfoList = records<ZUVPersonInfo>(JsonValue::member(object, "userInfoList"), kMostPerPage);
    videoInfoList = records<ZUVViedoInfo>(JsonValue::member(object, "videoInfoList"), kMostPerPage);
    // Empty lists don't reject the record; its totals still count.
    return true;
}
