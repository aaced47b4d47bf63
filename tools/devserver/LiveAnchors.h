#pragma once
// The anchors of the outside live partner that the local server knows: the
// one list every live reply answers from (the play history's follow states
// and room lookups now; search, rooms and streams extend it). One is on
// air, one in replay, one more on air, and one whose room the partner
// cannot show (status 12). Their pictures are catalogue people's avatars
// and catalogue covers, so every address answers. Search finds four more
// by "猫": on air, in replay, one whose room lookups come back unreadable and
// one not live. After them come the live grid's further rooms (42, two on
// air for every replay), so the live page has three pages to load.
#include <cstdint>
#include <string>
#include <vector>

#include "Json.h"

class MediaLinks;

struct LiveAnchor {
    int64_t memberid = 0;
    const char* nickname = "";
    const char* title = "";
    int64_t status = 0;  // 10 on air, 11 replay, anything else unavailable
    int64_t online = 0;  // viewers
    int64_t pictureUid = 0;  // the catalogue person whose avatar it shows
    int64_t coverVid = 0;    // the catalogue video whose cover it shows
    // The relay answers a lookup of its room with "liveData" that is no
    // room (a JSON list), as it does while it restarts.
    bool roomUnreadable = false;
};

namespace LiveAnchors {

inline constexpr int64_t kOnAir = 10;
inline constexpr int64_t kReplay = 11;

const std::vector<LiveAnchor>& all();
// Null for an id no anchor has.
const LiveAnchor* find(int64_t memberid);
// The anchor the home carousel shows.
const LiveAnchor& featured();

// The partner's id of an anchor's broadcast.
std::string scid(const LiveAnchor& anchor);
// The address of a room's picture; empty for a room that cannot be shown.
std::string playurl(const LiveAnchor& anchor, const MediaLinks& links);

// The partner's room record: memberid, scid, playurl, nickname, avatar,
// title, desc, status, online and the covers by size.
Json room(const LiveAnchor& anchor, const MediaLinks& links);

}  // namespace LiveAnchors
