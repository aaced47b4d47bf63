/*
 * Turns a reply's original JSON into model records stored in the result's data, through three
 * functions that ZUVResultTransforms holds by name once registerPlayerResultTransforms has run.
 */
#include "UI/Player/Model/ZUVResult+Player.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecord.h"
#include "Value.h"

namespace {

void changeVideoDetailsData(ZUVResult& result) {
    if (result.dataOriginal().is_object())
        result.data = Value(JsonRecord::recordFromJson<ZUVViedoInfo>(result.dataOriginal()));
}

void changeVideoDetailsMoreData(ZUVResult& result) {
    if (result.dataOriginal().is_array())
        result.data = ZUVReplyList::recordsData<ZUVViedoInfo>(result.dataOriginal(), ZUVReplyList::kMostPerPage);
}

void changeVideoRelsaseCommentData(ZUVResult& result) {
    // Unlike the two above there is no shape check, so data is assigned whatever the reply held.
    result.data = ZUVReplyList::recordsData<ZUVViedoDiscuss>(result.dataOriginal(), ZUVReplyList::kMostPerPage);
}

}  // namespace

namespace ZUVResult_Player {

void registerPlayerResultTransforms() {
    // The strings are lookup keys and must match the API table letter for letter, "Relsase"
    // included; respelling one side alone breaks the match.
    ZUVResultTransforms::registerTransform("changeVideoDetailsData", changeVideoDetailsData);
    ZUVResultTransforms::registerTransform("changeVideoDetailsMoreData", changeVideoDetailsMoreData);
    ZUVResultTransforms::registerTransform("changeVideoRelsaseCommentData", changeVideoRelsaseCommentData);
}

}  // namespace ZUVResult_Player
