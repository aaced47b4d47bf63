#pragma once
// One item of the home carousel, of a promoted section footer, or of the
// live page's carousel: a topic, a video, an ad web page or a live room.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVAdInfo;

enum ZUVRollType : uint64_t {
    ZUVRollTypeTopic = 1,
    ZUVRollTypeVideo = 2,
    ZUVRollTypeAdWebPage = 3,
    ZUVRollTypeLiveRoom = 4,
};

class ZUVRollModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRollModel> create() { return createObject<ZUVRollModel>(); }

    // The mapper, then: an item of any other type is refused (null); an ad
    // item carries the ad built from the same object.
    static std::shared_ptr<ZUVRollModel> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    uint64_t type = 0;  // ZUVRollType
    std::string imgUrl;
    int64_t tid = 0;   // topic
    std::string name;  // topic
    bool bangFlag = false;
    int64_t vid = 0;     // video
    std::string mp4Url;  // video; refreshed in place
    int64_t adid = 0;    // ad
    std::string adurl;   // ad: the page it opens
    std::string desc;    // caption over the picture; may be empty
    double width = 0;    // video
    double height = 0;
    // A footer's 1-based category section; 0 or less places it nowhere.
    int64_t y = 0;
    std::shared_ptr<ZUVAdInfo> adInfo;  // ad items only
    std::string memberid;               // live room: the anchor's partner id
};
