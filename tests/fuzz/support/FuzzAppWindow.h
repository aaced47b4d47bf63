#pragma once
// The app as a fuzz target opens screens in it: a new app delegate as the
// application's, and its window, key and visible, with the app's navigation
// controller over a plain first screen at its root. Going, it takes the
// window from the delegate. For targets that link the client.
#include <memory>

#include "App/AppDelegate.h"
#include "App/ZUVBaseNavigationController.h"
#include "UIApplication.h"
#include "UIViewController.h"
#include "UIWindow.h"

struct FuzzAppWindow {
    FuzzAppWindow() {
        UIApplication::sharedApplication()->setDelegate(delegate);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        delegate->setWindow(window);
    }
    ~FuzzAppWindow() { delegate->setWindow(nullptr); }
    FuzzAppWindow(const FuzzAppWindow&) = delete;
    FuzzAppWindow& operator=(const FuzzAppWindow&) = delete;

    std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    std::shared_ptr<UIWindow> window = UIWindow::create();
    std::shared_ptr<UIViewController> root = UIViewController::create();
    std::shared_ptr<ZUVBaseNavigationController> navigation =
        ZUVBaseNavigationController::createWithRootViewController(root);
};
