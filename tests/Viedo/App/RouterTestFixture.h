#pragma once
// The fixture of the router and web page tests: the app delegate's window
// with the app's navigation controller at its root (over a plain first
// screen), the sign-in page's scene registered, the app's database open,
// analytics answered, and a signed-in or signed-out user on request.
#include <memory>
#include <string>

#include "../DataCenter/Network/AppConfigTest.h"
#include "App/ViedoRegistration.h"
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "RequestStubs.h"
#include "ToastHUD.h"
#include "UILabel.h"
#include "UIWindow.h"

class RouterTestFixture : public AppConfigTest {
protected:
    void SetUp() override {
        AppConfigTest::SetUp();
        registerViedoClasses();
        // Screens these tests open may be a topic page, which loads its topic;
        // refused, so the page keeps the record its opener gave it.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetHomeTopicWithFirstPage"),
                   StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
        // Or a person's centre, which loads the person and the videos.
        for (const char* key : {"/qvapi/GetUserDetailInfo", "/qvapi/GetVideosForUser"})
            stubs->stub(RequestStubs::pathIs(key), StubbedReply::json(Json{{"errcode", -1}, {"errmsg", "busy"}}));
        ASSERT_TRUE(ZUVDatabaseManager::currentManager()->databaseQueue());
        first = UIViewController::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(first);
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        appDelegate->setWindow(window);
        runUntilIdle();
    }

    void TearDown() override {
        appDelegate->setWindow(nullptr);
        window.reset();
        navigation.reset();
        first.reset();
        AppConfigTest::TearDown();
    }

    // Signs `uid` in as the current user (with a VIP growth value when asked).
    std::shared_ptr<ZUVPersonInfo> signIn(int64_t uid, int32_t growValue = 0) {
        auto myself = ZUVPersonInfo::create();
        myself->uid = uid;
        myself->nick = "me";
        myself->growValue = growValue;
        ZUVPersonInfo::setMyself(myself);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        return myself;
    }

    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    std::shared_ptr<UIViewController> first;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};
