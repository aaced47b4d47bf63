#include "UIView.h"

#include <algorithm>
#include <cmath>

#include "LayoutEngine.h"
#include "NSLayoutConstraint.h"
#include "UIApplication.h"
#include "UIGraphics.h"
#include "UIViewAnimationBlock.h"
#include "UIViewController.h"
#include "UIWindow.h"

const char* UIViewContentModeGravity(UIViewContentMode mode) {
    switch (mode) {
    case UIViewContentModeScaleAspectFit: return kCAGravityResizeAspect;
    case UIViewContentModeScaleAspectFill: return kCAGravityResizeAspectFill;
    case UIViewContentModeCenter: return kCAGravityCenter;
    case UIViewContentModeTop: return kCAGravityTop;
    case UIViewContentModeBottom: return kCAGravityBottom;
    case UIViewContentModeLeft: return kCAGravityLeft;
    case UIViewContentModeRight: return kCAGravityRight;
    case UIViewContentModeTopLeft: return kCAGravityTopLeft;
    case UIViewContentModeTopRight: return kCAGravityTopRight;
    case UIViewContentModeBottomLeft: return kCAGravityBottomLeft;
    case UIViewContentModeBottomRight: return kCAGravityBottomRight;
    case UIViewContentModeScaleToFill:
    case UIViewContentModeRedraw: return kCAGravityResize;
    }
    return kCAGravityResize;
}

UIViewPtr UIView::create(CGRect frame) {
    return createObject<UIView>([&](UIView& view) { return view.initWithFrame(frame); });
}

bool UIView::initWithFrame(CGRect frame) {
    if (!UIResponder::init()) return false;
    layer_ = makeLayer();
    layer_->setDelegate(std::static_pointer_cast<CALayerDelegate>(sharedView()));
    layer_->setFrame(frame);
    return true;
}

UIView::UIView() = default;
UIView::~UIView() = default;

UIViewPtr UIView::sharedView() const {
    return std::static_pointer_cast<UIView>(sharedResponder());
}

void UIView::changeAnimatably(std::initializer_list<const char*> keyPaths, const std::function<void()>& change) {
    UIViewAnimationBlock* block = UIViewAnimationBlock::current();
    if (!block) {
        change();
        return;
    }
    auto shown = layer_->presentationLayer();
    std::vector<std::optional<CAAnimationValue>> before;
    for (const char* keyPath : keyPaths) before.push_back(shown->animatableValue(keyPath));
    change();
    std::size_t index = 0;
    for (const char* keyPath : keyPaths) {
        auto after = layer_->animatableValue(keyPath);
        const auto& from = before[index++];
        if (from && after && !CAAnimationValues::equal(*from, *after)) block->animate(*layer_, keyPath, *from, *after);
    }
}

void UIView::setFrame(CGRect frame) {
    CGRect old = this->frame();
    CGSize oldSize = bounds().size;
    changeAnimatably({"position", "bounds"}, [&] { layer_->setFrame(frame); });
    if (!(this->frame() == old)) geometryChanged();
    if (!(bounds().size == oldSize)) boundsSizeChanged(oldSize);
}

void UIView::setBounds(CGRect bounds) {
    CGRect old = this->bounds();
    changeAnimatably({"bounds"}, [&] { layer_->setBounds(bounds); });
    if (!(this->bounds() == old)) geometryChanged();
    if (!(bounds.size == old.size)) boundsSizeChanged(old.size);
}

void UIView::setCenter(CGPoint center) {
    CGPoint old = this->center();
    changeAnimatably({"position"}, [&] { layer_->setPosition(center); });
    if (!(this->center() == old)) geometryChanged();
}

void UIView::setTransform(CGAffineTransform transform) {
    CGAffineTransform old = this->transform();
    changeAnimatably({"transform"}, [&] { layer_->setAffineTransform(transform); });
    if (!(this->transform() == old)) geometryChanged();
}

void UIView::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    changeAnimatably({"opacity"}, [&] { layer_->setOpacity(static_cast<float>(alpha_)); });
}

