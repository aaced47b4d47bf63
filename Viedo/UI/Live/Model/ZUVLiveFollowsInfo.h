#pragma once
// One anchor of the live partner as the followed-anchors lists and search
// show it. Besides the plain fill, its "liveData" (JSON text, or an object
// some replies send in its place) gives the on-air state and stands in for
// a missing avatar or nickname.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"

class ZUVLiveFollowsInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVLiveFollowsInfo> create() { return createObject<ZUVLiveFollowsInfo>(); }

    // The mapper, then the live state from "liveData". Null for anything but
    // an object.
    static std::shared_ptr<ZUVLiveFollowsInfo> recordFromDictionary(const Json& dictionary);

    // "liveData" text longer than this is not read: no anchor's state comes
    // near it, and the record must not spend a reply's whole budget on it.
    static constexpr std::size_t kMaximumLiveDataBytes = 64 * 1024;

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    std::string memberid;  // the anchor's partner id
    std::string avatar;
    std::string nickname;
    std::string desc;
    std::string liveData;  // the live state as JSON text
    bool isfocus = false;  // followed by the signed-in user
    double time = 0;
    int32_t statusLive = 0;  // ZUVLiveStatus: 10 on air, 11 replay, else not live

    // A follow or unfollow request for this anchor is under way.
    bool followIng = false;
};
