/*
 * Registers a window with the application as it is initialised, and leaves the record of which
 * window is key to the application. The root controller hears of appearing and disappearing only
 * while the window is shown; one set on a hidden window hears of it from makeKeyAndVisible.
 * Conversions between windows pass through screen coordinates by way of each layer's transform.
 */
#include "UIWindow.h"

#include "UIApplication.h"
#include "UIScreen.h"
#include "UIViewController.h"

std::shared_ptr<UIWindow> UIWindow::create() {
    return createObject<UIWindow>();
}

std::shared_ptr<UIWindow> UIWindow::create(CGRect frame) {
    return createObject<UIWindow>([&](UIWindow& window) { return window.initWithFrame(frame); });
}

bool UIWindow::init() {
    return initWithFrame(UIScreen::mainScreen()->bounds());
}

bool UIWindow::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setHidden(true);
    UIApplication::sharedApplication()->addWindow(std::static_pointer_cast<UIWindow>(sharedView()));
    return true;
}

void UIWindow::makeKeyWindow() {
    UIApplication::sharedApplication()->setKeyWindow(std::static_pointer_cast<UIWindow>(sharedView()));
}

void UIWindow::makeKeyAndVisible() {
    // Read before unhiding: a window already on screen must not announce its controller a second
    // time.
    bool wasHidden = isHidden();
    setHidden(false);
    makeKeyWindow();
    if (wasHidden && rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

bool UIWindow::isKeyWindow() const {
    return UIApplication::sharedApplication()->keyWindow().get() == this;
}

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    if (controller == rootViewController_) return;
    // A shown window tells the controllers that come and go.
    bool shown = !isHidden();
    // Keeps the old controller alive after the member is overwritten, so its transition can still
    // be ended.
    auto previous = rootViewController_;
    if (previous && shown) previous->beginAppearanceTransition(false, false);
    // isViewLoaded comes first so that no view is loaded just to be removed, and a view that has
    // since moved to another parent is left there.
    if (previous && previous->isViewLoaded() && previous->view()->superview().get() == this) {
        previous->view()->removeFromSuperview();
    }
    rootViewController_ = controller;
    if (previous && shown) previous->endAppearanceTransition();
    if (!controller) return;
    auto view = controller->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The transition brackets addSubview, so the controller hears that it will appear before its
    // view joins the window.
    if (shown) controller->beginAppearanceTransition(true, false);
    addSubview(view);
    if (shown) controller->endAppearanceTransition();
}

CGPoint UIWindow::convertPointToWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
    // With plain offsets, (10,10) in a window at (0,20) is (10,30) on screen, and (-90,30) in a
    // window at (100,0).
    CGPoint onScreen = CGPointApplyAffineTransform(point, layer()->transformToSuperlayer());
    if (!window) return onScreen;
    return CGPointApplyAffineTransform(onScreen, CGAffineTransformInvert(window->layer()->transformToSuperlayer()));
}

CGPoint UIWindow::convertPointFromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const {
    CGPoint onScreen = window ? CGPointApplyAffineTransform(point, window->layer()->transformToSuperlayer()) : point;
    return CGPointApplyAffineTransform(onScreen, CGAffineTransformInvert(layer()->transformToSuperlayer()));
}

CGRect UIWindow::convertRectToWindow(CGRect rect, const std::shared_ptr<UIWindow>& window) const {
    CGAffineTransform total = layer()->transformToSuperlayer();
    // Concat applies its first argument first. The rect is transformed once by the combined matrix
    // because each pass yields a bounding box: between two windows both turned 45 degrees a 10x10
    // rect stays 10x10, where two passes would grow it to 20x20.
    if (window) total = CGAffineTransformConcat(total, CGAffineTransformInvert(window->layer()->transformToSuperlayer()));
    return CGRectApplyAffineTransform(rect, total);
}

CGRect UIWindow::convertRectFromWindow(CGRect rect, const std::shared_ptr<UIWindow>& window) const {
    CGAffineTransform total = CGAffineTransformInvert(layer()->transformToSuperlayer());
    if (window) total = CGAffineTransformConcat(window->layer()->transformToSuperlayer(), total);
    return CGRectApplyAffineTransform(rect, total);
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const {
    return UIApplication::sharedApplication();
}

void UIWindow::dropFirstResponderWithin(const UIView& view) {
    auto current = firstResponder();
    if (!current) return;
    const UIView* responderView = dynamic_cast<const UIView*>(current.get());
    if (!responderView) {
        // A controller as first responder is judged by its view, without loading one.
        if (auto controller = dynamic_cast<const UIViewController*>(current.get())) {
            auto controllerView = controller->viewIfLoaded();
            responderView = controllerView.get();
        }
    }
    if (responderView && responderView->isDescendantOfView(&view)) {
        // Cleared before the callback, which therefore finds no first responder in this window;
        // `current` keeps the responder alive meanwhile.
        firstResponder_.reset();
        current->didLoseFirstResponder();
    }
}
