#pragma once
// The reply of the home page request: the carousel, the topic strip, the
// videos of today's picks and every category of the home bar. Each list is
// built from the key of its own name; a missing key, a value that is no
// array and elements that build no record give an empty list or leave the
// element out.
#include <memory>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVHomeSort;
class ZUVHomeTopicModel;
class ZUVRollModel;
class ZUVViedoInfo;

class ZUVHomePageModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVHomePageModel> create() { return createObject<ZUVHomePageModel>(); }

    // Null for anything but an object.
    static std::shared_ptr<ZUVHomePageModel> recordFromDictionary(const Json& dictionary);

    bool didFillFromJson(const Json& object) override;

    std::vector<std::shared_ptr<ZUVRollModel>> RollList;
    std::vector<std::shared_ptr<ZUVHomeTopicModel>> TopicListWithRanking;
    std::vector<std::shared_ptr<ZUVViedoInfo>> TodayRecommend;
    std::vector<std::shared_ptr<ZUVHomeSort>> videoTypesAll;
};
