#pragma once
// One room of the live partner: a cell of the hot-live grid, a live entry
// of the play history, and what the room opener receives.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"

enum ZUVLiveStatus : int32_t {
    ZUVLiveStatusOnAir = 10,
    ZUVLiveStatusReplay = 11,
};

class ZUVLiveInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVLiveInfo> create() { return createObject<ZUVLiveInfo>(); }

    // The mapper, then the cover from "covers" and the entry itself kept as
    // infoRoom. Null for anything but an object.
    static std::shared_ptr<ZUVLiveInfo> recordFromDictionary(const Json& dictionary);

    // The title; the description when the title is null-like; "" when both
    // are.
    std::string descShow() const;

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    uint64_t scid = 0;
    std::string memberid;  // the anchor's partner id
    std::string title;
    std::string address;
    int32_t status = 0;  // ZUVLiveStatus; any other value is not live
    std::string playurl;
    uint64_t online = 0;  // viewers
    std::string nickname;
    std::string avatar;
    bool isfocus = false;
    std::string ytypename;
    uint64_t ytypevt = 0;
    std::string desc;
    Json infoRoom;           // the whole entry the record came from
    std::string imageCover;  // from "covers": "b", else "m", else "s"

    // Cached grid-cell layout and screen state.
    double heightRealForCell = 0;
    double heightRealForDesc = 0;
    double heightRealForImage = 0;
    bool followIng = false;
};
