#pragma once
// The fixture of the sign-in service's tests: the app-configuration fixture
// (analytics, the live partner's sign-in data and splash ads answered) with
// a key window as the app delegate's, no win to announce unless a test says
// so, and a log of the sign-in notifications as they are posted.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/AppConfigTest.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "NSNotificationCenter.h"
#include "ToastHUD.h"
#include "UI/Account/ZUVLoginService.h"
#include "UIWindow.h"

class LoginServiceTestFixture : public AppConfigTest {
protected:
    void SetUp() override {
        AppConfigTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        appDelegate->setWindow(window);
        answerWin(0);
        for (const char* name :
             {ZUVLoginService::kIsLoginNotification, ZUVLoginService::kLoginSuccessNotification,
              ZUVLoginService::kLoginFailNotification, ZUVLoginService::kLoginCancelNotification,
              ZUVLoginService::kLoginOutNotification}) {
            NSNotificationCenter::defaultCenter()->addObserver(this, name, [this, name](const auto& note) {
                notes.push_back(name);
                if (onNote) onNote(name, *note);
            });
        }
        service = ZUVLoginService::shareInstance();
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        AppConfigTest::TearDown();
    }

    // The newest win the server names (0: none).
    void answerWin(int64_t issue) {
        stubs->stub(RequestStubs::pathIs("/qvapi/GetUserNewestWinInfo"),
                    StubbedReply::json({{"errcode", 0}, {"data", {{"issue", issue}, {"goodsName", "蓝牙耳机"}}}}));
    }

    void answer(const std::string& key, const StubbedReply& reply) {
        stubs->stub(RequestStubs::pathIs("/qvapi/" + key), reply);
    }

    // The toast on screen; empty when none is.
    static std::string toast() { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }
    static bool loadingShown() { return ZUVProgressHUD::createHud()->superview() != nullptr; }

    template <class View>
    size_t shownCount() const {
        size_t count = 0;
        for (const auto& view : window->subviews()) count += std::dynamic_pointer_cast<View>(view) != nullptr;
        return count;
    }

    std::shared_ptr<ZUVAlert> shownAlert() const {
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert;
        return nullptr;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVLoginService> service;
    std::vector<std::string> notes;
    // Called for each logged notification, as it is posted.
    std::function<void(const std::string& name, const NSNotification& note)> onNote;
};
