/*
 * Builds a strip of three icon-and-label buttons plus a gift button, and keeps their layout, texts
 * and colours in step with three flags. Creation makes the three buttons first, since the layout
 * and colour code uses them without a null check. `specialList_` selects one of two constraint
 * sets, while `liked_` and `whiteIcons_` together select the like button's icon and colour. Both
 * of these are stored so that a change of one is drawn with the last value of the other.
 */
#include "UI/Feed/ZUVViedoActionView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UIImage.h"

std::shared_ptr<ZUVViedoActionView> ZUVViedoActionView::create(CGRect frame) {
    return createObject<ZUVViedoActionView>([&](ZUVViedoActionView& view) { return view.initWithFrame(frame); });
}

bool ZUVViedoActionView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buttonNumberDiscuss_ = makeButton("home_follow_pinglun", "");
    buttonNumberLove_ = makeButton("videolike_nor", "");
    buttonNumberLove_->imageAnimate = UIImage::imageNamed("videolike_sel");
    buttonShare_ = makeButton("home_follow_share", kShareTitle);
    updateViewsConstraint();
    rewardButton();
    return true;
}

std::shared_ptr<ZUVButtonView> ZUVViedoActionView::makeButton(const char* icon, const char* title) {
    auto button = ZUVButtonView::create();
    button->imageView()->setImage(UIImage::imageNamed(icon));
    button->label()->setText(title);
    button->lineSepView()->setHidden(true);
    addSubview(button);
    return button;
}

// The width is the image's width plus 20 points, so a missing image still leaves a 20-point
// button. `specialList_` is read at creation, so a button first made in the list layout starts
// hidden.
const std::shared_ptr<UIButton>& ZUVViedoActionView::rewardButton() {
    if (!rewardButton_) {
        rewardButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        auto image = UIImage::imageNamed("reward_videolist");
        rewardButton_->setImage(image, UIControlStateNormal);
        addSubview(rewardButton_);
        auto self = std::static_pointer_cast<UIView>(shared_from_this());
        double width = (image ? image->size().width : 0) + 20;
        rewardButton_->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.right | make.top | make.bottom | make.centerY).equalTo(self);
            make.width.equalTo(width);
        });
        rewardButton_->setHidden(specialList_);
    }
    return rewardButton_;
}

void ZUVViedoActionView::setSpecialList(bool specialList) {
    specialList_ = specialList;
    for (const auto& button : {buttonNumberDiscuss_, buttonNumberLove_, buttonShare_}) button->specialList = specialList;
    rewardButton()->setHidden(specialList);
    updateViewsConstraint();
}

// Remaking drops a button's earlier constraints, so the layouts can be switched back and forth;
// merely adding would leave a width of 70 against a width of one third. The buttons are placed
// left to right, as love hangs on discuss and share on love.
void ZUVViedoActionView::updateViewsConstraint() {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    auto discuss = buttonNumberDiscuss_;
    auto love = buttonNumberLove_;
    if (specialList_) {
        discuss->mas_remakeConstraints([&](ConstraintMaker& make) {
            (make.left | make.top | make.bottom).equalTo(self);
            // With top and bottom pinned as well, the height of 40 below also fixes the strip's
            // own height. In a strip 360 points wide, discuss takes 0 to 120, love 120 to 240 and
            // share the rest.
            make.width.equalTo(self).multipliedBy(1.0 / 3.0);
            make.height.equalTo(kListHeight);
        });
        love->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(discuss->mas_right());
            (make.width | make.top | make.height).equalTo(discuss);
        });
        buttonShare_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(love->mas_right());
            make.right.equalTo(self);
            (make.top | make.height).equalTo(love);
        });
    } else {
        discuss->mas_remakeConstraints([&](ConstraintMaker& make) {
            // The buttons stand at 10 to 80, 100 to 170 and 190 to 260, so the gift button clears
            // them when the strip is at least 260 points plus the gift's width.
            make.left.equalTo(self).offset(kRowFirstGap);
            make.width.equalTo(kRowButtonWidth);
            (make.top | make.bottom).equalTo(self);
        });
        love->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(discuss->mas_right()).offset(kRowGap);
            make.width.equalTo(kRowButtonWidth);
            (make.top | make.height).equalTo(discuss);
        });
        buttonShare_->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(love->mas_right()).offset(kRowGap);
            make.width.equalTo(kRowButtonWidth);
            (make.top | make.height).equalTo(love);
        });
    }
    setNeedsLayout();
}

// --- Filling.

std::string ZUVViedoActionView::discussText(int64_t count) {
    return count < 1 ? kCommentTitle : ZUVCommonDefine::stringForDiscussCount(count);
}

std::string ZUVViedoActionView::countText(int64_t count, const char* none) {
    return count < 1 ? none : ZUVCommonDefine::stringForFavorCount(count);
}

// The text is set before `configMiddleShow` for each button, because the placing depends on the
// new text's width.
void ZUVViedoActionView::fillCounts(int64_t commentCount, int64_t likeCount, int64_t shareCount) {
    buttonNumberDiscuss_->label()->setText(discussText(commentCount));
    buttonNumberDiscuss_->configMiddleShow();
    buttonNumberLove_->label()->setText(countText(likeCount, kLikeTitle));
    buttonNumberLove_->configMiddleShow();
    buttonShare_->label()->setText(countText(shareCount, kShareTitle));
    buttonShare_->configMiddleShow();
}

// Liked wins over the white look: a liked video is red on dark owners too, and `whiteIcons_`
// matters only for the unliked state.
void ZUVViedoActionView::showLikeState(bool liked) {
    liked_ = liked;
    const char* icon = liked ? "videolike_sel" : whiteIcons_ ? "videolike_nor_white" : "videolike_nor";
    uint32_t color = liked ? kLikedColor : whiteIcons_ ? kWhiteColor : kCountColor;
    buttonNumberLove_->imageView()->setImage(UIImage::imageNamed(icon));
    buttonNumberLove_->label()->setTextColor(UIColor_Extend::colorWithRGBHex(color));
}

void ZUVViedoActionView::setWhiteIcons(bool white) {
    whiteIcons_ = white;
    buttonNumberDiscuss_->imageView()->setImage(
        UIImage::imageNamed(white ? "home_follow_pinglun_white" : "home_follow_pinglun"));
    buttonShare_->imageView()->setImage(UIImage::imageNamed(white ? "home_follow_share_white" : "home_follow_share"));
    auto color = UIColor_Extend::colorWithRGBHex(white ? kWhiteColor : kCountColor);
    // This loop recolours the like label even when the video is liked, so `showLikeState` has to
    // run after it.
    for (const auto& button : {buttonNumberDiscuss_, buttonNumberLove_, buttonShare_}) button->label()->setTextColor(color);
    // A liked video keeps its red; otherwise the plain icon of the look.
    showLikeState(liked_);
}
