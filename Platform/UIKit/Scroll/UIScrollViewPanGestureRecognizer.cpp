/*
 * Ties the pan's touch events to its scroll view, which it holds weakly so that the pan does not
 * keep it alive.
 */
#include "UIScrollViewPanGestureRecognizer.h"

#include "UIScrollView.h"

std::shared_ptr<UIScrollViewPanGestureRecognizer> UIScrollViewPanGestureRecognizer::create(
    const std::shared_ptr<UIScrollView>& scrollView) {
    auto pan = createObject<UIScrollViewPanGestureRecognizer>(
        [&](UIScrollViewPanGestureRecognizer& recognizer) { return recognizer.initWithTarget(scrollView, "handlePan:"); });
    pan->scrollView_ = scrollView;
    return pan;
}

void UIScrollViewPanGestureRecognizer::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // Compares the fingers on the recognizer with those arriving now: a first finger gives 1
    // against 1, a second one later 2 against 1, and then the scroll view is not told again.
    bool firstFinger = numberOfTouches() == static_cast<int64_t>(touches.size());
    if (auto scrollView = scrollView_.lock(); scrollView && firstFinger) scrollView->panTouchesBegan(touches, event);
    UIPanGestureRecognizer::touchesBegan(touches, event);
}

void UIScrollViewPanGestureRecognizer::reset() {
    UIPanGestureRecognizer::reset();
    if (auto scrollView = scrollView_.lock()) scrollView->panTouchesFinished();
}
