#pragma once
// The bar along the bottom of the play screen: the comment box on the left
// and, on the right, either the like, share and gift buttons (browsing) or
// the send button (typing). It likes and unlikes the video itself,
// optimistically; every other action belongs to the play screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UIButton.h"
#include "UILabel.h"
#include "UITextView.h"
#include "UIView.h"

class ZUVButtonView;
class ZUVViedoInfo;

class ZUVPlayVideoFootView : public UIView {
public:
    using BlockChangeLikeStatus = std::function<void()>;

    static constexpr const char* kVisitorPlaceHolder = "游客也可以评论哦";
    static constexpr const char* kPlaceHolder = "发布评论";
    static constexpr const char* kLikeTitle = "点赞";
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kLikeBusyText = "正在点赞,请稍候";
    static constexpr const char* kUnlikeBusyText = "正在取消,请稍候";
    static constexpr double kModeAnimationDuration = 0.25;

    static std::shared_ptr<ZUVPlayVideoFootView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The action area's width: 200 scaled to the screen, at most 226.
    static double actionAreaWidth();

    // Anything but a video record is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }
    // Null-like text shows the default for visitors or everyone else.
    void setPlaceHolder(const std::optional<std::string>& placeHolder);
    const std::optional<std::string>& placeHolder() const { return placeHolder_; }
    void setSpecialList(bool specialList);
    bool specialList() const { return specialList_; }
    // Typing shows the send button; browsing the action area.
    void configViewShowButtonSend(bool typing, bool animated);
    // `block` refills the bar from the record after a failed request.
    void changeLikeStatus(BlockChangeLikeStatus block);

    const std::shared_ptr<UIView>& baseViewInput();
    const std::shared_ptr<UITextView>& textViewInput();
    const std::shared_ptr<UIButton>& buttonSend();
    const std::shared_ptr<UIButton>& buttonTipIcon();
    const std::shared_ptr<UILabel>& labelPlaceHolder() const { return labelPlaceHolder_; }
    const std::shared_ptr<ZUVButtonView>& buttonNumberLove() const { return buttonNumberLove_; }
    const std::shared_ptr<ZUVButtonView>& buttonShare() const { return buttonShare_; }
    const std::shared_ptr<UIButton>& giftButton() const { return giftButton_; }
    const std::shared_ptr<UIView>& baseViewButtons() const { return baseViewButtons_; }

private:
    void buildViews();
    void fillLikeButton();
    void applyMode(bool typing);

    std::shared_ptr<ZUVViedoInfo> item_;
    std::optional<std::string> placeHolder_;
    bool specialList_ = false;
    BlockChangeLikeStatus blockChangeLikeStatus_;
    std::shared_ptr<UIView> baseViewInput_;
    std::shared_ptr<UITextView> textViewInput_;
    std::shared_ptr<UIButton> buttonSend_;
    std::shared_ptr<UIButton> buttonTipIcon_;
    std::shared_ptr<UILabel> labelPlaceHolder_;
    std::shared_ptr<UIView> baseViewButtons_;
    std::shared_ptr<ZUVButtonView> buttonNumberLove_;
    std::shared_ptr<ZUVButtonView> buttonShare_;
    std::shared_ptr<UIButton> giftButton_;
};
