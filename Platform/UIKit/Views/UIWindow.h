#pragma once
// A window: the root of a view tree on the screen. One window is the key
// window (it takes typing and overlays); windows stack by level. A window
// keeps its first responder and its root view controller.
#include <memory>

#include "UIView.h"

class UIViewController;

using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
public:
    // The main screen's bounds unless a frame is given. Windows start hidden.
    static std::shared_ptr<UIWindow> create();
    static std::shared_ptr<UIWindow> create(CGRect frame);
    bool init() override;
    bool initWithFrame(CGRect frame) override;

    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}

    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level) { windowLevel_ = level; }

    // Its view fills the window and follows its size.
    std::shared_ptr<UIViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(const std::shared_ptr<UIViewController>& controller);

    // Between windows, through the screen; a null window means the screen.
    CGPoint convertPointToWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;
    CGPoint convertPointFromWindow(CGPoint point, const std::shared_ptr<UIWindow>& window) const;
    CGRect convertRectToWindow(CGRect rect, const std::shared_ptr<UIWindow>& window) const;
    CGRect convertRectFromWindow(CGRect rect, const std::shared_ptr<UIWindow>& window) const;

    // Delivers the touches of `event` that belong to this window: a touch
    // that begins is hit-tested and handed to the gesture recognizers from
    // the hit view outwards, then every changed touch goes to its view
    // (unless a recognizer took it). UIApplication::sendEvent calls it.
    virtual void sendEvent(const std::shared_ptr<UIEvent>& event);

    std::shared_ptr<UIResponder> firstResponder() const { return firstResponder_.lock(); }
    // The application.
    std::shared_ptr<UIResponder> nextResponder() const override;

    // Forgets the first responder when it is `view` or inside it (the view
    // is leaving this window).
    void dropFirstResponderWithin(const UIView& view);

private:
    friend class UIResponder;
    void setFirstResponder(const std::shared_ptr<UIResponder>& responder) { firstResponder_ = responder; }

    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> rootViewController_;
    std::weak_ptr<UIResponder> firstResponder_;
};
