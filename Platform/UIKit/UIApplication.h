#pragma once
// The application: the end of the responder chain, the list of windows and
// the key window, the sender of target-action messages, and the layout pass
// that follows setNeedsLayout.
#include <memory>
#include <string>
#include <vector>

#include "UIEvent.h"
#include "UIResponder.h"

class UIWindow;

class UIApplication : public UIResponder {
public:
    static std::shared_ptr<UIApplication> create();
    static std::shared_ptr<UIApplication> sharedApplication();

    std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_.lock(); }
    // Live windows, back to front (by level, then by creation).
    std::vector<std::shared_ptr<UIWindow>> windows() const;

    // Sends `action` to `target`; with no target, to the first responder
    // from the key window's first responder (else from the sender) up the
    // chain that takes it. Answers whether somebody took it.
    bool sendAction(const std::string& action, const NSObjectPtr& target, const NSObjectPtr& sender,
                    const std::shared_ptr<UIEvent>& event);

    // The entry of every touch (Events/): a finger of a test, the desktop
    // window's mouse. Each window gets the touches that lie in it.
    void sendEvent(const std::shared_ptr<UIEvent>& event);
    // A tap on the status bar: when exactly one scroll view on screen in
    // the key window scrolls to the top, it does so.
    void sendStatusBarTap();

    // Lays out every window soon, once, on the main queue.
    void scheduleLayoutPass();
    void layoutWindowsIfNeeded();

private:
    friend class UIWindow;
    void addWindow(const std::shared_ptr<UIWindow>& window);
    void setKeyWindow(const std::shared_ptr<UIWindow>& window);

    std::vector<std::weak_ptr<UIWindow>> windows_;
    std::weak_ptr<UIWindow> keyWindow_;
    bool layoutScheduled_ = false;
};
