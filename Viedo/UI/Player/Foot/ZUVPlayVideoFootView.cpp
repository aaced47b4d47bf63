/*
 * Runs the play screen's foot bar, which switches between a resting mode with like, share and gift
 * buttons and a typing mode with a send button. buildViews makes the constraints once;
 * configViewShowButtonSend then moves the same views by changing their right offsets, and resizes
 * the text view by hand because that one is placed by frame. setItem keeps the shared video
 * record, and the like button is drawn from it, both then and after changeLikeStatus has sent a
 * request. A failed request reaches the owner through the stored block.
 */
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImage+m.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kFootLikedColor = 0xE6453C;
constexpr uint32_t kFootCountColor = 0x333333;
constexpr double kFootSendWidth = 45;
constexpr double kFootTextViewHeight = 30;

double footScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// The send button's backgrounds, drawn once: every play screen shows them and
// an image never changes once made.
const UIImagePtr& footSendEnabledBackground() {
    static const UIImagePtr image = UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    return image;
}

const UIImagePtr& footSendDisabledBackground() {
    static const UIImagePtr image = UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9));
    return image;
}

// Positions of the three right edges against the bar's right edge
// (positive: beyond it, off screen) and the text view's width.
struct FootMode {
    double sendRight;
    double areaRight;
    double inputRight;
    double textWidth;
};

FootMode footMode(bool typing, bool animated) {
    double w = ZUVPlayVideoFootView::actionAreaWidth();
    // On a 375 point screen without animation the text is 375 - 20 - 45 - 30 = 280 wide and runs
    // from 10 to 290. The tip button fills 290 to 320, where the box ends and the send button
    // begins. An offset of w pushes the action area just past the right edge.
    if (typing) return {-10, w, animated ? -60.0 : -55.0, footScreenWidth() - 20 - kFootSendWidth - 30};
    // The send button, 45 wide, waits 10 to 55 points beyond the right edge. With w = 200 on a 375
    // point screen the text is 135 wide and ends at 145, leaving 30 points for the tip button
    // before the box ends at 175.
    return {55, 0, -w, footScreenWidth() - 10 - w - 30};
}

// Zero and negative counts give the word in `none`, so a video without likes shows the button's
// title and not "0".
std::string footCountText(int64_t count, const char* none) {
    return count <= 0 ? none : ZUVCommonDefine::stringForFavorCount(count);
}

}  // namespace

std::shared_ptr<ZUVPlayVideoFootView> ZUVPlayVideoFootView::create(CGRect frame) {
    return createObject<ZUVPlayVideoFootView>([&](ZUVPlayVideoFootView& view) { return view.initWithFrame(frame); });
}

// The scaled width is capped at 226. The constraints, the text view's first frame and footMode all
// take the value from here; the bar lines up only while they agree.
double ZUVPlayVideoFootView::actionAreaWidth() { return std::min(ZUVCommonDefine::changeWidth(200), 226.0); }

bool ZUVPlayVideoFootView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

// This getter and the next three build their view on first use and return the same one afterwards.
// buildViews calls all four, so the code that runs later can use the members directly.
const std::shared_ptr<UIView>& ZUVPlayVideoFootView::baseViewInput() {
    if (!baseViewInput_) {
        baseViewInput_ = UIView::create();
        baseViewInput_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE8E8E8));
        baseViewInput_->layer()->setCornerRadius(5);
        // Cuts the tip button, a child of this box, to the rounded corners.
        baseViewInput_->setClipsToBounds(true);
    }
    return baseViewInput_;
}

const std::shared_ptr<UITextView>& ZUVPlayVideoFootView::textViewInput() {
    if (!textViewInput_) {
        // A mode switch replaces only the width, so the left edge, top and height it works with
        // come from here. The top of 7 matches the inset of the box behind.
        textViewInput_ = UITextView::create(
            CGRectMake(10, 7, footScreenWidth() - 10 - actionAreaWidth() - 30, kFootTextViewHeight));
        textViewInput_->setFont(MakeSystemFont(14));
        textViewInput_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
        // UIKit ignores a status bar tap when more than one visible scroll view accepts it, so
        // this one opts out and leaves the gesture to others on the screen.
        textViewInput_->scrollsToTop = false;
        // Lets the grey of the box show through; the box is a sibling behind the text view, not
        // its parent.
        textViewInput_->setBackgroundColor(UIColor::clearColor());
    }
    return textViewInput_;
}

const std::shared_ptr<UIButton>& ZUVPlayVideoFootView::buttonSend() {
    if (!buttonSend_) {
        buttonSend_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonSend_->setTitle(kSendTitle, UIControlStateNormal);
        buttonSend_->titleLabel()->setFont(MakeSystemFont(14));
        buttonSend_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        buttonSend_->setBackgroundImage(footSendEnabledBackground(), UIControlStateNormal);
        buttonSend_->setTitleColor(UIColor_Extend::colorWithRGBHex(0x999999), UIControlStateDisabled);
        buttonSend_->setBackgroundImage(footSendDisabledBackground(), UIControlStateDisabled);
        buttonSend_->layer()->setCornerRadius(5);
        buttonSend_->setClipsToBounds(true);
    }
    return buttonSend_;
}

