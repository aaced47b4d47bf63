/*
 * Shows a content view in a rounded frame over a dimming shade, and animates it in and out. The
 * content goes in first, because the frame takes its size from it; showFrom then attaches the
 * pop-up to the host view, places the frame above the source and grows it. dismiss shrinks the
 * frame again and detaches the pop-up when the animation completes. Both directions build their
 * transforms with cornerTransform and report to a weakly held delegate.
 */
#include "UI/SnatchTreasure/ZUVSnatchTreasureView.h"

#include "ConstraintMaker.h"
#include "Log.h"
#include "UIApplication.h"
#include "UIApplicationDelegate.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// The view the pop-up covers: the first screen of the root navigation
// controller of the app's window (the main tab bar), so that the pop-up
// lies over every tab but under pushed screens.
UIViewPtr snatchHostView() {
    auto application = UIApplication::sharedApplication();
    const auto& appDelegate = application->delegate();
    auto window = appDelegate ? appDelegate->window() : nullptr;
    if (!window) window = application->keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return nullptr;
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(root);
    if (navigation && !navigation->viewControllers().empty()) return navigation->viewControllers().front()->view();
    return root->view();
}

// The frame's transform while it is a point at its own lower right corner
// (scale 0.01), or full size but still offset there (scale 1).
CGAffineTransform cornerTransform(const CGSize& size, double scale) {
    // The scale acts before the translation, so the shift itself is not scaled. A frame of 200 by
    // 100 moves its centre by (100, 50), onto its own lower right corner, and at 0.01 it is drawn
    // 2 by 1 there.
    auto moved = CGAffineTransformMakeTranslation(size.width / 2, size.height / 2);
    return CGAffineTransformScale(moved, scale, scale);
}

}  // namespace

std::shared_ptr<ZUVSnatchTreasureView> ZUVSnatchTreasureView::snatchTreasureView() {
    return createObject<ZUVSnatchTreasureView>(
        [](ZUVSnatchTreasureView& view) { return view.initWithFrame(CGRectZero); });
}

bool ZUVSnatchTreasureView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0));
    shadeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    shadeButton_->setBackgroundColor(UIColor::clearColor());
    // shared_from_this needs a shared_ptr that already owns the view, so pop-ups have to come from
    // snatchTreasureView. The action's name must match the key in lookupAction.
    shadeButton_->addTarget(shared_from_this(), "tapDismiss:", UIControlEventTouchUpInside);
    addSubview(shadeButton_);
    auto self = sharedView();
    shadeButton_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self).insets(UIEdgeInsetsZero); });
    return true;
}

bool ZUVSnatchTreasureView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchTreasureView> actions{{"tapDismiss:", &ZUVSnatchTreasureView::tapDismiss}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

std::shared_ptr<UIImageView> ZUVSnatchTreasureView::containerView() {
    // The view hierarchy owns the frame and only a weak pointer is kept here; if the frame is
    // gone, a new one is made.
    if (auto existing = containerView_.lock()) return existing;
    auto container = UIImageView::createWithImage(UIImage::imageNamed("db_bgImg"));
    // Image views ignore touches by default. That would also cut off the controls in the content
    // and let taps fall through to the shade, closing the pop-up.
    container->setUserInteractionEnabled(true);
    container->layer()->setCornerRadius(5);
    container->setClipsToBounds(true);
    addSubview(container);  // above the shade's button
    containerView_ = container;
    return container;
}

void ZUVSnatchTreasureView::setContentController(const std::shared_ptr<UIViewController>& controller) {
    contentController_ = controller;
    setContent(controller ? controller->view() : nullptr);
}

void ZUVSnatchTreasureView::setContent(const std::shared_ptr<UIView>& content) {
    if (content_ && content_ != content) content_->removeFromSuperview();
    content_ = content;
    if (!content) return;
    // With its origin at zero, content of 300 by 200 gives a frame of 300 by 210. Null content has
    // returned by now, leaving an existing frame at its last size.
    CGRect frame = content->frame();
    frame.origin = CGPointZero;
    content->setFrame(frame);
    auto container = containerView();
    CGRect containerFrame = container->frame();
    containerFrame.size = CGSizeMake(CGRectGetMaxX(frame), CGRectGetMaxY(frame) + kFrameBottomRoom);
    container->setFrame(containerFrame);
    container->addSubview(content);
}

void ZUVSnatchTreasureView::showFrom(const std::shared_ptr<UIView>& source) {
    auto host = snatchHostView();
    if (!host || !source) return;
    host->addSubview(sharedView());
    setFrame(host->frame());

    const CGRect sourceFrame = source->convertRectToView(source->bounds(), host);
    Log::debug("newFrame = {{{{{}, {}}}, {{{}, {}}}}}", sourceFrame.origin.x, sourceFrame.origin.y,
               sourceFrame.size.width, sourceFrame.size.height);
    auto container = containerView();
    CGRect frame = container->frame();
    // bounds() is the host's size only after the setFrame above. With a width of 375, a frame of
    // 300 by 200 and a source at y 500, the origin is (37.5, 300) and the bottom edge meets the
    // source at 500.
    frame.origin = CGPointMake((bounds().size.width - frame.size.width) / 2, sourceFrame.origin.y - frame.size.height);
    container->setFrame(frame);
    container->setTransform(cornerTransform(frame.size, 0.01));

    std::weak_ptr<ZUVSnatchTreasureView> weak = std::static_pointer_cast<ZUVSnatchTreasureView>(shared_from_this());
    UIView::animateWithDuration(kAnimationDuration, [weak, container] {
        auto self = weak.lock();
        if (!self) return;
        self->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(kShadeAlpha));
        container->setTransform(CGAffineTransformIdentity);
    });
    if (auto listener = delegate.lock())
        listener->snatchTreasureViewDidShow(std::static_pointer_cast<ZUVSnatchTreasureView>(shared_from_this()));
}

void ZUVSnatchTreasureView::dismiss() {
    auto container = containerView();
    // The start and end transforms share one translation, so only the scale is animated. The size
    // is read from bounds() because a transform changes the frame but not the bounds.
    container->setTransform(cornerTransform(container->bounds().size, 1));
    std::weak_ptr<ZUVSnatchTreasureView> weak = std::static_pointer_cast<ZUVSnatchTreasureView>(shared_from_this());
    UIView::animateWithDuration(
        kAnimationDuration,
        [weak, container] {
            auto self = weak.lock();
            if (!self) return;
            self->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0));
            container->setTransform(cornerTransform(container->bounds().size, 0.01));
        },
        [self = std::static_pointer_cast<ZUVSnatchTreasureView>(shared_from_this())](bool) {
            // The completion holds the pop-up strongly: removal may drop the last other reference,
            // and the delegate is still handed the view afterwards.
            self->removeFromSuperview();
            if (auto listener = self->delegate.lock()) listener->snatchTreasureViewDidDismiss(self);
        });
}

void ZUVSnatchTreasureView::tapDismiss(const NSObjectPtr&) { dismiss(); }
