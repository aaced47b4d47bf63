/*
 * Shows a dark rounded box with a direction word above a "current/total" time, centred in the
 * view. initWithFrame() creates the box and labels without frames; configShowIsForward() fills the
 * texts and, when told that a drag begins, also sizes the box and places the labels. The first
 * call therefore has to pass startBegin as true, or nothing has a size yet. Later layout passes
 * move the box to the centre without resizing it.
 */
#include "UI/Player/ZUVPlayTimeHudView.h"

#include <algorithm>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "UIColor.h"
#include "UTF16.h"

namespace {
constexpr double kFontSize = 11;
constexpr double kDirectionFontSize = 14;
constexpr double kLabelHeight = 20;
// The time text sits this far above the box's bottom, the word this far
// below its top.
constexpr double kTimeBottomMargin = 10;
constexpr double kDirectionTopMargin = 15;
// The time text is measured within this box.
constexpr double kMeasureWidth = 1000;
}  // namespace

std::shared_ptr<ZUVPlayTimeHudView> ZUVPlayTimeHudView::create(CGRect frame) {
    return createObject<ZUVPlayTimeHudView>([&](ZUVPlayTimeHudView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayTimeHudView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // Touches go through to the views below, so the HUD can't interrupt the drag it reports on.
    setUserInteractionEnabled(false);
    bgmaskView = UIView::create();
    bgmaskView->setBackgroundColor(UIColor::colorWithRGBValue(0x000000, 0.8));
    bgmaskView->layer()->setCornerRadius(10);
    bgmaskView->setClipsToBounds(true);
    addSubview(bgmaskView);

    labelDirection = UILabel::create();
    labelDirection->setFont(MakeSystemFont(kDirectionFontSize));
    labelDirection->setTextColor(UIColor::whiteColor());
    labelDirection->setTextAlignment(NSTextAlignmentCenter);
    bgmaskView->addSubview(labelDirection);

    labelTiemShow = UILabel::create();
    labelTiemShow->setTextAlignment(NSTextAlignmentCenter);
    bgmaskView->addSubview(labelTiemShow);
    return true;
}

void ZUVPlayTimeHudView::configShowIsForward(bool forward, const std::string& current, const std::string& all,
                                             bool startBegin) {
    labelDirection->setText(forward ? kForwardText : kBackwardText);
    std::string text = current + "/" + all;
    // Covers the current time alone, which gets its own colour while the slash and total stay
    // white. NSRange counts UTF-16 units, not bytes, hence the conversion.
    NSRange currentRange{0, UTF16::length(current)};
    labelTiemShow->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        text, MakeSystemFont(kFontSize), currentRange, kCurrentTimeColor, 0xFFFFFF));
    // Updates during a drag stop here, so the box keeps its starting width instead of jittering as
    // the digits change.
    if (!startBegin) return;

    double textWidth = labelTiemShow->sizeThatFits(CGSizeMake(kMeasureWidth, kLabelHeight)).width;
    // Short texts still get the minimum width; longer ones widen the box by their measured width
    // plus the padding.
    double boxWidth = std::max(textWidth + kBoxPadding, kMinimumBoxWidth);
    CGSize size = bounds().size;
    bgmaskView->setFrame(CGRectMake(size.width / 2 - boxWidth / 2, size.height / 2 - kBoxHeight / 2, boxWidth,
                                    kBoxHeight));
    // Frames are relative to the box: the time ends 10 points above its bottom, so its top is at
    // the box height less 30.
    labelTiemShow->setFrame(
        CGRectMake(0, kBoxHeight - kTimeBottomMargin - kLabelHeight, boxWidth, kLabelHeight));
    labelDirection->setFrame(CGRectMake(0, kDirectionTopMargin, boxWidth, kLabelHeight));
}

void ZUVPlayTimeHudView::layoutSubviews() {
    UIView::layoutSubviews();
    centreBox();
}

void ZUVPlayTimeHudView::centreBox() {
    CGSize size = bounds().size;
    // Moves the centre alone, so a change of bounds such as a rotation keeps the width chosen when
    // the drag began.
    bgmaskView->setCenter(CGPointMake(size.width / 2, size.height / 2));
}