const std::shared_ptr<UIButton>& ZUVPlayVideoFootView::buttonTipIcon() {
    if (!buttonTipIcon_) {
        buttonTipIcon_ = UIButton::buttonWithType(UIButtonTypeCustom);
        buttonTipIcon_->setImage(UIImage::imageNamed("icon_discuss_tip_nor"), UIControlStateNormal);
        buttonTipIcon_->setImage(UIImage::imageNamed("icon_discuss_tip_sel"), UIControlStateSelected);
    }
    return buttonTipIcon_;
}

void ZUVPlayVideoFootView::buildViews() {
    // shared_from_this needs a shared_ptr that already owns the bar, so this cannot run from a
    // constructor.
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    double w = actionAreaWidth();

    auto box = baseViewInput();
    // Here and below a view is added before its constraints are made, because both ends of a
    // constraint need a common ancestor.
    addSubview(box);
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(7);
        make.bottom.equalTo(self).offset(-7);
        make.left.equalTo(self).offset(10);
        make.right.equalTo(self).offset(-w);
    });
    addSubview(textViewInput());

    auto send = buttonSend();
    addSubview(send);
    send->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(kFootSendWidth, kFootTextViewHeight));
        make.centerY.equalTo(self);
        make.right.equalTo(self).offset(55);
    });

    auto tip = buttonTipIcon();
    box->addSubview(tip);
    tip->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom | make.right).equalTo(box);
        make.width.equalTo(30);
    });

    labelPlaceHolder_ = UILabel::create();
    labelPlaceHolder_->setFont(MakeSystemFont(14));
    labelPlaceHolder_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    // Added after the text view, so it is drawn over it. A label takes no touches by default, so a
    // tap on the placeholder still reaches the text view.
    addSubview(labelPlaceHolder_);
    labelPlaceHolder_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(self);
        make.left.equalTo(self).offset(15);
        make.right.equalTo(tip->mas_left());
    });

    baseViewButtons_ = UIView::create();
    addSubview(baseViewButtons_);
    baseViewButtons_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(self);
        make.width.equalTo(w);
        make.right.equalTo(self);
    });

    auto countColor = UIColor_Extend::colorWithRGBHex(kFootCountColor);
    buttonNumberLove_ = ZUVButtonView::create();
    buttonNumberLove_->imageView()->setImage(UIImage::imageNamed("videolike_nor"));
    buttonNumberLove_->imageAnimate = UIImage::imageNamed("videolike_sel");
    buttonNumberLove_->lineSepView()->setHidden(false);
    buttonNumberLove_->label()->setTextColor(countColor);
    baseViewButtons_->addSubview(buttonNumberLove_);
    buttonNumberLove_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.bottom).equalTo(baseViewButtons_);
        // Like and share take 0.38 of the area each and the gift button gets the rest less a 10
        // point margin: with w = 200 that is 76 + 76, then 38, which makes the gift 38 * 6 / 7,
        // about 32.6, high.
        make.width.equalTo(0.38 * w);
    });

    buttonShare_ = ZUVButtonView::create();
    buttonShare_->imageView()->setImage(UIImage::imageNamed("home_follow_share"));
    buttonShare_->lineSepView()->setHidden(true);
    buttonShare_->label()->setText(kShareTitle);
    buttonShare_->label()->setTextColor(countColor);
    baseViewButtons_->addSubview(buttonShare_);
    buttonShare_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(baseViewButtons_);
        make.left.equalTo(buttonNumberLove_->mas_right());
        make.width.equalTo(buttonNumberLove_);
    });

    giftButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    giftButton_->setImage(UIImage::imageNamed("pic_gift"), UIControlStateNormal);
    baseViewButtons_->addSubview(giftButton_);
    giftButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(buttonShare_->mas_right());
        make.right.equalTo(baseViewButtons_).offset(-10);
        make.centerY.equalTo(baseViewButtons_);
        make.height.equalTo(giftButton_->mas_width()).multipliedBy(6.0 / 7.0);
    });

    // These two calls come last because they use the members filled above: the first sets the
    // alphas and widths of the resting mode, the second writes the default placeholder.
    configViewShowButtonSend(false, false);
    setPlaceHolder(std::nullopt);
}

// Shows one group and hides the other. UIKit sends no touches to a view with alpha 0, so the
// hidden group cannot be tapped either.
void ZUVPlayVideoFootView::applyMode(bool typing) {
    baseViewButtons_->setAlpha(typing ? 0 : 1);
    buttonSend_->setAlpha(typing ? 1 : 0);
}

