#pragma once
// A topic: the home page's topic strip, the carousel's topic items and the
// topic page's header with its first videos. Openers that know only the id
// make a plain record with `tid` (and `name`); the topic page loads the rest.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVViedoInfo;

class ZUVHomeTopicModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVHomeTopicModel> create() { return createObject<ZUVHomeTopicModel>(); }

    // The mapper, then the topic's videos; null for anything but an object.
    static std::shared_ptr<ZUVHomeTopicModel> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t tid = 0;
    std::string imgUrl;  // picture in the topic strip
    std::string name;
    bool bangFlag = false;    // a rank-list entry; the recommend page leaves a leading one out
    bool imgHasText = false;  // the picture carries its own caption
    std::string bigImgUrl;    // header picture of the topic page
    std::string des;          // description on the topic page
    std::vector<std::shared_ptr<ZUVViedoInfo>> vinfoList;  // the first videos
};