void UIView::setBackgroundColor(const UIColorPtr& color) {
    changeAnimatably({"backgroundColor"}, [&] { layer_->setBackgroundColor(color); });
}

UIColorPtr UIView::tintColor() const {
    for (const UIView* view = this; view;) {
        if (view->tintColor_) return view->tintColor_;
        auto parent = view->superview_.lock();
        view = parent.get();
    }
    return UIColor::systemBlueColor();
}

void UIView::setTintColor(const UIColorPtr& color) {
    tintColor_ = color;
    notifyTintColorChanged();
}

void UIView::notifyTintColorChanged() {
    // Own drawing may use the tint (a cell's tick), so it is done again.
    layer_->setNeedsDisplay();
    tintColorDidChange();
    for (const auto& subview : subviews()) {
        if (!subview->tintColor_) subview->notifyTintColorChanged();
    }
}

void UIView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    layer_->setContentsGravity(UIViewContentModeGravity(mode));
}

std::shared_ptr<UIWindow> UIView::window() const {
    const UIView* top = this;
    std::shared_ptr<UIView> holder;
    while (auto parent = top->superview_.lock()) {
        holder = parent;
        top = holder.get();
    }
    if (auto window = dynamic_cast<const UIWindow*>(top)) {
        return std::static_pointer_cast<UIWindow>(window->sharedView());
    }
    return nullptr;
}

void UIView::addSubview(const UIViewPtr& view) {
    insertSubviewAtIndex(view, subviews_.size());
}

void UIView::placeLayerOf(const UIViewPtr& view) {
    // Subview layers keep the subviews' order; other sublayers stay where they are.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it + 1 != subviews_.end()) layer_->insertSublayerBelow(view->layer_, (*(it + 1))->layer_);
    else layer_->addSublayer(view->layer_);
}

void UIView::detachSubview(const UIView* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const UIViewPtr& v) { return v.get() == view; });
    if (it != subviews_.end()) subviews_.erase(it);
}

void UIView::insertSubviewAtIndex(const UIViewPtr& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    auto self = sharedView();
    auto oldSuperview = view->superview();
    if (oldSuperview.get() == this) {
        // Only the order changes.
        auto keep = view;
        detachSubview(view.get());
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeLayerOf(view);
        setNeedsLayout();
        return;
    }
    auto oldWindow = view->window();
    auto newWindow = window();
    auto oldTint = view->tintColor();
    view->willMoveToSuperview(self);
    auto controller = std::static_pointer_cast<UIViewController>(view->viewController_.lock());
    if (oldWindow != newWindow) {
        if (controller) controller->rootViewWillMoveToWindow(newWindow != nullptr);
        view->notifyWillMoveToWindow(newWindow);
    }
    LayoutEngine::viewWillMove(*view);
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        oldSuperview->detachSubview(view.get());
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = self;
    placeLayerOf(view);
    LayoutEngine::viewDidMove(*view);
    if (oldWindow != newWindow) {
        if (oldWindow) oldWindow->dropFirstResponderWithin(*view);
        view->notifyDidMoveToWindow();
    }
    view->didMoveToSuperview();
    if (!view->tintColor()->isEqual(*oldTint)) view->notifyTintColorChanged();
    didAddSubview(view);
    setNeedsLayout();
    if (newWindow) view->setNeedsLayout();
    if (controller) controller->rootViewDidMoveToWindow();
}

void UIView::insertSubviewBelowSubview(const UIViewPtr& view, const UIViewPtr& sibling) {
    if (!view) return;
    auto keep = view;
    if (view->superview().get() == this) detachSubview(view.get());
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    std::size_t index = it == subviews_.end() ? 0 : static_cast<std::size_t>(it - subviews_.begin());
    if (view->superview().get() == this) {
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeLayerOf(view);
        return;
    }
    insertSubviewAtIndex(view, index);
}

void UIView::insertSubviewAboveSubview(const UIViewPtr& view, const UIViewPtr& sibling) {
    if (!view) return;
    auto keep = view;
    if (view->superview().get() == this) detachSubview(view.get());
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    std::size_t index = it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1;
    if (view->superview().get() == this) {
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeLayerOf(view);
        return;
    }
    insertSubviewAtIndex(view, index);
}

