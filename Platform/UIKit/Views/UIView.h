#pragma once
// A view: a rectangle of the screen with its layer, its subviews in order
// (last on top), layout, drawing, hit-testing and coordinate conversion.
// Geometry and looks live in the layer; the view gives them the phone's
// names and adds the tree, autoresizing and the layout pass.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "CALayer.h"
#include "CALayerDelegate.h"
#include "Geometry.h"
#include "LayoutAttribute.h"
#include "UIColor.h"
#include "UIResponder.h"
#include "UIViewAnimationOptions.h"

class ConstraintMaker;
class LayoutEngine;
class UIGestureRecognizer;
class NSLayoutConstraint;
class UIView;
class UIWindow;
using UIViewPtr = std::shared_ptr<UIView>;
using NSLayoutConstraintPtr = std::shared_ptr<NSLayoutConstraint>;

enum UIViewAutoresizing : uint64_t {
    UIViewAutoresizingNone = 0,
    UIViewAutoresizingFlexibleLeftMargin = 1 << 0,
    UIViewAutoresizingFlexibleWidth = 1 << 1,
    UIViewAutoresizingFlexibleRightMargin = 1 << 2,
    UIViewAutoresizingFlexibleTopMargin = 1 << 3,
    UIViewAutoresizingFlexibleHeight = 1 << 4,
    UIViewAutoresizingFlexibleBottomMargin = 1 << 5,
};

enum UIViewContentMode : int64_t {
    UIViewContentModeScaleToFill = 0,
    UIViewContentModeScaleAspectFit = 1,
    UIViewContentModeScaleAspectFill = 2,
    UIViewContentModeRedraw = 3,
    UIViewContentModeCenter = 4,
    UIViewContentModeTop = 5,
    UIViewContentModeBottom = 6,
    UIViewContentModeLeft = 7,
    UIViewContentModeRight = 8,
    UIViewContentModeTopLeft = 9,
    UIViewContentModeTopRight = 10,
    UIViewContentModeBottomLeft = 11,
    UIViewContentModeBottomRight = 12,
};

// The layer gravity that places content the way a content mode does.
const char* UIViewContentModeGravity(UIViewContentMode mode);

inline constexpr double UIViewNoIntrinsicMetric = -1;

class UIView : public UIResponder, public CALayerDelegate {
public:
    static UIViewPtr create(CGRect frame = CGRectZero);
    bool init() override { return initWithFrame(CGRectZero); }
    virtual bool initWithFrame(CGRect frame);
    UIView();
    ~UIView() override;

    const CALayerPtr& layer() const { return layer_; }

    // Geometry.
    CGRect frame() const { return layer_->frame(); }
    void setFrame(CGRect frame);
    CGRect bounds() const { return layer_->bounds(); }
    void setBounds(CGRect bounds);
    CGPoint center() const { return layer_->position(); }
    void setCenter(CGPoint center);
    CGAffineTransform transform() const { return layer_->affineTransform(); }
    void setTransform(CGAffineTransform transform);

    // Looks.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    void setHidden(bool hidden) { layer_->setHidden(hidden); }
    UIColorPtr backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(const UIColorPtr& color);
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Inherited from the superview unless set; the system blue at the top.
    UIColorPtr tintColor() const;
    void setTintColor(const UIColorPtr& color);
    virtual void tintColorDidChange() {}
    UIViewContentMode contentMode() const { return contentMode_; }
    virtual void setContentMode(UIViewContentMode mode);
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // The tree.
    UIViewPtr superview() const { return superview_.lock(); }
    std::vector<UIViewPtr> subviews() const { return subviews_; }
    // The window this view is in (a window answers itself).
    std::shared_ptr<UIWindow> window() const;
    void addSubview(const UIViewPtr& view);
    void insertSubviewAtIndex(const UIViewPtr& view, std::size_t index);
    void insertSubviewBelowSubview(const UIViewPtr& view, const UIViewPtr& sibling);
    void insertSubviewAboveSubview(const UIViewPtr& view, const UIViewPtr& sibling);
    void exchangeSubviewAtIndexWithSubviewAtIndex(std::size_t first, std::size_t second);
    void bringSubviewToFront(const UIViewPtr& view);
    void sendSubviewToBack(const UIViewPtr& view);
    void removeFromSuperview();
    bool isDescendantOfView(const UIView* view) const;
    // Depth first, this view before its subviews, subviews in order.
    UIViewPtr viewWithTag(int64_t tag);

