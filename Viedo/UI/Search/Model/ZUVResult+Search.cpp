/*
 * Converts search replies from raw JSON into records. The three page transforms differ only in
 * their record type and share recordPage, while the home reply becomes a single object holding its
 * own lists. registerSearchResultTransforms has to run before the transforms can be found by name.
 */
#include "UI/Search/Model/ZUVResult+Search.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Search/Model/ZUVHomeSearch.h"

namespace {

template <class Record>
void recordPage(ZUVResult& result) {
    // The assignment is unconditional, so no earlier value of data survives, unlike in
    // changeHomeSearchUidData.
    result.data = ZUVReplyList::recordsData<Record>(result.dataOriginal(), ZUVReplyList::kMostPerPage);
}

}  // namespace

namespace ZUVResult_Search {

void changeHomeSearchUidData(ZUVResult& result) {
    if (auto search = ZUVHomeSearch::recordFromDictionary(result.dataOriginal())) result.data = Value(search);
}

void changeHomeSearchForVideoUidData(ZUVResult& result) { recordPage<ZUVViedoInfo>(result); }

void changeHomeSearchForUserUidData(ZUVResult& result) { recordPage<ZUVPersonInfo>(result); }

void changeHomeSearchForYzbLiveUserData(ZUVResult& result) { recordPage<ZUVLiveFollowsInfo>(result); }

// The strings are the lookup keys: a function may be renamed freely, but a changed string no
// longer matches the API table.
void registerSearchResultTransforms() {
    ZUVResultTransforms::registerTransform("changeHomeSearchUidData", changeHomeSearchUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForVideoUidData", changeHomeSearchForVideoUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForUserUidData", changeHomeSearchForUserUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForYzbLiveUserData", changeHomeSearchForYzbLiveUserData);
}

}  // namespace ZUVResult_Search
