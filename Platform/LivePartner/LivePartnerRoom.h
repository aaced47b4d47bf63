#pragma once
// One room as the partner describes it (the "liveData" the host relays):
// who broadcasts, how many watch, whether it is on air or a replay, and the
// address of its picture, and whether the signed-in user follows the anchor
// ("isfocus", as the partner answers it for that user). Read from outside data: every field is taken as
// text or number whatever its JSON type, texts are cut to a bound, and
// anything missing stays empty.
#include <cstdint>
#include <string>

#include "Json.h"

struct LivePartnerRoom {
    static constexpr int64_t kOnAir = 10;
    static constexpr int64_t kReplay = 11;
    static constexpr std::size_t kLongestText = 200;  // bytes of a name or title
    static constexpr std::size_t kLongestURL = 2048;

    std::string memberid;
    std::string scid;
    std::string nickname;
    std::string avatar;
    std::string title;
    int64_t status = 0;
    int64_t online = 0;
    std::string playurl;
    bool followed = false;

    static LivePartnerRoom fromJson(const Json& liveData);

    bool isReplay() const { return status == kReplay; }
    // The picture can be fetched: an http or https address.
    bool hasPlayableURL() const;
};
