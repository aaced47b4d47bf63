/*
 * Turns the home page reply into typed lists. recordFromDictionary starts the mapping, and
 * didFillFromJson builds each list from its own key, so one bad list does not affect the others.
 */
#include "UI/Home/Model/ZUVHomePageModel.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

std::shared_ptr<ZUVHomePageModel> ZUVHomePageModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVHomePageModel>(dictionary);
}

bool ZUVHomePageModel::didFillFromJson(const Json& object) {
    using ZUVReplyList::kMostInCarousel;
    using ZUVReplyList::kMostPerPage;
    using ZUVReplyList::records;
    // Each list is assigned, not appended to, so filling the same model again replaces its old
    // records.
    RollList = records<ZUVRollModel>(JsonValue::member(object, "RollList"), kMostInCarousel);
    // The topic strip pages with dots, as a carousel does.
    TopicListWithRanking =
        records<ZUVHomeTopicModel>(JsonValue::member(object, "TopicListWithRanking"), kMostInCarousel);
    TodayRecommend = records<ZUVViedoInfo>(JsonValue::member(object, "TodayRecommend"), kMostPerPage);
    videoTypesAll = records<ZUVHomeSort>(JsonValue::member(object, "videoTypesAll"), kMostPerPage);
    // A reply without any of the lists is still accepted.
    return true;
}
