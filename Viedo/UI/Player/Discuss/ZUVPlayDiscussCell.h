#pragma once
// One comment of the play screen's list: the commenter's avatar with its VIP
// mark, nickname and level badge, the time, the like control with its count,
// the comment it answers (quoted in a grey box, the answered nickname a
// link) and the text. The row sends the comment's like, unlike and delete
// itself and shows the copy / reply / delete menu; it reports a reply and a
// finished delete to the screen through one block.
//
// Like state lives on the comment (likeFlag, likeCount, likeIng): a reply
// that comes back after the row was reused changes the comment, and the
// screen redraws whichever row shows it (resetStatusShowForLike).
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "LinkLabel.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class UINavigationController;
class ZUVViedoDiscuss;

class ZUVPlayDiscussCell : public ZUVBaseCell, public LinkLabelDelegate {
public:
    // A failed like or unlike was taken back on the comment.
    using BlockChangeLikeStatus = std::function<void()>;
    // The comment and true for "reply", false for "deleted".
    using BlockCompletionSuccess = std::function<void(const std::shared_ptr<ZUVViedoDiscuss>& discuss, bool reply)>;

    static constexpr const char* kLikeTitle = "赞";
    static constexpr const char* kLikeBusyText = "点赞中...";
    static constexpr const char* kUnlikeBusyText = "取消点赞中...";
    static constexpr const char* kDeletedParentText = "该评论已删除";
    static constexpr const char* kDeletingText = "正在删除";
    static constexpr const char* kDeleteFailedText = "删除失败";
    static constexpr const char* kMenuCopyTitle = "复制";
    static constexpr const char* kMenuReplyTitle = "回复";
    static constexpr const char* kMenuDeleteTitle = "删除";
    static constexpr const char* kMenuCopyAction = "menuItemCopy";
    static constexpr const char* kMenuReplyAction = "menuItemDiscussAgain";
    static constexpr const char* kMenuDeleteAction = "menuItemDelete";
    static constexpr double kHighlightDuration = 0.15;
    static constexpr double kMinimumLikeButtonWidth = 40;
    static constexpr double kDeletedParentHeight = 35;
    static constexpr uint32_t kNormalBackground = 0xFFFFFF;
    static constexpr uint32_t kHighlightBackground = 0xE6E6E6;
    static constexpr uint32_t kParentBackground = 0xF5F5F5;
    static constexpr uint32_t kLikedColor = 0xE6453C;
    static constexpr uint32_t kCountColor = 0x666666;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    // Anything but a comment (null included) is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoDiscuss>& item() const { return item_; }

    // The owner calls it on a tap of buttonClickLike; `block` runs after a
    // failed request was taken back.
    void changeLikeStatus(BlockChangeLikeStatus block);
    // Heart and count colour from the comment's likeFlag.
    void resetStatusShowForLike();
    // Highlight on or off.
    void configViewMenuShowAnimated(bool show, bool animated);
    // A flash (on, then back) and `completion` afterwards; `show` false only
    // hides the cover and never calls `completion`.
    void configViewMenuShowCompletion(bool show, std::function<void()> completion);
    // The copy / reply (/ delete on one's own comment) menu over the text.
    void showMenuItems(BlockCompletionSuccess block);

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override;
    void menuItemCopy();
    void menuItemDiscussAgain();
    void menuItemDelete();
    // A tap on the level badge: the VIP page of the commenter.
    void event_tapImageViewUserVip();
    // The answered nickname: that user's centre.
    void didSelectLink(const std::shared_ptr<LinkLabel>& label, const TextLink& link) override;

    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const UIViewPtr& viewLikeMask() const { return viewLikeMask_; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<UIButton>& buttonClickLike() const { return buttonClickLike_; }
    const std::shared_ptr<UIImageView>& imageViewUserVIP() const { return imageViewUserVIP_; }
    const std::shared_ptr<UILabel>& labelTime() const { return labelTime_; }
    const std::shared_ptr<UILabel>& labelLike() const { return labelLike_; }
    const std::shared_ptr<UIImageView>& imageViewLike() const { return imageViewLike_; }
    const UIViewPtr& viewDiscussParent() const { return viewDiscussParent_; }
    const std::shared_ptr<LinkLabel>& labelDiscussParent() const { return labelDiscussParent_; }
    const std::shared_ptr<UILabel>& labelDiscussContent() const { return labelDiscussContent_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    void buildHeadViews();
    void buildLikeViews();
    void buildTextViews();
    void fillAvatar();
    void configLikeCount();
    void showLikeLook(bool liked, const char* normalImage);
    void configDiscussParent();
    void configDiscussContent();
    void applyHighlightColours(bool highlighted);
    void beginAnimateLikeEvent();
    void likeRequestFinished(const std::shared_ptr<ZUVViedoDiscuss>& discuss, bool toLike, bool succeeded);
    std::shared_ptr<UINavigationController> hostNavigationController() const;

    std::shared_ptr<ZUVViedoDiscuss> item_;
    double likeLabelWidth_ = 0;
    BlockChangeLikeStatus blockChangeLikeStatus_;
    BlockCompletionSuccess blockCompletionSuccess_;

    std::shared_ptr<UIImageView> imageViewVip_;
    UIViewPtr viewLikeMask_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UIButton> buttonClickLike_;
    std::shared_ptr<UIImageView> imageViewUserVIP_;
    std::shared_ptr<UILabel> labelTime_;
    std::shared_ptr<UILabel> labelLike_;
    std::shared_ptr<UIImageView> imageViewLike_;
    UIViewPtr viewDiscussParent_;
    std::shared_ptr<LinkLabel> labelDiscussParent_;
    std::shared_ptr<UILabel> labelDiscussContent_;
};
