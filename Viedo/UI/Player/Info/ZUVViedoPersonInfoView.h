#pragma once
// The one-line strip above a video: avatar with its VIP mark, nick name and
// VIP level badge, publish time and play count, the favour toggle, and at
// the right end a follow button, the followed label or the private icon.
// It only displays: hosts fill it and attach their own actions.
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVCollectionVideoView;

class ZUVViedoPersonInfoView : public UIView {
public:
    static constexpr const char* kFollowTitle = "关注";
    static constexpr const char* kFollowedTitle = "已关注";

    static std::shared_ptr<ZUVViedoPersonInfoView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    void showButtonFollow(bool follow, bool followed) { showButtonFollow(follow, followed, false); }
    // The private icon shows only when neither follow item does. Every call
    // replaces the right-end constraints, so reused cells switch freely.
    void showButtonFollow(bool follow, bool followed, bool privateVideo);

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<UIImageView>& imageViewUserVIP() const { return imageViewUserVIP_; }
    const std::shared_ptr<UILabel>& labelTime() const { return labelTime_; }
    const std::shared_ptr<UILabel>& labelNumberPlay() const { return labelNumberPlay_; }
    const std::shared_ptr<ZUVCollectionVideoView>& viewCollection() const { return viewCollection_; }
    // Made and added on first use.
    const std::shared_ptr<UIButton>& buttonFollow();
    const std::shared_ptr<UIButton>& buttonCareCancle();
    const std::shared_ptr<UIImageView>& imageViewPrivate();
    // Whether the private icon is on show (without making it).
    bool privateMarkShown() const { return imageViewPrivate_ && !imageViewPrivate_->isHidden(); }

private:
    void buildViews();
    // The toggle 50 x 25 on the avatar's line, its right edge at `right`.
    void placeCollection(const ViewAttribute& right, double offset);

    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UIImageView> imageViewUserVIP_;
    std::shared_ptr<UILabel> labelTime_;
    std::shared_ptr<UILabel> labelNumberPlay_;
    std::shared_ptr<ZUVCollectionVideoView> viewCollection_;
    std::shared_ptr<UIButton> buttonFollow_;
    std::shared_ptr<UIButton> buttonCareCancle_;
    std::shared_ptr<UIImageView> imageViewPrivate_;
};
