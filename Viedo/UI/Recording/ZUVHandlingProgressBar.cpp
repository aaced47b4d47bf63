/*
 * Keeps the progress as the width of one fill view: updateProgress sets that width, and
 * layoutSubviews pins the fill to the left edge at the bar's current height.
 */
#include "UI/Recording/ZUVHandlingProgressBar.h"

#include <cmath>

bool ZUVHandlingProgressBar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto fill = UIView::create(CGRectMake(0, 0, 0, frame.size.height));
    addSubview(fill);
    proView_ = fill;
    return true;
}

void ZUVHandlingProgressBar::setHightlightColor(const UIColorPtr& color) {
    if (auto fill = proView()) fill->setBackgroundColor(color);
}

void ZUVHandlingProgressBar::setBgColor(const UIColorPtr& color) { setBackgroundColor(color); }

void ZUVHandlingProgressBar::updateProgress(double progress) {
    if (progress > 1) return;
    auto fill = proView();
    if (!fill) return;
    const double width = std::trunc(bounds().size.width);
    // Both widths are cut to whole points: a bar 320.5 wide at 0.333 gives 320, then 106.
    const double fillWidth = std::trunc(width * progress);
    // Changing the bounds resizes the fill around its centre, so the layout pass requested next is
    // needed to bring it back to x 0.
    fill->setBounds(CGRectMake(0, 0, fillWidth, bounds().size.height));
    setNeedsLayout();
}

void ZUVHandlingProgressBar::layoutSubviews() {
    UIView::layoutSubviews();
    // The fill keeps its width here, so a resized bar shows the old width until the next
    // updateProgress.
    if (auto fill = proView()) fill->setFrame(CGRectMake(0, 0, fill->bounds().size.width, bounds().size.height));
}
