#pragma once
// An application delegate for the shell's tests, registered by class name
// as the app's is: on launch it shows a key window that fills the screen in
// red with a blue square at (40, 60) of 100 x 100 points, and one second
// later turns the square green. It notes the URLs it is asked to open.
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"
#include "UIApplicationDelegate.h"
#include "UIWindow.h"

class ShellTestDelegate : public NSObject, public UIApplicationDelegate {
public:
    static constexpr const char* kClassName = "ShellTestDelegate";
    static std::shared_ptr<ShellTestDelegate> create() { return createObject<ShellTestDelegate>(); }
    static void registerClass();

    std::shared_ptr<UIWindow> window() const override { return window_; }
    bool didFinishLaunchingWithOptions(UIApplication& application, const ValueMap& launchOptions) override;
    void applicationWillTerminate(UIApplication& application) override;
    bool openURLOptions(UIApplication& application, const NSURL& url, const ValueMap& options) override;

    // How many delegates heard of termination (the shell makes its own).
    static int terminations;
    // The URLs the app was asked to open, oldest first.
    static std::vector<std::string> openedURLs;

private:
    std::shared_ptr<UIWindow> window_;
};