void UIView::exchangeSubviewAtIndexWithSubviewAtIndex(std::size_t first, std::size_t second) {
    if (first >= subviews_.size() || second >= subviews_.size() || first == second) return;
    std::swap(subviews_[first], subviews_[second]);
    placeLayerOf(subviews_[first]);
    placeLayerOf(subviews_[second]);
}

void UIView::bringSubviewToFront(const UIViewPtr& view) {
    if (!view || view->superview().get() != this) return;
    insertSubviewAtIndex(view, subviews_.size());
}

void UIView::sendSubviewToBack(const UIViewPtr& view) {
    if (!view || view->superview().get() != this) return;
    insertSubviewAtIndex(view, 0);
}

void UIView::removeFromSuperview() {
    auto parent = superview();
    if (!parent) return;
    auto self = sharedView();  // the superview may hold the last reference
    auto oldWindow = window();
    auto oldTint = tintColor();
    parent->willRemoveSubview(self);
    willMoveToSuperview(nullptr);
    auto controller = std::static_pointer_cast<UIViewController>(viewController_.lock());
    if (oldWindow) {
        if (controller) controller->rootViewWillMoveToWindow(false);
        notifyWillMoveToWindow(nullptr);
    }
    LayoutEngine::viewWillMove(*this);
    parent->detachSubview(this);
    superview_.reset();
    layer_->removeFromSuperlayer();
    LayoutEngine::viewDidMove(*this);
    if (oldWindow) {
        oldWindow->dropFirstResponderWithin(*this);
        notifyDidMoveToWindow();
    }
    didMoveToSuperview();
    if (!tintColor()->isEqual(*oldTint)) notifyTintColorChanged();
    parent->setNeedsLayout();
    if (controller) controller->rootViewDidMoveToWindow();
}

bool UIView::isDescendantOfView(const UIView* view) const {
    if (!view) return false;
    for (const UIView* current = this; current;) {
        if (current == view) return true;
        auto parent = current->superview_.lock();
        current = parent.get();
    }
    return false;
}

UIViewPtr UIView::viewWithTag(int64_t tag) {
    if (tag_ == tag) return sharedView();
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void UIView::notifyWillMoveToWindow(const std::shared_ptr<UIWindow>& window) {
    willMoveToWindow(window);
    for (const auto& subview : subviews()) subview->notifyWillMoveToWindow(window);
}

void UIView::notifyDidMoveToWindow() {
    didMoveToWindow();
    for (const auto& subview : subviews()) subview->notifyDidMoveToWindow();
}

void UIView::boundsSizeChanged(CGSize oldSize) {
    if (autoresizesSubviews_) {
        for (const auto& subview : subviews()) subview->resizeWithOldSuperviewSize(oldSize);
    }
    setNeedsLayout();
}

namespace {

// Shares `delta` among the flexible parts of one axis (margin, size,
// margin) in proportion to their current lengths, evenly when all are zero.
void distribute(double (&parts)[3], const bool (&flexible)[3], double delta) {
    double total = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        total += std::max(0.0, parts[i]);
        ++count;
    }
    if (count == 0) return;
    for (int i = 0; i < 3; ++i) {
        if (!flexible[i]) continue;
        parts[i] += total > 0 ? delta * std::max(0.0, parts[i]) / total : delta / count;
    }
}

}  // namespace