    virtual void willMoveToSuperview(const UIViewPtr& newSuperview) { (void)newSuperview; }
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<UIWindow>& newWindow) { (void)newWindow; }
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const UIViewPtr& subview) { (void)subview; }
    virtual void willRemoveSubview(const UIViewPtr& subview) { (void)subview; }

    // Layout. Views in a window are laid out by a pass on the main queue
    // after setNeedsLayout; layoutIfNeeded does it at once for this subtree
    // (after the constraints of the whole tree have been solved).
    uint64_t autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(uint64_t mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size that suits the view within `size` (by default its own).
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    // The size the content needs; UIViewNoIntrinsicMetric where it has none.
    virtual CGSize intrinsicContentSize() const;
    // The superview lays out again (its layout may follow this size).
    virtual void invalidateIntrinsicContentSize();

    // Auto layout (Layout/). A view whose frame comes from constraints does
    // not translate its autoresizing mask; the builder (mas_makeConstraints)
    // switches that off for the view it constrains. Views that keep
    // translating hold their frames: constraints may refer to them, but the
    // solver does not move them.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // A view that its container places by frame (a table or collection
    // cell) has its subtree's constraints solved on their own, apart from
    // the rest of the tree: nothing outside can move what is inside, so a
    // cell coming into view does not grow the screen's solver. Constraints
    // that cross its edge are not supported.
    bool laysOutSubtreeAlone() const { return laysOutSubtreeAlone_ && translatesAutoresizingMask_; }
    // The active constraints whose first item is this view.
    const std::vector<NSLayoutConstraintPtr>& constraints() const { return constraints_; }
    void addConstraint(const NSLayoutConstraintPtr& constraint);  // activates it
    void removeConstraint(const NSLayoutConstraintPtr& constraint);
    // How strongly the view keeps to its intrinsic size: not larger
    // (hugging, 250 by default), not smaller (compression resistance, 750).
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    // Whether the intrinsic height follows the width the view gets (wrapping
    // text): layout then measures it with sizeThatFits at its solved width.
    virtual bool intrinsicHeightDependsOnWidth() const { return false; }
    // The size the view's constraints give it around its subviews, drawn
    // towards `targetSize` (UILayoutFittingCompressedSize: the smallest);
    // frames do not change. With priorities, an axis at required priority
    // keeps the target exactly (a cell's width).
    CGSize systemLayoutSizeFittingSize(CGSize targetSize);
    CGSize systemLayoutSizeFittingSizeWithHorizontalFittingPriority(CGSize targetSize, UILayoutPriority horizontal,
                                                                    UILayoutPriority vertical);

    // The constraint builder (include ConstraintMaker.h):
    //   view->mas_makeConstraints([&](ConstraintMaker& make) {
    //       make.left.equalTo(superview).offset(15);
    //       make.top.equalTo(label->mas_bottom()).offset(10);
    //       make.width.lessThanOrEqualTo(200);
    //   });
    // make adds constraints, update changes the constants of matching ones
    // (adding the rest), remake removes this view's constraints first. Each
    // answers the constraints it installed or updated.
    std::vector<NSLayoutConstraintPtr> mas_makeConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<NSLayoutConstraintPtr> mas_updateConstraints(const std::function<void(ConstraintMaker&)>& block);
    std::vector<NSLayoutConstraintPtr> mas_remakeConstraints(const std::function<void(ConstraintMaker&)>& block);
    ViewAttribute mas_left() const { return {sharedView(), NSLayoutAttributeLeft}; }
    ViewAttribute mas_right() const { return {sharedView(), NSLayoutAttributeRight}; }
    ViewAttribute mas_top() const { return {sharedView(), NSLayoutAttributeTop}; }
    ViewAttribute mas_bottom() const { return {sharedView(), NSLayoutAttributeBottom}; }
    ViewAttribute mas_leading() const { return {sharedView(), NSLayoutAttributeLeading}; }
    ViewAttribute mas_trailing() const { return {sharedView(), NSLayoutAttributeTrailing}; }
    ViewAttribute mas_width() const { return {sharedView(), NSLayoutAttributeWidth}; }
    ViewAttribute mas_height() const { return {sharedView(), NSLayoutAttributeHeight}; }
    ViewAttribute mas_centerX() const { return {sharedView(), NSLayoutAttributeCenterX}; }
    ViewAttribute mas_centerY() const { return {sharedView(), NSLayoutAttributeCenterY}; }
    ViewAttribute mas_baseline() const { return {sharedView(), NSLayoutAttributeBaseline}; }

    // Animation blocks (Animation/UIViewAnimationBlock.h). Inside
    // `animations`, changes of frame, bounds, centre, transform, alpha and
    // background colour (a constraint layout too) move on screen from what
    // was shown to the new value over the duration; the model values change
    // at once. The completion runs once when they have all stopped (default
    // curve: ease in, ease out).
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    static void animateWithDuration(double duration, double delay, uint64_t options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = nullptr);
    // A damped spring: a damping ratio (1 and above: no overshoot) and a
    // start velocity in whole changes per second.
    static void animateWithDurationUsingSpringWithDamping(double duration, double delay, double dampingRatio,
                                                          double velocity, uint64_t options,
                                                          const std::function<void()>& animations,
                                                          std::function<void(bool finished)> completion = nullptr);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // Drawing: drawRect paints the view's own content, clipped to its bounds,
    // into the current context whenever the tree is rendered.
    void setNeedsDisplay() { layer_->setNeedsDisplay(); }
    void setNeedsDisplayInRect(CGRect rect) { layer_->setNeedsDisplayInRect(rect); }
    // UIView's own draws nothing. A view whose drawRect ends up there is
    // taken to draw nothing (what it covers may then be moved with content
    // scrolled over it), so an override draws without calling it.
    virtual void drawRect(CGRect rect);
    void drawLayerInContext(CALayer& layer, CGContext& context) override;
    bool drawsNothingIn(const CALayer& layer) const override;
    // Renders the tree scaled into `rect` of the current context.
    bool drawViewHierarchyInRect(CGRect rect, bool afterScreenUpdates);

    // Conversion through transformed and scrolled ancestors; a null view
    // means this view's window (or its topmost ancestor outside a window).
    CGPoint convertPointToView(CGPoint point, const UIViewPtr& view) const;
    CGPoint convertPointFromView(CGPoint point, const UIViewPtr& view) const;
    CGRect convertRectToView(CGRect rect, const UIViewPtr& view) const;
    CGRect convertRectFromView(CGRect rect, const UIViewPtr& view) const;

    // The deepest visible, interactive view under `point` (own coordinates).
    virtual UIViewPtr hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event);
    virtual bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event);

    // Gesture recognizers (Gestures/). The view keeps them; each knows its
    // view weakly. Removing one in the middle of its gesture cancels it.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Asked before a recognizer of this view, or of one of its ancestors
    // while the touch lies on this view, leaves the possible state (a
    // control keeps its ancestors' taps off its own taps).
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer);

    std::shared_ptr<UIResponder> nextResponder() const override;
    // Makes the first responder inside this subtree resign; with `force`
    // even when it refuses.
    bool endEditing(bool force);

