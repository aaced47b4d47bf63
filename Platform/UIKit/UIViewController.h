#pragma once
// A controller of one screen's view. Its view is made on first use
// (loadView, then viewDidLoad) and sits in the responder chain between the
// view and the view's superview.
#include <memory>
#include <string>

#include "UIResponder.h"
#include "UIView.h"

class UIViewController : public UIResponder {
public:
    static std::shared_ptr<UIViewController> create();

    // Loads the view when it is not loaded yet.
    UIViewPtr view();
    void setView(const UIViewPtr& view);
    bool isViewLoaded() const { return view_ != nullptr; }
    UIViewPtr viewIfLoaded() const { return view_; }
    void loadViewIfNeeded();
    // Makes the view: a plain view the size of the main screen.
    virtual void loadView();
    virtual void viewDidLoad() {}

    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& title) { title_ = title; }

    // The view's superview (for a window's root controller, the window).
    std::shared_ptr<UIResponder> nextResponder() const override;

protected:
    std::shared_ptr<UIWindow> responderWindow() const override;

private:
    UIViewPtr view_;
    std::string title_;
};
