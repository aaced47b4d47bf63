#pragma once
// The live-room lookup that carousel and footer items of type "live room"
// run: "GetYzbMemberInfo" with the anchor's id, then the room, an alert or
// a toast. The reply's "liveData" is an object or a JSON text of one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"

class UINavigationController;
class ZUVResult;

namespace ZUVLiveRoomLookup {

inline constexpr const char* kApiKey = "GetYzbMemberInfo";
inline constexpr const char* kLookupStatus = " 查询房间信息中... ";
inline constexpr const char* kLookupFailed = " 查询房间信息失败 ";
inline constexpr const char* kLookupBroken = " 查询房间信息异常 ";
inline constexpr const char* kRoomAlertTitle = "温馨提示";
inline constexpr const char* kRoomAlertMessage = "查看该主播信息异常,稍后重试";
inline constexpr const char* kRoomAlertButton = "确定";
// Live statuses that lead into the room: on air and replay.
inline constexpr int64_t kLiveOnAir = 10;
inline constexpr int64_t kLiveReplay = 11;

// An anchor id as the request's number: decimal digits with an optional
// sign that fit 64 bits; none for anything else.
std::optional<int64_t> memberIdNumber(const std::string& memberid);

// The room of a lookup reply: "liveData" of the reply's data object, taken
// as it is or parsed from text; none when missing or not an object.
std::optional<Json> liveDataOf(const ZUVResult& result);

using NavigationSource = std::function<std::shared_ptr<UINavigationController>()>;
// Hears a readable room after it was entered or refused: the room and its
// status (lists mark their anchor's row by it).
using RoomAnswered = std::function<void(const Json& room, int64_t status)>;

// Shows the loading indicator and looks the anchor up, with the login token
// when there is one (the room then tells whether the user follows its
// anchor, as "isfocus"). A failed exchange
// or reply shows kLookupFailed, a reply without a room kLookupBroken; a
// room on air or in replay is entered on the navigation controller the
// source gives at that moment (with `route` as its analytics content), any
// other status shows the alert. A memberid that is no number shows
// kLookupBroken and sends nothing.
void lookUp(const std::string& memberid, NavigationSource navigation, const std::string& route,
            RoomAnswered answered = {});

// Whether a room's "memberid" (text or number) names the anchor `memberid`;
// a missing or null-like value on either side reads as "".
bool sameMember(const Json& room, const std::string& memberid);

}  // namespace ZUVLiveRoomLookup
