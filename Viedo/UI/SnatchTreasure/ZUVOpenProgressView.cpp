/*
 * Draws a progress bar as a coloured fill inside a rounded, clipped track. The raw progress is
 * kept as given, while placeFill turns it into a fill width and has to run after each change of
 * progress or size.
 */
#include "UI/SnatchTreasure/ZUVOpenProgressView.h"

#include <algorithm>
#include <cmath>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIScreen.h"

std::shared_ptr<ZUVOpenProgressView> ZUVOpenProgressView::create(CGRect frame) {
    return createObject<ZUVOpenProgressView>([&](ZUVOpenProgressView& view) { return view.initWithFrame(frame); });
}

bool ZUVOpenProgressView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    layer()->setCornerRadius(2);
    setClipsToBounds(true);
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kTrackColour));
    progressView_ = UIView::create();
    progressView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kFillColour));
    addSubview(progressView_);
    placeFill();
    return true;
}

void ZUVOpenProgressView::layoutSubviews() {
    UIView::layoutSubviews();
    placeFill();
}

double ZUVOpenProgressView::shownProgress() const {
    // A NaN (no progress known) shows as nothing.
    if (!(progress_ > 0)) return 0;
    return progress_ < 1 ? 1 : std::min(progress_, 100.0);
}

void ZUVOpenProgressView::setProgress(double progress) {
    progress_ = progress;
    // Before layout has given the bar a width, one is derived from the screen.
    if (bounds().size.width == 0) {
        CGRect frame = this->frame();
        frame.size.width = UIScreen::mainScreen()->bounds().size.width - kListBarInset;
        setFrame(frame);
    }
    placeFill();
}

void ZUVOpenProgressView::setIsOpening(bool opening) {
    isOpening_ = opening;
    // Turning the state off only stores the flag; progress and height stay as they are.
    if (!opening) return;
    setProgress(0);
    CGRect frame = this->frame();
    frame.size.height = kOpeningHeight;
    setFrame(frame);
    // Needed again because the height changed after setProgress placed the fill.
    placeFill();
}

void ZUVOpenProgressView::placeFill() {
    const CGSize size = bounds().size;
    const double shown = shownProgress();
    // A track 200 wide at 25 gets a fill of 50; at 100 the exact track width is used, without
    // rounding.
    const double width = shown == 100 ? size.width : shown * size.width / 100;
    progressView_->setFrame(CGRectMake(0, 0, width, size.height));
}
