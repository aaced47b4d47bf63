/*
 * Appends a fixed string to `events` for each callback, so a test can compare whole sequences. The
 * optional hooks run inside the callbacks, and what they change takes effect in the scroll in
 * progress.
 */
#include "ScrollDelegateLog.h"

#include <algorithm>

std::vector<std::string> ScrollDelegateLog::folded() const {
    std::vector<std::string> result;
    for (const auto& event : events) {
        // Only neighbours fold: didScroll, didScroll, didEndDragging, didScroll gives three
        // entries, the last didScroll included.
        if (event == "didScroll" && !result.empty() && result.back() == "didScroll") continue;
        result.push_back(event);
    }
    return result;
}

std::size_t ScrollDelegateLog::count(const std::string& event) const {
    // Whole strings are compared, so "didEndDragging" does not count "didEndDragging decelerate".
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
}

void ScrollDelegateLog::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    // Written before the hook runs, so events the hook itself causes come after this one.
    events.push_back("didScroll");
    if (onScroll) onScroll(scrollView);
}

void ScrollDelegateLog::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) {
    events.push_back("willBeginDragging");
}

void ScrollDelegateLog::scrollViewWillEndDragging(const std::shared_ptr<UIScrollView>&, CGPoint velocity,
                                                  CGPoint& targetContentOffset) {
    events.push_back("willEndDragging");
    lastVelocity = velocity;
    if (onWillEndDragging) onWillEndDragging(targetContentOffset);
    // Read after the hook, which writes through the same reference, so this is the target the
    // scroll view gets back.
    lastTarget = targetContentOffset;
}

void ScrollDelegateLog::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>&, bool decelerate) {
    events.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
}

void ScrollDelegateLog::scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>&) {
    events.push_back("willBeginDecelerating");
}

void ScrollDelegateLog::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>&) {
    events.push_back("didEndDecelerating");
}

void ScrollDelegateLog::scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>&) {
    events.push_back("didEndScrollingAnimation");
}

bool ScrollDelegateLog::scrollViewShouldScrollToTop(const std::shared_ptr<UIScrollView>&) {
    // Logged whether or not the answer allows it.
    events.push_back("shouldScrollToTop");
    return allowsScrollToTop;
}

void ScrollDelegateLog::scrollViewDidScrollToTop(const std::shared_ptr<UIScrollView>&) {
    events.push_back("didScrollToTop");
}
