#include "UI/Player/Model/ZUVResult+Player.h"

#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "Value.h"

namespace {

template <class Record>
Value recordList(const Json& array) {
    Value::List list;
    for (auto& record : JsonRecord::recordsFromJsonArray<Record>(array)) list.emplace_back(std::move(record));
    return Value(std::move(list));
}

void changeVideoDetailsData(ZUVResult& result) {
    if (result.dataOriginal().is_object())
        result.data = Value(JsonRecord::recordFromJson<ZUVViedoInfo>(result.dataOriginal()));
}

void changeVideoDetailsMoreData(ZUVResult& result) {
    if (result.dataOriginal().is_array()) result.data = recordList<ZUVViedoInfo>(result.dataOriginal());
}

void changeVideoRelsaseCommentData(ZUVResult& result) {
    result.data = result.dataOriginal().is_array() ? recordList<ZUVViedoDiscuss>(result.dataOriginal()) : Value();
}

}  // namespace

namespace ZUVResult_Player {

void registerPlayerResultTransforms() {
    ZUVResultTransforms::registerTransform("changeVideoDetailsData", changeVideoDetailsData);
    ZUVResultTransforms::registerTransform("changeVideoDetailsMoreData", changeVideoDetailsMoreData);
    ZUVResultTransforms::registerTransform("changeVideoRelsaseCommentData", changeVideoRelsaseCommentData);
}

}  // namespace ZUVResult_Player
