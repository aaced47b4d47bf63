#pragma once
// A scroll-view delegate that writes down what it hears, in order, and
// can step in: change the resting place of a release, or react to a scroll.
#include <functional>
#include <string>
#include <vector>

#include "UIScrollView.h"

class ScrollDelegateLog : public virtual UIScrollViewDelegate {
public:
    std::vector<std::string> events;
    CGPoint lastVelocity;
    CGPoint lastTarget;
    std::function<void(const std::shared_ptr<UIScrollView>&)> onScroll;
    std::function<void(CGPoint& target)> onWillEndDragging;
    bool allowsScrollToTop = true;

    // The events with runs of "didScroll" folded into one.
    std::vector<std::string> folded() const;
    std::size_t count(const std::string& event) const;

    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillEndDragging(const std::shared_ptr<UIScrollView>& scrollView, CGPoint velocity,
                                   CGPoint& targetContentOffset) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) override;
    bool scrollViewShouldScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) override;
};
