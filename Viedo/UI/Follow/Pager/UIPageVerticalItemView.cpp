/*
 * Builds the views of one pager page, fills them from a video and runs the like toggle. buildViews
 * makes every view once, and setItem afterwards changes only their contents. setProgressAppear
 * fades the overlay out and the description in as the page nears the middle. A like goes from
 * changeLikeStatus to the shared request, whose answer returns to the success or failure method.
 * The like button is drawn from the video record, so the record has to change before showLike
 * runs.
 */
#include "UI/Follow/Pager/UIPageVerticalItemView.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Trimming.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Follow/Pager/ZUVNewestVideoInfoBottomView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"
#include "UIScreen.h"

namespace {

double pageScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

bool UIPageVerticalItemView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

void UIPageVerticalItemView::buildViews() {
    const double width = pageScreenWidth();
    auto self = sharedView();

    imageViewViedo_ = UIImageView::create();
    imageViewViedo_->setBackgroundColor(UIColor::blackColor());
    imageViewViedo_->setContentMode(UIViewContentModeScaleAspectFit);
    imageViewViedo_->setClipsToBounds(true);
    // Each view is added before its constraints are made, because Auto Layout needs the two views
    // of a constraint to share an ancestor. The order of adding is also the stacking order, with
    // the overlay last and on top.
    addSubview(imageViewViedo_);
    imageViewViedo_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(width);
    });

    // The mark takes 30% of the width up to 70 points: a width of 200 gives 60, a width of 320
    // would give 96 and is cut to 70. Half the side as corner radius makes it a circle.
    const double playSide = std::min(0.3 * width, 70.0);
    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
    imageViewPlay_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPlay_->layer()->setCornerRadius(playSide / 2);
    imageViewPlay_->setClipsToBounds(true);
    imageViewPlay_->setImage(UIImage::imageNamed("play_hud"));
    addSubview(imageViewPlay_);
    imageViewPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(imageViewViedo_);
        make.size.equalTo(CGSizeMake(playSide, playSide));
    });

    labelHasPayed_ = UILabel::create();
    labelHasPayed_->setText(kBoughtText);
    labelHasPayed_->setFont(MakeSystemFont(14));
    labelHasPayed_->setTextColor(UIColor_Extend::colorWithRGBHex(kBoughtColor));
    labelHasPayed_->setTextAlignment(NSTextAlignmentCenter);
    labelHasPayed_->setHidden(true);
    addSubview(labelHasPayed_);
    auto play = imageViewPlay_;
    labelHasPayed_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(self);
        make.top.equalTo(play->mas_bottom()).offset(5);
    });

    maskPlayView_ = UIView::create();
    maskPlayView_->setBackgroundColor(UIColor::clearColor());
    addSubview(maskPlayView_);
    maskPlayView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(width);
    });

    imageViewMaskDesc_ = UIImageView::create();
    imageViewMaskDesc_->setImage(UIImage::imageNamed("newest_videodesc_mask"));
    addSubview(imageViewMaskDesc_);
    imageViewMaskDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(kDescriptionMaskHeight);
    });

    labelDescViedo_ = UILabel::create();
    labelDescViedo_->setTextColor(UIColor::whiteColor());
    labelDescViedo_->setFont(MakeSystemFont(16));
    labelDescViedo_->setNumberOfLines(2);
    // The 20 matches the left and right insets of 10 below, so the label wraps its text at the
    // width it really gets.
    labelDescViedo_->setPreferredMaxLayoutWidth(width - 20);
    imageViewMaskDesc_->addSubview(labelDescViedo_);
    auto mask = imageViewMaskDesc_;
    labelDescViedo_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(mask).offset(8);
        make.left.equalTo(mask).offset(10);
        make.right.equalTo(mask).offset(-10);
        make.height.lessThanOrEqualTo(60);
    });

    bottomView_ = ZUVNewestVideoInfoBottomView::create();
    bottomView_->setAlpha(kBottomBarAlpha);
    addSubview(bottomView_);
    bottomView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(self);
        // The cover is as high as the screen is wide, so the bar starts right under it at the same
        // offset.
        make.top.equalTo(self).offset(width);
        make.height.equalTo(ZUVNewestVideoInfoBottomView::kBarHeight);
    });

    maskCellView_ = UIView::create();
    maskCellView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kOverlayColor)->colorWithAlphaComponent(kOverlayAlpha));
    // The overlay lies over the whole page, so it must not take touches or the views beneath would
    // get none. It stays clear until the first setProgressAppear.
    maskCellView_->setUserInteractionEnabled(false);
    maskCellView_->setAlpha(0);
    addSubview(maskCellView_);
    maskCellView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(self);
        make.height.equalTo(width + ZUVNewestVideoInfoBottomView::kBarHeight);
    });
}