void ZUVPlayVideoFootView::configViewShowButtonSend(bool typing, bool animated) {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    FootMode mode = footMode(typing, animated);
    // An update changes the offset of a constraint that already exists, so buildViews must have
    // tied these three right edges to the bar before.
    buttonSend_->mas_updateConstraints([&](ConstraintMaker& make) { make.right.equalTo(self).offset(mode.sendRight); });
    baseViewButtons_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.right.equalTo(self).offset(mode.areaRight); });
    baseViewInput_->mas_updateConstraints(
        [&](ConstraintMaker& make) { make.right.equalTo(self).offset(mode.inputRight); });
    CGRect frame = textViewInput_->frame();
    frame.size.width = mode.textWidth;
    if (!animated) {
        applyMode(typing);
        textViewInput_->setFrame(frame);
        return;
    }
    // The block holds an owning pointer, so the bar stays alive for as long as UIKit keeps the
    // block.
    auto bar = std::static_pointer_cast<ZUVPlayVideoFootView>(shared_from_this());
    UIView::animateWithDuration(kModeAnimationDuration, [bar, typing, frame] {
        bar->applyMode(typing);
        bar->textViewInput_->setFrame(frame);
        // The new offsets take effect only in a layout pass. Running it inside the block makes the
        // constrained views glide along with the text view; otherwise they would jump at a later
        // pass.
        bar->layoutIfNeeded();
    });
}

// No value selects a default text, which depends on whether the user is a visitor at this moment.
// A later change of that state shows only after another call.
void ZUVPlayVideoFootView::setPlaceHolder(const std::optional<std::string>& placeHolder) {
    placeHolder_ = placeHolder;
    if (NSNull_m::isNull(placeHolder))
        labelPlaceHolder_->setText(ZUVDataManager::isVisitor() ? kVisitorPlaceHolder : kPlaceHolder);
    else
        labelPlaceHolder_->setText(*placeHolder);
}

// Only stores the flag on both buttons and moves nothing; they read it at their next
// configMiddleShow, so call this before setItem or before a layout.
void ZUVPlayVideoFootView::setSpecialList(bool specialList) {
    specialList_ = specialList;
    buttonNumberLove_->specialList = specialList;
    buttonShare_->specialList = specialList;
}

// Draws text, colour and icon from the record alone; without a record the button looks unliked and
// shows its title. configMiddleShow has to come last, since a new text changes the label's width.
void ZUVPlayVideoFootView::fillLikeButton() {
    bool liked = item_ && item_->likeFlag;
    auto label = buttonNumberLove_->label();
    label->setText(footCountText(item_ ? item_->likeCount : 0, kLikeTitle));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(liked ? kFootLikedColor : kFootCountColor));
    buttonNumberLove_->imageView()->setImage(UIImage::imageNamed(liked ? "videolike_sel" : "videolike_nor"));
    buttonNumberLove_->configMiddleShow();
}

void ZUVPlayVideoFootView::setItem(const NSObjectPtr& item) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(item);
    // Null or an object of another type leaves the bar as it was, with its earlier video still in
    // item_.
    if (!video) return;
    item_ = video;
    fillLikeButton();
    buttonShare_->label()->setText(footCountText(video->shareCount, kShareTitle));
    // Paid and bought videos share less well; the button still works.
    buttonShare_->setAlpha(video->price != 0 ? 0.4 : 1);
    // Called before the first layout this works with empty bounds; the button's layoutSubviews
    // repeats it once there is a size.
    buttonShare_->configMiddleShow();
}

void ZUVPlayVideoFootView::changeLikeStatus(BlockChangeLikeStatus block) {
    // Stored before the checks, so even a call that ends early replaces the block. The reply reads
    // the member when it arrives and therefore runs the latest one.
    blockChangeLikeStatus_ = std::move(block);
    if (!item_) return;
    // One request at a time per video: the mark is on the shared record, so a like started from
    // another view of the same record also stops this one.
    if (item_->likeIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(item_->likeFlag ? kLikeBusyText : kUnlikeBusyText);
        return;
    }
    // Taken before the send, which works on the same record, so that the pop at the end still goes
    // by what the tap asked for.
    bool toLike = !item_->likeFlag;
    // The record is shared: even with the bar gone the request ends on it,
    // and a refused change is taken back.
    auto weak = std::weak_ptr<ZUVPlayVideoFootView>(std::static_pointer_cast<ZUVPlayVideoFootView>(shared_from_this()));
    ZUVVideoActionRequests::sendLike(item_, toLike, [weak](bool succeeded) {
        auto self = weak.lock();
        // Success needs no call. After a failure this callback does not redraw the button itself
        // but leaves that to the block.
        if (self && !succeeded && self->blockChangeLikeStatus_) self->blockChangeLikeStatus_();
    });
    // Redraws right after the send, without waiting for the callback. It also lays the button out
    // again, so the pop below starts from the icon's current frame.
    fillLikeButton();
    if (toLike) buttonNumberLove_->beginAnimate();
}
