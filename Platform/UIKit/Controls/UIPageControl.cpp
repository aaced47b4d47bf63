/*
 * Keeps one small view per page and colours the one at the current page. A new page count rebuilds
 * the dots, while a new page, colour or hiding rule only repaints them through updateDots(). Taps
 * take the same path through setCurrentPage() and then send the event.
 */
#include "UIPageControl.h"

#include <algorithm>

std::shared_ptr<UIPageControl> UIPageControl::create(CGRect frame) {
    return createObject<UIPageControl>([&](UIPageControl& view) { return view.initWithFrame(frame); });
}

bool UIPageControl::initWithFrame(CGRect frame) {
    if (!UIControl::initWithFrame(frame)) return false;
    setOpaque(false);
    return true;
}

void UIPageControl::setNumberOfPages(int64_t pages) {
    numberOfPages_ = std::max<int64_t>(0, pages);
    // Going from 5 pages to 3 moves page 4 to page 2. With no pages the upper bound is held at 0,
    // since std::clamp needs a range that is not reversed.
    currentPage_ = std::clamp<int64_t>(currentPage_, 0, std::max<int64_t>(0, numberOfPages_ - 1));
    rebuildDots();
    invalidateIntrinsicContentSize();
}

void UIPageControl::setCurrentPage(int64_t page) {
    currentPage_ = std::clamp<int64_t>(page, 0, std::max<int64_t>(0, numberOfPages_ - 1));
    updateDots();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateDots();
}

void UIPageControl::setPageIndicatorTintColor(const UIColorPtr& color) {
    pageIndicatorTintColor_ = color;
    updateDots();
}

void UIPageControl::setCurrentPageIndicatorTintColor(const UIColorPtr& color) {
    currentPageIndicatorTintColor_ = color;
    updateDots();
}

CGSize UIPageControl::sizeForNumberOfPages(int64_t pages) const {
    if (pages <= 0) return CGSizeMake(0, kHeight);
    // Gaps lie only between dots: 5 pages need 5 * 7 + 4 * 9 = 71.
    return CGSizeMake(static_cast<double>(pages) * kDotSize + static_cast<double>(pages - 1) * kDotSpacing, kHeight);
}

CGSize UIPageControl::sizeThatFits(CGSize) const {
    return sizeForNumberOfPages(numberOfPages_);
}

CGSize UIPageControl::intrinsicContentSize() const {
    return sizeForNumberOfPages(numberOfPages_);
}

void UIPageControl::rebuildDots() {
    for (const auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    for (int64_t page = 0; page < numberOfPages_; ++page) {
        auto dot = UIView::create(CGRectMake(0, 0, kDotSize, kDotSize));
        // Touches must go to the control, not to a dot.
        dot->setUserInteractionEnabled(false);
        dot->layer()->setCornerRadius(kDotSize / 2);
        addSubview(dot);
        dots_.push_back(dot);
    }
    setNeedsLayout();
    // Called directly so that new dots have their place and colour on return, without waiting for
    // the next layout pass.
    layoutSubviews();
}

void UIPageControl::layoutSubviews() {
    UIControl::layoutSubviews();
    CGRect bounds = this->bounds();
    CGSize needed = sizeForNumberOfPages(numberOfPages_);
    // In a width of 320, five dots start at (320 - 71) / 2 = 124.5. A row wider than the control
    // sticks out equally on both sides.
    double x = bounds.origin.x + (bounds.size.width - needed.width) / 2;
    double y = bounds.origin.y + (bounds.size.height - kDotSize) / 2;
    for (const auto& dot : dots_) {
        dot->setFrame(CGRectMake(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
    updateDots();
}

void UIPageControl::updateDots() {
    UIColorPtr other = pageIndicatorTintColor_ ? pageIndicatorTintColor_ : UIColor::colorWithWhite(1, 0.2);
    UIColorPtr current = currentPageIndicatorTintColor_ ? currentPageIndicatorTintColor_ : UIColor::whiteColor();
    bool hidden = hidesForSinglePage_ && numberOfPages_ == 1;
    for (std::size_t page = 0; page < dots_.size(); ++page) {
        dots_[page]->setBackgroundColor(static_cast<int64_t>(page) == currentPage_ ? current : other);
        dots_[page]->setHidden(hidden);
    }
}

void UIPageControl::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>&) {
    // Two pages or more also keep the upper bound of the clamp below valid.
    if (!isTouchInside() || numberOfPages_ < 2) return;
    double x = touch->locationInView(sharedView()).x;
    // A tap exactly on the middle counts as the left half.
    int64_t page = std::clamp<int64_t>(currentPage_ + (x > CGRectGetMidX(bounds()) ? 1 : -1), 0, numberOfPages_ - 1);
    // At the first or last page the clamped step leads nowhere, and no event is sent.
    if (page == currentPage_) return;
    // Set before the event, so handlers read the new page.
    setCurrentPage(page);
    sendActionsForControlEvents(UIControlEventValueChanged);
}
