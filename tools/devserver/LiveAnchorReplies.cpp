#include "LiveAnchorReplies.h"

#include "DevServerReplies.h"
#include "LiveAnchors.h"
#include "ReplyParameters.h"

namespace LiveAnchorReplies {

namespace {

Json refused(int64_t errcode, const char* message) { return {{"errcode", errcode}, {"errmsg", message}}; }

Json setFollow(const ReplyContext& context, bool on) {
    if (context.viewer == 0) return refused(kNotSignedIn, "请先登录");
    const LiveAnchor* anchor = LiveAnchors::find(ReplyParameters::integer(context.parameters, "memberid"));
    if (!anchor) return refused(kUnknownAnchor, "主播不存在");
    context.catalogue.setAnchorFollow(context.viewer, anchor->memberid, on);
    return DevServerReplies::success(Json::object());
}

}  // namespace

Json memberInfo(const ReplyContext& context) {
    const LiveAnchor* anchor = LiveAnchors::find(ReplyParameters::integer(context.parameters, "memberid"));
    if (!anchor) return refused(kUnknownAnchor, "主播不存在");
    if (anchor->roomUnreadable) return DevServerReplies::success({{"liveData", R"(["relay restarting"])"}});
    // The partner relays its room as JSON text, with whether the asking
    // account follows the anchor (a visitor follows nobody).
    Json room = LiveAnchors::room(*anchor, context.links);
    room["isfocus"] = context.catalogue.followsAnchor(context.viewer, anchor->memberid) ? 1 : 0;
    return DevServerReplies::success({{"liveData", room.dump()}});
}

Json batchData(const ReplyContext& context) {
    Json list = Json::array();
    for (int64_t memberid : ReplyParameters::ids(context.parameters, "memberids")) {
        const LiveAnchor* anchor = LiveAnchors::find(memberid);
        if (!anchor) continue;
        list.push_back({{"memberid", anchor->memberid},
                        {"isfocus", context.catalogue.followsAnchor(context.viewer, anchor->memberid) ? 1 : 0},
                        {"status", anchor->status}});
    }
    return DevServerReplies::success(std::move(list));
}

Json follow(const ReplyContext& context) { return setFollow(context, true); }

Json unfollow(const ReplyContext& context) { return setFollow(context, false); }

Json rollItem(const ReplyContext& context) {
    const LiveAnchor& anchor = LiveAnchors::featured();
    return {{"type", 4},
            {"memberid", std::to_string(anchor.memberid)},
            {"imgUrl", context.links.cover(anchor.coverVid)},
            {"desc", anchor.title},
            {"bangFlag", 0},
            {"y", 0}};
}

void registerReplies(ReplyTable& table) {
    table.add("GetYzbMemberInfo", memberInfo);
    table.add("GetBatchDataOfYzb", batchData);
    table.add("YzbFollowUser", follow);
    table.add("YzbUnFollowUser", unfollow);
}

}  // namespace LiveAnchorReplies
