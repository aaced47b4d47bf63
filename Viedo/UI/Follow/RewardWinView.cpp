/*
 * Draws a row with right-aligned text, an arrow at the right end and a thin line along the bottom.
 * initWithFrame creates the subviews without placing them, and layoutSubviews works out every
 * frame from the current bounds, so a resize needs just another layout pass.
 */
#include "UI/Follow/RewardWinView.h"

#include <algorithm>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"
#include "UIImage.h"

bool RewardWinView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::whiteColor());
    accessoryImageView = UIImageView::createWithImage(UIImage::imageNamed("home_follow_direction"));
    rightLabel = UILabel::create();
    rightLabel->setFont(UIFont::systemFontOfSize(kFontSize));
    rightLabel->setTextAlignment(NSTextAlignmentLeft);
    leftLabel = UILabel::create();
    leftLabel->setFont(UIFont::systemFontOfSize(kFontSize));
    leftLabel->setTextAlignment(NSTextAlignmentRight);
    bottomLine = UIView::create();
    bottomLine->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineColor));
    for (const UIViewPtr& view : std::initializer_list<UIViewPtr>{accessoryImageView, rightLabel, leftLabel, bottomLine})
        addSubview(view);
    return true;
}

void RewardWinView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // Positions run from the right edge inwards: the arrow first, then the labels' common end one
    // gap before it.
    const double arrowX = size.width - kArrowRightMargin - kArrowSize;
    accessoryImageView->setFrame(CGRectMake(arrowX, (size.height - kArrowSize) / 2, kArrowSize, kArrowSize));
    // The right label stays empty: no width of its own.
    const double rightEnd = arrowX - kLabelGap;
    rightLabel->setFrame(CGRectMake(rightEnd, 0, 0, size.height));
    // When the view is too narrow, rightEnd falls left of kLeftMargin; the clamp turns that
    // negative width into 0.
    leftLabel->setFrame(CGRectMake(kLeftMargin, 0, std::max(0.0, rightEnd - kLeftMargin), size.height));
    bottomLine->setFrame(CGRectMake(0, size.height - 0.5, size.width, 0.5));
}