void UIView::resizeWithOldSuperviewSize(CGSize oldSize) {
    auto parent = superview();
    // A view placed by constraints is not resized by its mask.
    if (!parent || autoresizingMask_ == UIViewAutoresizingNone || !translatesAutoresizingMask_) return;
    CGSize newSize = parent->bounds().size;
    // A transformed view has no meaningful frame: it is resized through its
    // centre and bounds, as the box its bounds would cover untransformed.
    bool transformed = !CGAffineTransformIsIdentity(transform());
    CGRect frame = transformed ? untransformedFrame() : this->frame();
    uint64_t mask = autoresizingMask_;

    double horizontal[3] = {frame.origin.x, frame.size.width, oldSize.width - CGRectGetMaxX(frame)};
    bool flexibleX[3] = {(mask & UIViewAutoresizingFlexibleLeftMargin) != 0, (mask & UIViewAutoresizingFlexibleWidth) != 0,
                         (mask & UIViewAutoresizingFlexibleRightMargin) != 0};
    distribute(horizontal, flexibleX, newSize.width - oldSize.width);
    double vertical[3] = {frame.origin.y, frame.size.height, oldSize.height - CGRectGetMaxY(frame)};
    bool flexibleY[3] = {(mask & UIViewAutoresizingFlexibleTopMargin) != 0, (mask & UIViewAutoresizingFlexibleHeight) != 0,
                         (mask & UIViewAutoresizingFlexibleBottomMargin) != 0};
    distribute(vertical, flexibleY, newSize.height - oldSize.height);
    CGRect resized = CGRectMake(horizontal[0], vertical[0], std::max(0.0, horizontal[1]), std::max(0.0, vertical[1]));
    if (!transformed) {
        setFrame(resized);
        return;
    }
    CGRect bounds = this->bounds();
    setBounds(CGRectMake(bounds.origin.x, bounds.origin.y, resized.size.width, resized.size.height));
    CGPoint anchor = layer_->anchorPoint();
    setCenter(CGPointMake(resized.origin.x + anchor.x * resized.size.width, resized.origin.y + anchor.y * resized.size.height));
}

CGRect UIView::untransformedFrame() const {
    CGSize size = bounds().size;
    CGPoint anchor = layer_->anchorPoint();
    CGPoint centre = center();
    return CGRectMake(centre.x - anchor.x * size.width, centre.y - anchor.y * size.height, size.width, size.height);
}

void UIView::setNeedsLayout() {
    needsLayout_ = true;
    markLayoutPath();
    if (window()) UIApplication::sharedApplication()->scheduleLayoutPass();
}

void UIView::markLayoutPath(bool wholeWay) {
    for (UIView* view = this; view && (wholeWay || !view->subtreeNeedsLayout_);) {
        view->subtreeNeedsLayout_ = true;
        auto parent = view->superview_.lock();
        view = parent.get();  // held by its own superview or owner
    }
}

void UIView::geometryChanged() {
    // A frame is what the constraints around it start from. The pass under
    // way may have solved them already, marked views above or not: the
    // whole way up is marked for the next pass.
    markLayoutPath(true);
}

void UIView::layoutIfNeeded() {
    // Constraints first (the whole tree is solved at once), then the views'
    // own layoutSubviews; those may change constraints for another round.
    for (int round = 0; round < 3; ++round) {
        LayoutEngine* engine = LayoutEngine::existingEngineForTreeOf(*this);
        // The root of its constraints' tree, with nothing changed beneath
        // since the last pass, is laid out as it is.
        bool root = !engine || &engine->root() == this;
        if (root && !subtreeNeedsLayout_ && !(engine && engine->needsUpdate())) break;
        if (engine) engine->layout();
        layoutSubtreeIfNeeded();
        engine = LayoutEngine::existingEngineForTreeOf(*this);
        if (!engine || !engine->needsUpdate()) break;
    }
}

void UIView::layoutSubtreeIfNeeded() {
    subtreeNeedsLayout_ = false;
    if (needsLayout_) {
        needsLayout_ = false;
        // A controller's root view lets its controller in around its layout.
        auto controller = std::static_pointer_cast<UIViewController>(viewController_.lock());
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller) controller->viewDidLayoutSubviews();
    }
    for (const auto& subview : subviews()) {
        if (!subview->subtreeNeedsLayout_) continue;
        // Its constraints are solved apart, before its own layoutSubviews.
        if (subview->laysOutSubtreeAlone()) subview->layoutIfNeeded();
        else subview->layoutSubtreeIfNeeded();
    }
}

CGSize UIView::sizeThatFits(CGSize) const {
    return bounds().size;
}

void UIView::sizeToFit() {
    CGSize size = sizeThatFits(bounds().size);
    CGRect frame = this->frame();
    setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
}

CGSize UIView::intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

