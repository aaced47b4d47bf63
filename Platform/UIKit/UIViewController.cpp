#include "UIViewController.h"

#include "UIScreen.h"
#include "UIWindow.h"

std::shared_ptr<UIViewController> UIViewController::create() {
    return createObject<UIViewController>();
}

UIViewPtr UIViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void UIViewController::setView(const UIViewPtr& view) {
    if (view_ == view) return;
    if (view_) view_->viewController_.reset();
    view_ = view;
    if (view_) view_->viewController_ = std::static_pointer_cast<UIResponder>(sharedResponder());
}

void UIViewController::loadViewIfNeeded() {
    if (view_) return;
    loadView();
    if (!view_) setView(UIView::create(UIScreen::mainScreen()->bounds()));
    viewDidLoad();
}

void UIViewController::loadView() {
    auto view = UIView::create(UIScreen::mainScreen()->bounds());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    setView(view);
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
    return view_ ? view_->superview() : nullptr;
}

std::shared_ptr<UIWindow> UIViewController::responderWindow() const {
    return view_ ? view_->window() : nullptr;
}
