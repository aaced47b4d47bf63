#include "UI/Home/Model/ZUVHomePageModel.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"

std::shared_ptr<ZUVHomePageModel> ZUVHomePageModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVHomePageModel>(dictionary);
}

bool ZUVHomePageModel::didFillFromJson(const Json& object) {
    RollList = recordsFromJsonArray<ZUVRollModel>(JsonValue::member(object, "RollList"));
    TopicListWithRanking = recordsFromJsonArray<ZUVHomeTopicModel>(JsonValue::member(object, "TopicListWithRanking"));
    TodayRecommend = recordsFromJsonArray<ZUVViedoInfo>(JsonValue::member(object, "TodayRecommend"));
    videoTypesAll = recordsFromJsonArray<ZUVHomeSort>(JsonValue::member(object, "videoTypesAll"));
    return true;
}
