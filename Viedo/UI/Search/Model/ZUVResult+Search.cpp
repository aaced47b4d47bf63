#include "UI/Search/Model/ZUVResult+Search.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Search/Model/ZUVHomeSearch.h"

namespace {

template <class Record>
void recordPage(ZUVResult& result) {
    if (!result.dataOriginal().is_array()) {
        result.data = Value();
        return;
    }
    Value::List records;
    for (auto& record : JsonRecord::recordsFromJsonArray<Record>(result.dataOriginal()))
        records.emplace_back(std::move(record));
    result.data = Value(std::move(records));
}

}  // namespace

namespace ZUVResult_Search {

void changeHomeSearchUidData(ZUVResult& result) {
    if (auto search = ZUVHomeSearch::recordFromDictionary(result.dataOriginal())) result.data = Value(search);
}

void changeHomeSearchForVideoUidData(ZUVResult& result) { recordPage<ZUVViedoInfo>(result); }

void changeHomeSearchForUserUidData(ZUVResult& result) { recordPage<ZUVPersonInfo>(result); }

void changeHomeSearchForYzbLiveUserData(ZUVResult& result) { recordPage<ZUVLiveFollowsInfo>(result); }

void registerSearchResultTransforms() {
    ZUVResultTransforms::registerTransform("changeHomeSearchUidData", changeHomeSearchUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForVideoUidData", changeHomeSearchForVideoUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForUserUidData", changeHomeSearchForUserUidData);
    ZUVResultTransforms::registerTransform("changeHomeSearchForYzbLiveUserData", changeHomeSearchForYzbLiveUserData);
}

}  // namespace ZUVResult_Search
