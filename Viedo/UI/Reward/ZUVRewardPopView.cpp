/*
 * Builds a dimming layer, a content box holding a picture and a caption, and a count label, then
 * animates them with chained view animations and one delayed step on the main queue. The subviews
 * are created in initWithFrame, so the setters and showInView rely on it having succeeded.
 * showInView stores the completion, pops the box in and schedules the step that calls dismiss and
 * then hands over the completion. Lambdas that outlive their function hold shared pointers by
 * value, which keeps the views alive until the last step has run.
 */
#include "UI/Reward/ZUVRewardPopView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DispatchQueue.h"
#include "NSMutableAttributedString.h"
#include "UIApplication.h"
#include "UIFont.h"
#include "UIWindow.h"

namespace {

// Measures the caption in the same font the label uses. A text 56 points wide gives 56 + 20 = 76,
// and as the label centres its text, 10 points stay free on either side.
double titleWidth(const std::string& title) {
    return NSString_Extension::sizeWithFont(title, MakeSystemFont(ZUVRewardPopView::kTitleFontSize)).width +
           ZUVRewardPopView::kTitlePadding;
}

}  // namespace

bool ZUVRewardPopView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // The dimming keeps the frame the pop-up was made with: callers make it
    // with the bounds of the view they show it in.
    bgView_ = UIView::create(frame);
    bgView_->setBackgroundColor(UIColor::colorWithWhite(0, kDimmedAlpha));
    addSubview(bgView_);

    contentView_ = UIView::create();
    contentView_->setBackgroundColor(UIColor::clearColor());
    addSubview(contentView_);
    auto self = sharedView();
    contentView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self).offset(ZUVCommonDefine::changeHeight(kContentTop));
        make.centerX.equalTo(self);
        make.width.equalTo(ZUVCommonDefine::changeWidth(kContentWidth));
        make.height.equalTo(ZUVCommonDefine::changeHeight(kContentHeight));
    });

    imageView_ = UIImageView::create();
    contentView_->addSubview(imageView_);
    imageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(contentView_);
        make.top.equalTo(contentView_);
        make.right.equalTo(contentView_);
        make.height.equalTo(ZUVCommonDefine::changeHeight(kImageHeight));
    });

    titleLabel_ = UILabel::create();
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(MakeSystemFont(kTitleFontSize));
    titleLabel_->setBackgroundColor(UIColor::colorWithWhite(0, kDimmedAlpha));
    titleLabel_->layer()->setCornerRadius(kTitleCornerRadius);
    // The corner radius alone does not cut a label's background; clipping is what makes the dark
    // box look rounded.
    titleLabel_->setClipsToBounds(true);
    contentView_->addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        // The caption takes the height the picture leaves in the content box, 95 - 75 = 20 before
        // changeHeight scales both.
        make.top.equalTo(imageView_->mas_bottom());
        make.bottom.equalTo(contentView_);
        make.centerX.equalTo(contentView_);
        // Starts with the width for an empty caption; setTitle later changes this same constraint,
        // so it must stay a plain width.
        make.width.equalTo(titleWidth(std::string()));
    });

    countLabel_ = UILabel::create();
    addSubview(countLabel_);
    countLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(contentView_->mas_right()).offset(kCountGap);
        make.centerY.equalTo(contentView_);
    });
    return true;
}

void ZUVRewardPopView::setImage(const UIImagePtr& image) {
    image_ = image;
    imageView_->setImage(image);
}

void ZUVRewardPopView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
    const double width = titleWidth(title);
    // Updates the width made in initWithFrame; making a new one for each title would leave widths
    // that contradict each other.
    titleLabel_->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(width); });
}

void ZUVRewardPopView::setCount(int64_t count) {
    count_ = count;
    const auto colour = UIColor_Extend::colorWithRGBHex(kCountColour);
    // The whole text gets the bold 20 point font and the colour first, then the font of character
    // 0 is replaced. For 12 the label reads "x12" with the "x" at 13 points, still in the same
    // colour.
    auto text = NSMutableAttributedString::create(
        "x" + std::to_string(count),
        {{NSFontAttributeName, Value(UIFont::boldSystemFontOfSize(kCountFontSize))},
         {NSForegroundColorAttributeName, Value(colour)}});
    text->addAttribute(NSFontAttributeName, Value(MakeSystemFont(kCountMarkFontSize)), NSMakeRange(0, 1));
    countLabel_->setAttributedText(text);
}

void ZUVRewardPopView::showInView(const UIViewPtr& view, Completion completion) {
    blockCompletion_ = std::move(completion);
    if (!view) return;
    if (auto window = UIApplication::sharedApplication()->keyWindow()) window->endEditing(true);
    // The starting state is set before the pop-up joins the view, so it is not seen at full size
    // first. The scale is 0.01, not 0, because a zero scale has no inverse matrix.
    bgView_->setAlpha(0);
    contentView_->setAlpha(0);
    contentView_->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
    auto self = std::static_pointer_cast<ZUVRewardPopView>(sharedView());
    view->addSubview(self);
    // The edges can be tied to the view once the pop-up is its subview, so addSubview has to come
    // first.
    mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view).insets(UIEdgeInsetsZero); });

    auto background = bgView_;
    auto content = contentView_;
    UIView::animateWithDuration(
        kPopInDuration,
        [background, content] {
            background->setAlpha(1);
            content->setAlpha(1);
            // The box overshoots to 110 percent and the completion brings it back to its real
            // size, 0.2 + 0.1 = 0.3 s in total.
            content->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [content](bool) {
            UIView::animateWithDuration(kSettleDuration, [content] { content->setTransform(CGAffineTransformIdentity); });
        });
    // The pending step keeps the pop-up until it has run.
    DispatchQueue::main()->after(kShownSeconds, [self] {
        self->dismiss();
        // The member is emptied before the call, so the completion runs at most once and may
        // itself show this pop-up again without its new completion being wiped.
        if (auto completion = std::exchange(self->blockCompletion_, nullptr)) completion();
    });
}

// Calling this early does not cancel the step scheduled by showInView, so the completion still
// waits for the 1.5 s to pass. The captured self keeps the pop-up alive until it has left its
// superview.
void ZUVRewardPopView::dismiss() {
    auto self = sharedView();
    auto background = bgView_;
    auto content = contentView_;
    UIView::animateWithDuration(
        kFadeOutDuration,
        [background, content] {
            background->setAlpha(0);
            content->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}