void UIPageVerticalItemView::setItem(const NSObjectPtr& item) {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(item);
    // A failed cast leaves the earlier video and its views in place; the page is not emptied.
    if (!video) return;
    item_ = video;
    // Lets setProgressAppear drive the description's alpha again for the new video.
    item_->newestAlphaVideoDesc = false;
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewViedo_, NSURL_Encode::URLWithEncodeString(item_->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));
    setDescText(item_->des);
    bottomView_->setInfo(item_);
    const bool paid = item_->price != 0;
    imageViewPlay_->setImage(UIImage::imageNamed(paid ? "play_hud_pivrabi" : "play_hud"));
    // Set on each fill so a reused page cannot keep the label of its last video; a free video
    // hides it whatever hasPayedVideo says.
    labelHasPayed_->setHidden(!paid || !item_->hasPayedVideo());
}

void UIPageVerticalItemView::setDescText(const std::string& text) {
    // Trimming comes after decoding, so it works on the text as it will be shown.
    std::string shown =
        NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(NSString_Extension::decoderEmoji(text));
    auto font = MakeSystemFont(16);
    auto style = NSParagraphStyle::create();
    style->lineSpacing = 1;
    style->lineBreakMode = NSLineBreakByTruncatingTail;
    labelDescViedo_->setAttributedText(
        NSAttributedString::create(shown, {{NSFontAttributeName, Value(font)}, {NSParagraphStyleAttributeName, Value(style)}}));
}

void UIPageVerticalItemView::setProgressAppear(double progress) {
    progressAppear_ = std::clamp(progress, 0.0, 1.0);
    // At progress 0.25 the view's alpha is 0.75, and with the colour's own 0.8 the overlay covers
    // at 0.6.
    maskCellView_->setAlpha(1 - progressAppear_);
    // While newestAlphaVideoDesc is set, the description keeps the alpha it has, whatever the
    // progress.
    if (item_ && !item_->newestAlphaVideoDesc) imageViewMaskDesc_->setAlpha(progressAppear_);
}

// --- Like.

void UIPageVerticalItemView::changeLikeStatus(Block block) {
    // Stored before the checks, so a call that ends at the busy message still replaces the block a
    // running request would use on failure.
    blockChangeLikeStatus_ = std::move(block);
    if (!item_) return;
    if (item_->likeIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(item_->likeFlag ? kLikeBusyText : kUnlikeBusyText);
        return;
    }
    // Fixed before sending, because the flag on the record may change during the call.
    const bool toLike = !item_->likeFlag;
    // The weak pointer keeps a pending request from holding the page alive. The video is captured
    // itself, since setItem may have put another one in item_ by the time the answer comes.
    std::weak_ptr<UIPageVerticalItemView> weak = std::static_pointer_cast<UIPageVerticalItemView>(shared_from_this());
    auto video = item_;
    // The shared request settles the record whatever became of the page.
    ZUVVideoActionRequests::sendLike(video, toLike, [weak, video, toLike](bool succeeded) {
        auto self = weak.lock();
        if (!self) return;
        if (succeeded) self->changeLikeStatusSuccess(video, toLike);
        else self->changeLikeStatusFailed(video, toLike);
    });
    // Comes after sendLike because showLike reads the count and flag from the record, and this
    // page changes neither itself. Only a new like is animated, not its removal.
    showLike(toLike);
}

void UIPageVerticalItemView::changeLikeStatusSuccess(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike) {
    (void)toLike;
    // Works on the video that was sent, not on item_. Nothing is redrawn, as the new state was
    // already shown when the request went out.
    if (video) video->likeIng = false;
}

void UIPageVerticalItemView::changeLikeStatusFailed(const std::shared_ptr<ZUVViedoInfo>& video, bool toLike) {
    (void)toLike;
    // The shared request has already cleared the flag and put the count back.
    if (video) video->likeIng = false;
    // The button is not redrawn here; resetStatusShowForLike does that from the restored record.
    if (blockChangeLikeStatus_) blockChangeLikeStatus_();
}

void UIPageVerticalItemView::resetStatusShowForLike() { showLike(false); }

void UIPageVerticalItemView::showLike(bool animate) {
    if (!item_) return;
    auto actions = bottomView_->viewActions();
    auto love = actions->buttonNumberLove();
    love->label()->setText(ZUVCommonDefine::stringForFavorCount(item_->likeCount));
    actions->showLikeState(item_->likeFlag);
    love->configMiddleShow();
    if (animate) love->beginAnimate();
}
