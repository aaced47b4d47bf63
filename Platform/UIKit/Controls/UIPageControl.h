#pragma once
// A row of page dots, the current one in its own colour, centred in the
// control. A tap on the right half moves one page on, on the left half one
// page back, and sends value-changed; pages set from code send nothing.
// With hidesForSinglePage the dots are hidden while there is one page.
#include <memory>
#include <vector>

#include "UIControl.h"

class UIPageControl : public UIControl {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;  // between two dots
    static constexpr double kHeight = 37;

    static std::shared_ptr<UIPageControl> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    int64_t numberOfPages() const { return numberOfPages_; }
    // Negative counts as none; the current page stays within the pages.
    void setNumberOfPages(int64_t pages);
    int64_t currentPage() const { return currentPage_; }
    // Clamped to the pages.
    void setCurrentPage(int64_t page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    // Null colours fall back to the defaults: white at 20 % for the other
    // dots, white for the current one.
    UIColorPtr pageIndicatorTintColor() const { return pageIndicatorTintColor_; }
    void setPageIndicatorTintColor(const UIColorPtr& color);
    UIColorPtr currentPageIndicatorTintColor() const { return currentPageIndicatorTintColor_; }
    void setCurrentPageIndicatorTintColor(const UIColorPtr& color);

    // The size the dots of `pages` pages need.
    CGSize sizeForNumberOfPages(int64_t pages) const;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;

    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

    // The dots, for drawing and tests.
    const std::vector<UIViewPtr>& dotViews() const { return dots_; }

private:
    int64_t numberOfPages_ = 0;
    int64_t currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    UIColorPtr pageIndicatorTintColor_;
    UIColorPtr currentPageIndicatorTintColor_;
    std::vector<UIViewPtr> dots_;

    void rebuildDots();
    void updateDots();
};
