#pragma once
// The fixture of the sign-in screens (pop-up, sign-in page, registration):
// the sign-in service's fixture with the app's main navigation controller
// in the key window, nobody signed in, no WeChat app unless a test installs
// it, a finger, and the screen size put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/Router/ZUVJumpTool.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "Finger.h"
#include "LoginServiceTestFixture.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVLoginController.h"
#include "UI/Account/ZUVRegisterViewController.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITextField.h"
#include "UIViewController.h"
#include "UTF16.h"

class SignInScreensTestFixture : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
        SocialPlatform::shared()->setWXAppInstalled(false);
        root = ZUVBaseViewController::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        LoginServiceTestFixture::TearDown();
    }

    // A screen of this size, with the window filling it.
    void useScreen(double width, double height) {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, height));
        window->setFrame(CGRectMake(0, 0, width, height));
        window->layoutIfNeeded();
    }

    // Lets a push, pop, present, dismiss or fade run to its end.
    void settle() {
        advance(UIModalTransitionDuration + 0.1);
        window->layoutIfNeeded();
    }

    // The sign-in page as the router presents it over the main screen.
    std::shared_ptr<ZUVLoginController> openSignInPage() {
        ZUVJumpTool::shareInstance()->jumpToLoginViewByController(navigation);
        settle();
        return presentedSignInPage();
    }
    std::shared_ptr<ZUVLoginController> presentedSignInPage() const {
        auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
        if (!presented || presented->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<ZUVLoginController>(presented->viewControllers().front());
    }

    // Types into a field as a person does: a tap, then the text at its end.
    void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        finger.tap(field);
        field->setSelectedRange({UTF16::length(field->text()), 0});
        Finger::type(text);
    }

    std::shared_ptr<ZUVBaseViewController> root;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    Finger finger;
};