void UIView::invalidateIntrinsicContentSize() {
    if (auto* engine = LayoutEngine::existingEngineForTreeOf(*this)) engine->intrinsicSizeChanged(*this);
    if (auto parent = superview()) parent->setNeedsLayout();
}

namespace {
// Set by UIView's own drawRect while a view draws (main thread only).
bool baseDrawingReached = false;
}  // namespace

void UIView::drawRect(CGRect) {
    baseDrawingReached = true;
}

void UIView::drawLayerInContext(CALayer&, CGContext& context) {
    auto shared = std::static_pointer_cast<CGContext>(context.shared_from_this());
    UIGraphicsPushContext(shared);
    baseDrawingReached = false;
    drawRect(bounds());
    // Frames read it to tell a plain background from a drawing.
    if (drawsNothing_ != baseDrawingReached) {
        drawsNothing_ = baseDrawingReached;
        layer_->markChanged();
    }
    UIGraphicsPopContext();
}

bool UIView::drawsNothingIn(const CALayer&) const {
    return drawsNothing_;
}

bool UIView::drawViewHierarchyInRect(CGRect rect, bool afterScreenUpdates) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return false;
    if (afterScreenUpdates) layoutIfNeeded();
    CGSize size = bounds().size;
    if (size.width <= 0 || size.height <= 0) return true;
    context->saveGState();
    context->translateCTM(rect.origin.x, rect.origin.y);
    context->scaleCTM(rect.size.width / size.width, rect.size.height / size.height);
    layer_->renderInContext(*context);
    context->restoreGState();
    return true;
}

CGAffineTransform UIView::transformToScreen() const {
    CGAffineTransform total = CGAffineTransformIdentity;
    std::shared_ptr<const UIView> holder;
    for (const UIView* view = this; view;) {
        total = CGAffineTransformConcat(total, view->layer_->transformToSuperlayer());
        holder = view->superview_.lock();
        view = holder.get();
    }
    return total;
}

namespace {

// The view a null target stands for: the window, else the topmost ancestor.
const UIView* conversionTarget(const UIView& from, const UIViewPtr& view, UIViewPtr& holder) {
    if (view) return view.get();
    holder = from.window();
    if (!holder) {
        holder = from.superview();
        while (holder && holder->superview()) holder = holder->superview();
    }
    return holder ? holder.get() : &from;
}

}  // namespace

CGAffineTransform UIView::transformToView(const UIViewPtr& view) const {
    UIViewPtr holder;
    const UIView* target = conversionTarget(*this, view, holder);
    return CGAffineTransformConcat(transformToScreen(), CGAffineTransformInvert(target->transformToScreen()));
}

CGPoint UIView::convertPointToView(CGPoint point, const UIViewPtr& view) const {
    return CGPointApplyAffineTransform(point, transformToView(view));
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIViewPtr& view) const {
    return CGPointApplyAffineTransform(point, CGAffineTransformInvert(transformToView(view)));
}

CGRect UIView::convertRectToView(CGRect rect, const UIViewPtr& view) const {
    return CGRectApplyAffineTransform(rect, transformToView(view));
}

CGRect UIView::convertRectFromView(CGRect rect, const UIViewPtr& view) const {
    return CGRectApplyAffineTransform(rect, CGAffineTransformInvert(transformToView(view)));
}

UIViewPtr UIView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (isHidden() || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    auto children = subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CGPoint local = CGPointApplyAffineTransform(point, CGAffineTransformInvert((*it)->layer_->transformToSuperlayer()));
        if (auto hit = (*it)->hitTest(local, event)) return hit;
    }
    return sharedView();
}

bool UIView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    return CGRectContainsPoint(bounds(), point);
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    if (auto controller = viewController_.lock()) return controller;
    return superview();
}

bool UIView::endEditing(bool force) {
    auto window = this->window();
    if (!window) return true;
    auto current = window->firstResponder();
    auto view = std::dynamic_pointer_cast<UIView>(current);
    if (!view || !view->isDescendantOfView(this)) return true;
    if (view->resignFirstResponder()) return true;
    if (force) window->dropFirstResponderWithin(*this);
    return force;
}
