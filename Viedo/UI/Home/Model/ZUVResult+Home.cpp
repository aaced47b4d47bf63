/*
 * Registers, by name, the functions that turn the raw JSON of home replies into records. Three
 * templates cover the accepted shapes: a bare array, an array under a member of an object, and a
 * single object. Each reads dataOriginal and writes its records to data, where the pages' models
 * pick them up. registerHomeResultTransforms must run before these names can be looked up.
 */
#include "UI/Home/Model/ZUVResult+Home.h"

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonValue.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

namespace {

// What a transform does with data of another shape.
enum class OtherShape { SetsNull, LeavesData };

// SetsNull makes sure a reader finds no list or record, so a check such as isList fails.
// LeavesData keeps whatever data held before the transform.
void otherShape(ZUVResult& result, OtherShape rule) {
    if (rule == OtherShape::SetsNull) result.data = Value();
}

// data is an array of Record, of which a page's worth is taken.
template <class Record>
ZUVResultTransforms::Transform listFromData(OtherShape rule) {
    // The rule is captured by value because the transform runs after this function has returned.
    return [rule](ZUVResult& result) {
        if (result.dataOriginal().is_array())
            result.data = Value(ZUVReplyList::recordValues<Record>(result.dataOriginal(), ZUVReplyList::kMostPerPage));
        else
            otherShape(result, rule);
    };
}

// data is an object whose `key` is an array of Record, of which a page's
// worth is taken.
template <class Record>
ZUVResultTransforms::Transform listFromMember(std::string key, OtherShape rule) {
    // The key is moved into the transform, which then owns its text for as long as it is
    // registered.
    return [key = std::move(key), rule](ZUVResult& result) {
        const Json& array = JsonValue::member(result.dataOriginal(), key);
        // Both tests must hold: the reply is an object and the member is an array. A bare array
        // therefore falls under the rule for other shapes.
        if (result.dataOriginal().is_object() && array.is_array())
            result.data = Value(ZUVReplyList::recordValues<Record>(array, ZUVReplyList::kMostPerPage));
        else
            otherShape(result, rule);
    };
}

// data is one object of Record.
template <class Record>
ZUVResultTransforms::Transform recordFromData(OtherShape rule) {
    return [rule](ZUVResult& result) {
        if (result.dataOriginal().is_object())
            result.data = Value(JsonRecord::recordFromJson<Record>(result.dataOriginal()));
        else
            otherShape(result, rule);
    };
}

}  // namespace

namespace ZUVResult_Home {

void registerHomeResultTransforms() {
    using T = ZUVResultTransforms;
    // The names are plain strings, so the compiler cannot notice when one no longer matches the
    // name that a request asks for.
    T::registerTransform("changeHomePageData", recordFromData<ZUVHomePageModel>(OtherShape::SetsNull));
    T::registerTransform("changeHomeSortListUidData", listFromData<ZUVHomeSort>(OtherShape::SetsNull));
    T::registerTransform("changeHomePageMoreVideoTypeList", listFromData<ZUVHomeSort>(OtherShape::SetsNull));
    T::registerTransform("changeDataHomePageForAdinfoRollListInTypes",
                         listFromMember<ZUVRollModel>("infoList", OtherShape::LeavesData));
    T::registerTransform("changeRollVideoUrlBatchData", listFromData<ZUVViedoInfo>(OtherShape::LeavesData));
    // Only the videos are taken out of the object; its other members do not reach data.
    T::registerTransform("changeData_MoreVideosForType",
                         listFromMember<ZUVViedoInfo>("vinfoList", OtherShape::LeavesData));
    T::registerTransform("changeHomeTodayRecommendData", listFromData<ZUVViedoInfo>(OtherShape::SetsNull));
    T::registerTransform("changeHomeTopicInfoWithFirstPage",
                         recordFromData<ZUVHomeTopicModel>(OtherShape::LeavesData));
    T::registerTransform("changePageTopicVideoListData", listFromData<ZUVViedoInfo>(OtherShape::SetsNull));
    T::registerTransform("changeSomeVideoSortPageVideoListData", listFromData<ZUVViedoInfo>(OtherShape::SetsNull));
}

}  // namespace ZUVResult_Home
