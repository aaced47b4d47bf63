#pragma once
// The lottery pages' fixture: a server on 127.0.0.1, a navigation
// controller in the key window (the app delegate's with useAppWindow), and
// the user 501 signed in ("tok-501").
#include <memory>
#include <string>

#include "../Home/LoopbackPageTest.h"
#include "App/AppDelegate.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "ToastHUD.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIViewController.h"

class LotteryPageTest : public LoopbackPageTest {
protected:
    void SetUp() override {
        LoopbackPageTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        host = UIViewController::create();
        navigation = UINavigationController::createWithRootViewController(host);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        ZUVLoginToken::setLoginToken("tok-501", 501);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }
    void releasePages() override {
        if (appDelegate) appDelegate->setWindow(nullptr);
        appDelegate = nullptr;
        host = nullptr;
        navigation = nullptr;
    }

    // Makes the test's window the app delegate's, for pages that push on
    // the app's root navigation controller or lay a notice over its window;
    // and the user 501 the signed-in person.
    void useAppWindow() {
        appDelegate = AppDelegate::create();
        UIApplication::sharedApplication()->setDelegate(appDelegate);
        appDelegate->setWindow(window);
        auto myself = ZUVPersonInfo::create();
        myself->uid = 501;
        ZUVPersonInfo::setMyself(myself);
    }

    // Puts a page's view into the first screen at `frame`, as the pop-up's
    // pager holds it, and lets it load.
    void embed(const std::shared_ptr<UIViewController>& page, CGRect frame) {
        page->view()->setFrame(frame);
        host->view()->addSubview(page->view());
        settle();
    }
    void settle() {
        runUntilIdle();
        window->layoutIfNeeded();
        runUntilIdle();
    }
    // How many requests reached `path`.
    std::size_t requestsTo(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == path;
        return count;
    }

    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::shared_ptr<UIViewController> host;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<AppDelegate> appDelegate;
};
