#pragma once
// The strip of actions under a video in a feed row: comment count, like
// count with its pop, share count and, at the right end, the gift button.
// It places its controls in one of two layouts and adds no action of its
// own: owners fill the counts and the like state (with the helpers below)
// and attach their targets to the controls.
#include <cstdint>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIView.h"

class ZUVButtonView;

class ZUVViedoActionView : public UIView {
public:
    static constexpr const char* kCommentTitle = "评论";
    static constexpr const char* kLikeTitle = "点赞";
    static constexpr const char* kShareTitle = "分享";
    static constexpr uint32_t kLikedColor = 0xE6453C;
    static constexpr uint32_t kCountColor = 0x333333;
    static constexpr uint32_t kWhiteColor = 0xFFFFFF;
    // The row layout's button width and the gaps before the first and
    // between buttons; the list layout's bar height.
    static constexpr double kRowButtonWidth = 70;
    static constexpr double kRowFirstGap = 10;
    static constexpr double kRowGap = 20;
    static constexpr double kListHeight = 40;

    static std::shared_ptr<ZUVViedoActionView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // YES: the three buttons in equal thirds, centred contents, no gift
    // button. NO: 70-point buttons from the left and the gift at the right.
    void setSpecialList(bool specialList);
    bool specialList() const { return specialList_; }
    void updateViewsConstraint();

    // Made and placed on its first read (init reads it once).
    const std::shared_ptr<UIButton>& rewardButton();

    const std::shared_ptr<ZUVButtonView>& buttonNumberDiscuss() const { return buttonNumberDiscuss_; }
    const std::shared_ptr<ZUVButtonView>& buttonNumberLove() const { return buttonNumberLove_; }
    const std::shared_ptr<ZUVButtonView>& buttonShare() const { return buttonShare_; }

    // --- Filling, the same for every owner.

    // The count's text, or the fixed word when the count is below 1.
    static std::string discussText(int64_t count);
    static std::string countText(int64_t count, const char* none);
    // The three labels from the counts, each placed again for its width.
    void fillCounts(int64_t commentCount, int64_t likeCount, int64_t shareCount);
    // The like icon and label colour for the state (white look included).
    void showLikeState(bool liked);
    // The white icons and labels of dark owners; off at creation.
    void setWhiteIcons(bool white);
    bool whiteIcons() const { return whiteIcons_; }

private:
    std::shared_ptr<ZUVButtonView> makeButton(const char* icon, const char* title);

    bool specialList_ = false;
    bool whiteIcons_ = false;
    bool liked_ = false;
    std::shared_ptr<ZUVButtonView> buttonNumberDiscuss_;
    std::shared_ptr<ZUVButtonView> buttonNumberLove_;
    std::shared_ptr<ZUVButtonView> buttonShare_;
    std::shared_ptr<UIButton> rewardButton_;
};
