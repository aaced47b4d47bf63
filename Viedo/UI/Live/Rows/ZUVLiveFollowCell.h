#pragma once
// The row of one live anchor (followed anchors, search): the avatar in a
// ring while the anchor is on air or in replay, a disc pulsing over it on
// air, nickname with the mark "直播中" or "回放", description, and the follow
// ("关注") and followed ("已关注") buttons. The owner adds the buttons'
// action and hands a tap to the row, which runs the follow exchange with
// the partner's relay itself: the relation flips at the tap and a failure
// puts it back.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Views/UIPulseView.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVLiveFollowsInfo;

class ZUVLiveFollowCell : public ZUVBaseCell {
public:
    static constexpr double kRowHeight = 65;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kOnAirRing = "icon_live_corner";
    static constexpr const char* kReplayRing = "icon_liveback_corner";
    static constexpr const char* kOnAirIcon = "icon_onlive";
    static constexpr const char* kReplayIcon = "icon_onliveBack";
    static constexpr const char* kFollowRunning = ZUVLiveFollowRequest::kFollowRunning;
    static constexpr const char* kUnfollowRunning = ZUVLiveFollowRequest::kUnfollowRunning;
    static constexpr const char* kFollowDone = ZUVLiveFollowRequest::kFollowDone;
    static constexpr const char* kUnfollowDone = ZUVLiveFollowRequest::kUnfollowDone;
    static constexpr const char* kFollowFailed = ZUVLiveFollowRequest::kFollowFailed;
    static constexpr const char* kUnfollowFailed = ZUVLiveFollowRequest::kUnfollowFailed;

    static double heightForCell() { return kRowHeight; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows an anchor record; other objects are ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVLiveFollowsInfo>& info() const { return info_; }
    // YES keeps the pulse hidden in every state (search); set before setInfo.
    void setNoAnimatePulse(bool still);
    // The follow button when not followed, else the followed one.
    void resetStatusShowForFollow();
    // A tap on either button; `block` redraws the row after a failure.
    void changeFollowStatus(std::function<void()> block);
    // The two endings of a follow request for `anchor`.
    void changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, bool toFollow);
    void changeFollowStatusFailed(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, bool toFollow);

    // What an owner does with a tap on either button of a row of `table`:
    // signed out, the sign-in pop-up; signed in, the row at the button's
    // index path takes the tap, redrawn through the table after a failure.
    // Answers whether the row took it.
    static bool followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender);

    std::shared_ptr<UIImageView> imageViewUser;
    std::shared_ptr<UIImageView> imageViewCorner;
    std::shared_ptr<UIImageView> imageViewLiveIcon;
    std::shared_ptr<UIPulseView> viewPulse;
    std::shared_ptr<UILabel> labelName;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIButton> buttonCareAdd;
    std::shared_ptr<UIButton> buttonCareCancle;
    bool noAnimatePulse = false;

private:
    void buildViews();
    void showLiveState();
    // Ends the request on the record: busy off, a failure undone, the toast.
    static void settleFollow(ZUVLiveFollowsInfo& anchor, bool toFollow, bool taken);

    std::shared_ptr<ZUVLiveFollowsInfo> info_;
    std::function<void()> blockChangeFollowStatus_;
};
