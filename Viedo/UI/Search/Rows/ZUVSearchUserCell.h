#pragma once
// The row of one person found by a search: avatar with the VIP badge, the
// nickname, the number of videos, and the follow ("关注") and followed
// ("已关注", "已互粉") buttons. The row runs the follow exchange itself: the
// busy guard, the question before an unfollow, the relation changed at the
// tap, the request and the roll-back after a failure. Its owner attaches the
// row's index path and its own action to both buttons, checks sign-in, and
// hands the tap over with a block that redraws the row after a failure.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <memory>
#include <string>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVPersonInfo;

class ZUVSearchUserCell : public ZUVBaseCell, public ZUVAlertDelegate {
public:
    static constexpr double kRowHeight = 65;
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";
    static constexpr const char* kMutualTitle = "已互粉";
    static constexpr const char* kBusyFollowing = "正在关注,请稍候";
    static constexpr const char* kBusyUnfollowing = "正在取消关注,请稍候";
    static constexpr const char* kUnfollowTitle = "提示";
    static constexpr const char* kUnfollowQuestion = "确定不再关注此人？";
    static constexpr const char* kFollowFailed = "关注失败";
    static constexpr const char* kUnfollowFailed = "取消关注失败";

    static double heightForCell() { return kRowHeight; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows a person record; anything else leaves the row as it was.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVPersonInfo>& item() const { return item_; }

    // The buttons for the person's relation (none on one's own row).
    void changeStatusFollowStatus();
    // A tap on either button, handed over by the owner; `block` redraws the
    // row after a failed request.
    void changeFollowStatus(std::function<void()> block);
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;
    // Changes the relation at once and sends the request.
    void gotoFollowNet();
    // The outcome for the person the request was sent for.
    static void changeFollowStatusSuccess(const std::shared_ptr<ZUVPersonInfo>& person, bool follow);
    void changeFollowStatusFailed(const std::shared_ptr<ZUVPersonInfo>& person, bool follow);

    // What an owner does with a tap on either button of a row of `table`:
    // signed out, the sign-in pop-up; signed in, the row at the button's
    // index path takes the tap, redrawn through the table after a failure.
    static void followTappedInTable(const std::shared_ptr<UITableView>& table, const NSObjectPtr& sender);

    std::function<void()> blockChangeFollowStatus;
    std::shared_ptr<UIImageView> imageViewIcon;
    std::shared_ptr<UIImageView> imageViewVip;
    std::shared_ptr<UILabel> labelName;
    std::shared_ptr<UILabel> labelCount;
    std::shared_ptr<UIButton> buttonCareAdd;
    std::shared_ptr<UIButton> buttonCareCancle;

    // A relation after a follow (0 → 1, 2 → 3) or an unfollow (1 → 0,
    // 3 → 2); any other stays.
    static int32_t relationAfterChange(int32_t relation, bool follow);
    // The (uid, follow) of a "KeyNotification_FollowUnFollow"; none without
    // user info or for a uid not above 0.
    static std::optional<std::pair<int64_t, bool>> followChangeOf(const NSObjectPtr& notification);

private:
    void buildViews();

    std::shared_ptr<ZUVPersonInfo> item_;
};