protected:
    // The layer a view of this class is drawn with.
    virtual CALayerPtr makeLayer() { return CALayer::layer(); }
    std::shared_ptr<UIWindow> responderWindow() const override { return window(); }
    UIViewPtr sharedView() const;
    // For views placed by frame whose subtree is self-contained (cells).
    void setLaysOutSubtreeAlone(bool alone);

private:
    // Sets subtreeNeedsLayout_ here and up the tree, up to a view already
    // marked unless `wholeWay`.
    void markLayoutPath(bool wholeWay = false);
    void geometryChanged();
    friend class UIViewController;
    friend class LayoutEngine;
    friend class NSLayoutConstraint;

    CALayerPtr layer_;
    std::weak_ptr<UIView> superview_;
    std::vector<UIViewPtr> subviews_;
    std::weak_ptr<UIResponder> viewController_;  // set when this is a controller's root view
    double alpha_ = 1;
    bool opaque_ = true;
    // Known after its first drawing: whether drawRect was UIView's own.
    bool drawsNothing_ = false;
    UIColorPtr tintColor_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    int64_t tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    uint64_t autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    // It or a view beneath it needs layout, or placed itself anew since the
    // last layout pass came by: a pass descends only where this is set.
    bool subtreeNeedsLayout_ = true;
    bool translatesAutoresizingMask_ = true;
    bool laysOutSubtreeAlone_ = false;
    UILayoutPriority contentHugging_[2] = {UILayoutPriorityDefaultLow, UILayoutPriorityDefaultLow};
    UILayoutPriority compressionResistance_[2] = {UILayoutPriorityDefaultHigh, UILayoutPriorityDefaultHigh};
    std::vector<NSLayoutConstraintPtr> constraints_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    std::unique_ptr<LayoutEngine> layoutEngine_;  // on the top view of a tree with constraints
    std::unique_ptr<LayoutEngine> fittingEngine_;  // answers this view's fitting-size queries

    // Changes the layer through `change`; inside an animation block the
    // named key paths animate from what was on screen.
    void changeAnimatably(std::initializer_list<const char*> keyPaths, const std::function<void()>& change);
    // Constraints of this view changed: its tree lays out again.
    void constraintsDidChange();
    void layoutSubtreeIfNeeded();
    std::vector<NSLayoutConstraintPtr> installConstraints(const std::function<void(ConstraintMaker&)>& block,
                                                          bool updating, bool replacing);
    void boundsSizeChanged(CGSize oldSize);
    void resizeWithOldSuperviewSize(CGSize oldSize);
    // Where the bounds would lie in the superview without the transform.
    CGRect untransformedFrame() const;
    void notifyWillMoveToWindow(const std::shared_ptr<UIWindow>& window);
    void notifyDidMoveToWindow();
    void notifyTintColorChanged();
    void placeLayerOf(const UIViewPtr& view);
    void detachSubview(const UIView* view);
    // Maps this view's coordinates to the space its topmost ancestor sits in
    // (the screen, for a window).
    CGAffineTransform transformToScreen() const;
    // Maps this view's coordinates to `view`'s (null: see the conversions).
    CGAffineTransform transformToView(const UIViewPtr& view) const;
};
