#pragma once
// Following an anchor from inside the partner's room screen, for whichever
// host the kit asks: the tap asks for the state the room does not show, one
// request runs at a time per anchor (a second tap says "关注中..." or
// "取消关注中..." and sends nothing), and the room's button is settled with
// the answer.
#include <functional>
#include <map>
#include <memory>
#include <string>

class LivePartnerRoomController;
struct LivePartnerRoom;
class ZUVLiveInfo;

namespace ZUVLiveRoomFollow {

// The anchor of a room screen as a record, for a room no list holds.
std::shared_ptr<ZUVLiveInfo> recordOfRoom(const LivePartnerRoom& room);

// The record kept for `screen`'s anchor in `kept` (made on first use), so
// its in-flight guard outlives the screen; null without a screen or when
// the screen shows another anchor.
std::shared_ptr<ZUVLiveInfo> keptRecord(std::map<std::string, std::shared_ptr<ZUVLiveInfo>>& kept,
                                        const LivePartnerRoomController* screen, const std::string& memberID);

// The toast of an answer: "已关注" / "已取消关注", or "关注失败" / "取消关注失败".
void showAnswer(bool taken, bool toFollow);

// Hears the answer on the main queue: whether the server took it, and
// whether it was a follow. The record's flags are already back in order.
using Answered = std::function<void(bool taken, bool toFollow)>;

// Sends the follow or unfollow `screen` asks for (the record's own flag
// when there is no screen) and settles the screen when the answer comes.
// Nothing is sent while a request for the record runs or for an id that is
// no positive number; the screen then keeps showing what it showed.
void toggle(const std::shared_ptr<ZUVLiveInfo>& record, const std::shared_ptr<LivePartnerRoomController>& screen,
            Answered answered);

}  // namespace ZUVLiveRoomFollow
