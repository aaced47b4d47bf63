#pragma once
// What a scroll view tells its delegate, in the phone's order. For a drag:
// scrollViewWillBeginDragging, scrollViewDidScroll for each move,
// scrollViewWillEndDragging (the delegate may move the resting place),
// scrollViewDidEndDragging with whether it decelerates, then
// scrollViewWillBeginDecelerating, scrollViewDidScroll for each frame and
// scrollViewDidEndDecelerating. An animated offset change ends with
// scrollViewDidEndScrollingAnimation; the status-bar tap asks
// scrollViewShouldScrollToTop and ends with scrollViewDidScrollToTop.
// Every method is optional.
#include <memory>

#include "Geometry.h"

class UIScrollView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    // `velocity` in points per millisecond; `targetContentOffset` may be changed.
    virtual void scrollViewWillEndDragging(const std::shared_ptr<UIScrollView>& scrollView, CGPoint velocity,
                                           CGPoint& targetContentOffset) {
        (void)scrollView;
        (void)velocity;
        (void)targetContentOffset;
    }
    virtual void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) {
        (void)scrollView;
        (void)decelerate;
    }
    virtual void scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
        (void)scrollView;
    }
    virtual bool scrollViewShouldScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) {
        (void)scrollView;
        return true;
    }
    virtual void scrollViewDidScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) { (void)scrollView; }
};
