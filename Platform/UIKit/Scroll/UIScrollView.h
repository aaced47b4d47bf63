#pragma once
// A scroll view: a window onto content larger than itself. The content
// offset is the bounds' origin; the content size and insets give the range
// it rests in. A pan of its own (the scroll view is that pan's delegate)
// drags the content, rubber-banding past the edges when it bounces; a
// release decelerates on the display link at the deceleration rate, or
// settles on a page when paging. From touch-down until the content comes to
// rest the main run loop runs in its tracking mode, so default-mode timers
// wait. The offset, size and inset are observable ("contentOffset",
// "contentSize", "contentInset", as GeometryValues).
#include <memory>
#include <optional>

#include "DisplayLink.h"
#include "ScrollPhysics.h"
#include "UIGestureRecognizerDelegate.h"
#include "UIPanGestureRecognizer.h"
#include "UIScrollViewDelegate.h"
#include "UIView.h"

inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

enum UIScrollViewIndicatorStyle : int64_t {
    UIScrollViewIndicatorStyleDefault = 0,
    UIScrollViewIndicatorStyleBlack = 1,
    UIScrollViewIndicatorStyleWhite = 2,
};

enum UIScrollViewKeyboardDismissMode : int64_t {
    UIScrollViewKeyboardDismissModeNone = 0,
    UIScrollViewKeyboardDismissModeOnDrag = 1,
    UIScrollViewKeyboardDismissModeInteractive = 2,
};

class UIScrollView : public UIView, public UIGestureRecognizerDelegate {
public:
    // How long an animated offset change takes.
    static constexpr double kScrollAnimationDuration = 0.3;

    static std::shared_ptr<UIScrollView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    ~UIScrollView() override;

    // Setting the offset tells the delegate (scrollViewDidScroll) at once,
    // also from inside that call; it does not stop a deceleration.
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint offset);
    // Stops any deceleration or animation first; animated, it moves there
    // and ends with scrollViewDidEndScrollingAnimation.
    void setContentOffsetAnimated(CGPoint offset, bool animated);
    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize size);
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets inset);
    // The resting range of the offset.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;

    bool isScrollEnabled() const { return pan_->isEnabled(); }
    void setScrollEnabled(bool enabled) { pan_->setEnabled(enabled); }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool scrollsToTop = true;
    double decelerationRate = UIScrollViewDecelerationRateNormal;
    UIScrollViewKeyboardDismissMode keyboardDismissMode = UIScrollViewKeyboardDismissModeNone;
    // Whether a drag that begins takes the touches away from the content.
    bool canCancelContentTouches() const { return pan_->cancelsTouchesInView; }
    void setCanCancelContentTouches(bool cancels) { pan_->cancelsTouchesInView = cancels; }

    // Indicators show while the content moves and hide when it rests.
    bool showsHorizontalScrollIndicator = true;
    bool showsVerticalScrollIndicator = true;
    UIScrollViewIndicatorStyle indicatorStyle = UIScrollViewIndicatorStyleDefault;
    UIEdgeInsets scrollIndicatorInsets;
    bool isShowingHorizontalIndicator() const;
    bool isShowingVerticalIndicator() const;
    void flashScrollIndicators();

    // A finger is on the content / it drags / it coasts after a release.
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // Scrolls as little as needed to show `rect` (content coordinates).
    void scrollRectToVisible(CGRect rect, bool animated);
    // The status bar was tapped: when this view scrolls to the top and its
    // delegate agrees, it animates there and tells scrollViewDidScrollToTop.
    bool scrollToTopForStatusBarTap();

    // Its own pan begins only in a direction it can scroll, so a drag across
    // a vertical list inside a horizontal pager moves the pager.
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) override;

    Value valueForKey(const std::string& key) const override;
    void layoutSubviews() override;

protected:
    // The visible area moved (before the delegate hears of it): tables and
    // collections bring their cells up to date here.
    virtual void contentOffsetDidChange() {}
    // Where a released drag (not paging) would rest, before the delegate
    // hears of it: a collection asks its layout.
    virtual CGPoint restingOffsetForRelease(CGPoint proposed, CGPoint velocity) {
        (void)velocity;
        return proposed;
    }
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    std::shared_ptr<UIScrollView> sharedScrollView() const;

private:
    friend class UIScrollViewPanGestureRecognizer;

    enum class MotionPurpose { Deceleration, Animation, ScrollToTop };

    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    CGSize contentSize_;
    UIEdgeInsets contentInset_;
    bool pagingEnabled_ = false;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool holdsTrackingMode_ = false;
    CGPoint lastTranslation_;
    std::optional<ScrollMotion> motion_;
    MotionPurpose motionPurpose_ = MotionPurpose::Deceleration;
    std::shared_ptr<DisplayLink> motionLink_;
    CALayerPtr horizontalIndicator_;
    CALayerPtr verticalIndicator_;
    bool indicatorsFlashing_ = false;

    void handlePan(const NSObjectPtr& sender);
    void panTouchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event);
    void panTouchesFinished();
    void dragBy(CGPoint translation);
    void endDragging(CGPoint velocity);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    void startMotion(const ScrollMotion& motion, MotionPurpose purpose);
    void stepMotion();
    void stopMotion();
    void holdTrackingMode();
    void releaseTrackingMode();
    void updateIndicators();
    void makeIndicators();
};
