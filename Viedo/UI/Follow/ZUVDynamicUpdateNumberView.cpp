/*
 * Shows a count as text on a centred picture that is sized to fit it. showUpdateNumber sets the
 * text, measures it, stores the result in backgroundWidth_ and forces a layout pass;
 * layoutSubviews then turns that width into frames. The width is the only state passed between the
 * two, so a later layout repeats the same result.
 */
#include "UI/Follow/ZUVDynamicUpdateNumberView.h"

#include <algorithm>

#include "NSString+Drawing.h"
#include "TextAttributes.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kNumberFontSize = 14;
constexpr double kLabelInset = 1;
constexpr double kLabelHeight = 30;

}  // namespace

std::shared_ptr<ZUVDynamicUpdateNumberView> ZUVDynamicUpdateNumberView::create(CGRect frame) {
    return createObject<ZUVDynamicUpdateNumberView>(
        [&](ZUVDynamicUpdateNumberView& view) { return view.initWithFrame(frame); });
}

bool ZUVDynamicUpdateNumberView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    imageViewBg_ = UIImageView::createWithImage(UIImage::imageNamed("dynamic_alertnew"));
    addSubview(imageViewBg_);
    labelNumber_ = UILabel::create();
    labelNumber_->setFont(UIFont::systemFontOfSize(kNumberFontSize));
    labelNumber_->setTextColor(UIColor::whiteColor());
    labelNumber_->setTextAlignment(NSTextAlignmentCenter);
    imageViewBg_->addSubview(labelNumber_);
    return true;
}

void ZUVDynamicUpdateNumberView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    // Centres the picture: in a view 320 wide with a background of 140, it starts at x = 90.
    imageViewBg_->setFrame(CGRectMake((width - backgroundWidth_) / 2, 0, backgroundWidth_, kHeight));
    // One point in from the left and top, one point out past the right.
    labelNumber_->setFrame(CGRectMake(kLabelInset, kLabelInset, backgroundWidth_, kLabelHeight));
}

std::string ZUVDynamicUpdateNumberView::updateText(int64_t number) {
    if (number < 1) return std::string();
    if (number > kMostCounted) return kManyText;
    return "更新了" + std::to_string(number) + "条动态";
}

void ZUVDynamicUpdateNumberView::showUpdateNumber(int64_t number) {
    if (number < 1) return;
    const std::string text = updateText(number);
    labelNumber_->setText(text);
    // Must be the label's own font, otherwise the measured width would not match the drawn text.
    NSAttributes attributes{{NSFontAttributeName, Value(UIFont::systemFontOfSize(kNumberFontSize))}};
    const double textWidth = NSString_Drawing::sizeWithAttributes(text, attributes).width;
    // On a screen 320 wide the cap is 256: text of 120 gives 160, while text of 230 would need 270
    // and is held at 256.
    backgroundWidth_ = std::min(textWidth + kTextPadding, UIScreen::mainScreen()->bounds().size.width * kMostScreenShare);
    // A changed backgroundWidth_ does not by itself trigger layout, so it is requested and run at
    // once; the frames are right when this returns.
    setNeedsLayout();
    layoutIfNeeded();
}
