/*
 * Builds a room from the partner's loosely typed JSON, with bounds on its texts, and tells whether
 * its address can be played. Bad input gives empty or default fields, not an error.
 */
#include "LivePartnerRoom.h"

#include <algorithm>
#include <string_view>

#include "ASCIICase.h"
#include "JsonValue.h"
#include "UTF8Cut.h"

namespace {

std::string textOf(const Json& object, const char* key, std::size_t limit) {
    return std::string(wholeCharactersWithin(JsonValue::stringValue(JsonValue::member(object, key)), limit));
}

}  // namespace

LivePartnerRoom LivePartnerRoom::fromJson(const Json& liveData) {
    LivePartnerRoom room;
    // Anything but an object gives a room with status 0 and no address, which hasPlayableURL
    // refuses.
    if (!liveData.is_object()) return room;
    room.memberid = textOf(liveData, "memberid", kLongestText);
    room.scid = textOf(liveData, "scid", kLongestText);
    room.nickname = textOf(liveData, "nickname", kLongestText);
    room.avatar = textOf(liveData, "avatar", kLongestURL);
    room.title = textOf(liveData, "title", kLongestText);
    // The description stands in only when the title is missing or empty.
    if (room.title.empty()) room.title = textOf(liveData, "desc", kLongestText);
    room.status = JsonValue::integerValue(JsonValue::member(liveData, "status"));
    room.followed = JsonValue::boolValue(JsonValue::member(liveData, "isfocus"));
    // A negative count becomes 0, so -3 is shown as no viewers.
    room.online = std::max<int64_t>(0, JsonValue::integerValue(JsonValue::member(liveData, "online")));
    // A cut address would be another address: a long one is none.
    const std::string url = JsonValue::stringValue(JsonValue::member(liveData, "playurl"));
    if (url.size() <= kLongestURL) room.playurl = url;
    return room;
}

bool LivePartnerRoom::hasPlayableURL() const {
    auto startsWith = [this](std::string_view prefix) {
        return playurl.size() > prefix.size() && equalsIgnoringASCIICase(std::string_view(playurl).substr(0, prefix.size()), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}
