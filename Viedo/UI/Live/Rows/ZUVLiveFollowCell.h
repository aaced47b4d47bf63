#pragma once
// The row of one live anchor (followed anchors, search): avatar with a ring
// that pulses while the anchor is on air, nickname, description, the mark
// "直播中" (on air) or "回放" (replay), and the follow ("关注") and followed
// ("已关注") buttons. The owner adds the buttons' action and hands a tap to
// the row, which runs the follow exchange with the partner's relay itself:
// the relation flips at the tap and a failure puts it back.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVLiveFollowsInfo;

class ZUVLiveFollowCell : public ZUVBaseCell {
public:
    static constexpr double kRowHeight = 65;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kOnAirText = "直播中";
    static constexpr const char* kReplayText = "回放";
    static constexpr const char* kBusyText = "正在处理,请稍候";
    static constexpr const char* kFollowDone = ZUVLiveFollowRequest::kFollowDone;
    static constexpr const char* kUnfollowDone = ZUVLiveFollowRequest::kUnfollowDone;
    static constexpr const char* kFollowFailed = ZUVLiveFollowRequest::kFollowFailed;
    static constexpr const char* kUnfollowFailed = ZUVLiveFollowRequest::kUnfollowFailed;

    static double heightForCell() { return kRowHeight; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows an anchor record; other objects are ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVLiveFollowsInfo>& info() const { return info_; }
    // Keeps the on-air ring still.
    void setNoAnimatePulse(bool still);
    // The follow button when not followed, else the followed one.
    void resetStatusShowForFollow();
    // A tap on either button; `block` redraws the row after a failure.
    void changeFollowStatus(std::function<void()> block);

    // What an owner does with a tap on either button of a row of `table`:
    // signed out, the sign-in pop-up; signed in, the row at the button's
    // index path takes the tap, redrawn through the table after a failure.
    static void followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender);

    std::shared_ptr<UIImageView> imageViewIcon;
    std::shared_ptr<UIView> viewPulse;
    std::shared_ptr<UILabel> labelName;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UILabel> labelLiveMark;
    std::shared_ptr<UIButton> buttonCareAdd;
    std::shared_ptr<UIButton> buttonCareCancle;
    bool noAnimatePulse = false;

private:
    void buildViews();
    void showLiveState();

    std::shared_ptr<ZUVLiveFollowsInfo> info_;
    std::function<void()> blockChangeFollowStatus_;
};
