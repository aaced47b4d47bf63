#pragma once
// The lottery pages' fixture: a server on 127.0.0.1, a navigation
// controller in the key window, and the user 501 signed in ("tok-501").
#include <memory>

#include "../Home/LoopbackPageTest.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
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
        host = nullptr;
        navigation = nullptr;
    }

    std::shared_ptr<UIViewController> host;
    std::shared_ptr<UINavigationController> navigation;
};
