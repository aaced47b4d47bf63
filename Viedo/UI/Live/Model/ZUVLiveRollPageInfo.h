#pragma once
// One item of the live page's carousel: a topic, a video, a web page or a
// live room, by `type`.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"
#include "UI/Home/Model/ZUVRollModel.h"  // ZUVRollType

class ZUVLiveRollPageInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVLiveRollPageInfo> create() { return createObject<ZUVLiveRollPageInfo>(); }

    // The mapper alone; null for anything but an object.
    static std::shared_ptr<ZUVLiveRollPageInfo> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;

    uint64_t type = 0;  // ZUVRollType: 1 topic, 2 video, 3 web page, 4 live room
    std::string imgUrl;
    int64_t tid = 0;  // topic
    std::string name;
    bool bangFlag = false;
    int64_t vid = 0;  // video
    std::string mp4Url;
    int64_t adid = 0;  // web page, for the analytics
    std::string adurl;
    std::string memberid;  // live room: the anchor's partner id
};
