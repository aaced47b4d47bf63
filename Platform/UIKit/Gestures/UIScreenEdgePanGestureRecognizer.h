#pragma once
// A pan that starts at an edge of its view: it fails at once when the
// finger comes down farther than edgeWidth from the edges it watches, and
// when the finger first moves more along the edge than away from it. The
// pans of views inside its view wait for it to fail, so a swipe in from the
// edge wins over a scroll view under the finger and any other drag goes to
// the scroll view without delay.
#include <cstdint>

#include "UIPanGestureRecognizer.h"
#include "UIRectEdge.h"

class UIScreenEdgePanGestureRecognizer : public UIPanGestureRecognizer {
public:
    static constexpr double kEdgeWidth = 20;

    static std::shared_ptr<UIScreenEdgePanGestureRecognizer> create(const NSObjectPtr& target = nullptr,
                                                                    const std::string& action = {});

    // UIRectEdgeLeft and UIRectEdgeRight are watched; the others are ignored.
    uint64_t edges = UIRectEdgeLeft;
    double edgeWidth = kEdgeWidth;

    // Where the finger came down, in `view`'s coordinates (null: the window's).
    CGPoint startLocationInView(const std::shared_ptr<UIView>& view) const;

    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;
    void reset() override;
    bool shouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& other) const override;

private:
    CGPoint startInWindow_;
    // The edge the finger came down at: +1 left (moves right), -1 right.
    int direction_ = 0;
};
