/*
 * Sets a title and its content side by side on one line, the title at its natural width and the
 * content in what is left. Both labels are made in initWithFrame and measured anew in each
 * layoutSubviews, so the split follows their texts.
 */
#include "UI/SnatchTreasure/WinnerInfoView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

namespace {

// The lines' font: a 26th of the screen's width.
std::shared_ptr<UILabel> winnerLineLabel() {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(UIScreen::mainScreen()->bounds().size.width / 26));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(WinnerInfoView::kTextColour));
    return label;
}

}  // namespace

std::shared_ptr<WinnerInfoView> WinnerInfoView::create(CGRect frame) {
    return createObject<WinnerInfoView>([&](WinnerInfoView& view) { return view.initWithFrame(frame); });
}

bool WinnerInfoView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    titleLabel_ = winnerLineLabel();
    contentLabel_ = winnerLineLabel();
    addSubview(titleLabel_);
    addSubview(contentLabel_);
    return true;
}

// Measures the probe in the lines' own font, so the limit follows the screen. If the probe is 60
// wide on a screen of 390, the content may take 390 - 100 - 60 = 230.
double WinnerInfoView::contentMaxWidth() {
    auto probe = winnerLineLabel();
    probe->setText("揭晓时间");
    return UIScreen::mainScreen()->bounds().size.width - 100 - probe->sizeThatFits(CGSizeMake(1000, 1000)).width;
}

void WinnerInfoView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const double titleWidth = titleLabel_->sizeThatFits(CGSizeMake(size.width, size.height)).width;
    titleLabel_->setFrame(CGRectMake(0, 0, titleWidth, size.height));
    const double left = titleWidth + kTitleGap;
    // The smallest of three widths wins. In a view 200 wide with a title of 60, the content starts
    // at 70 and has 130 left, so a text of 180 is cut to 130.
    const double contentWidth =
        std::min({contentLabel_->sizeThatFits(CGSizeMake(1000, size.height)).width, contentMaxWidth(),
                  std::max(0.0, size.width - left)});
    contentLabel_->setFrame(CGRectMake(left, 0, std::max(0.0, contentWidth), size.height));
}

// The number is kept beside the label's colour object so that contentColor() can return it.
void WinnerInfoView::setContentColor(uint32_t colour) {
    contentColor_ = colour;
    contentLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
}
