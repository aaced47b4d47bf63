#pragma once
// The scroll view's own pan. Beyond a pan it tells its scroll view when a
// finger comes down (tracking starts, coasting content stops) and when the
// touches are over, whether or not they dragged (the pan resets).
#include <memory>

#include "UIPanGestureRecognizer.h"

class UIScrollView;

class UIScrollViewPanGestureRecognizer : public UIPanGestureRecognizer {
public:
    static std::shared_ptr<UIScrollViewPanGestureRecognizer> create(const std::shared_ptr<UIScrollView>& scrollView);

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    std::weak_ptr<UIScrollView> scrollView_;
};
