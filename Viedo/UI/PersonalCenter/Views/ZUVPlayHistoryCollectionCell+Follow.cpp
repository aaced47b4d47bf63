// The live anchor's follow control: the new state shows at once and falls
// back when the server refuses.
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/PersonalCenter/Views/ZUVPlayHistoryCollectionCell.h"

namespace {

// The live record's text, or the entry's own where that is null-like.
std::string liveText(const std::string& live, const std::optional<std::string>& own) {
    // When the entry's own value is missing too, the result is an empty string, so the request is
    // handed plain text either way.
    return NSNull_m::isNull(live) ? NSNull_m::replaceNull(own, "") : live;
}

}  // namespace

void ZUVPlayHistoryCollectionCell::changeFollowStatus(std::function<void()> completion) {
    blockChangeFollowStatus = std::move(completion);
    // A copy of the pointer, also held by the callback below: the cell may show another entry
    // before the server answers, and the answer must land on the entry that was tapped.
    auto entry = infoHistory_;
    if (!entry || entry->type != ZUVLiveHistoryTypeLive) return;
    // The running flag and the follow state live on this record, so a live entry without one gets
    // it before either is read.
    if (!entry->infoLive) entry->infoLive = ZUVLiveInfo::create();
    auto live = entry->infoLive;
    if (live->followIng) {
        // While a request runs, isfocus already holds the state being asked for, so it picks the
        // matching wording.
        ZUVProgressHUD::showErrorMessageWithStatus(live->isfocus ? kFollowRunning : kUnfollowRunning);
        return;
    }
    // Raised before the send, so a second tap is turned away above; both outcomes in the callback
    // lower it again.
    live->followIng = true;
    live->isfocus = !live->isfocus;
    const bool toFollow = live->isfocus;
    setLiveFollow(toFollow);

    ZUVLiveFollowRequest::Anchor anchor{entry->vid, liveText(live->nickname, entry->nickname()),
                                        liveText(live->avatar, entry->avatar()), liveText(live->desc, entry->desc())};
    // Weak, so a pending request does not keep the cell alive.
    std::weak_ptr<ZUVPlayHistoryCollectionCell> weak =
        std::static_pointer_cast<ZUVPlayHistoryCollectionCell>(shared_from_this());
    ZUVLiveFollowRequest::send(anchor, toFollow, [weak, entry, toFollow](bool taken) {
        if (auto cell = weak.lock()) {
            if (taken) cell->changeFollowStatusSuccess(entry, toFollow);
            else cell->changeFollowStatusFailed(entry, toFollow);
            return;
        }
        // The cell went with its page: the record still ends its request.
        if (entry->infoLive) entry->infoLive->followIng = false;
        if (!taken && entry->infoLive) entry->infoLive->isfocus = !toFollow;
    });
}

void ZUVPlayHistoryCollectionCell::changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveHistory>& entry,
                                                            bool toFollow) {
    if (entry->infoLive) entry->infoLive->followIng = false;
    ZUVProgressHUD::showSuccessMessageWithStatus(toFollow ? kFollowDone : kUnfollowDone);
}

void ZUVPlayHistoryCollectionCell::changeFollowStatusFailed(const std::shared_ptr<ZUVLiveHistory>& entry,
                                                           bool toFollow) {
    if (entry->infoLive) {
        entry->infoLive->followIng = false;
        // The negation is the state before the tap: a follow turned false into true, so its
        // failure writes false back.
        entry->infoLive->isfocus = !toFollow;
    }
    // Called after the record is restored, so a host that redraws from it sees the old state.
    if (blockChangeFollowStatus) blockChangeFollowStatus();
    ZUVProgressHUD::showErrorMessageWithStatus(toFollow ? kFollowFailed : kUnfollowFailed);
}
