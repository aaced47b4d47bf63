#pragma once
// The fixture of the account pages opened from the settings: the sign-in
// fixture's window holding a navigation stack of a root screen and the
// opener (which records what the pages report), a signed-in user, a finger,
// and the live partner's data the run started with.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Finger.h"
#include "LoginServiceTestFixture.h"
#include "UI/Account/ZUVChangeNickNameControllerDelegate.h"
#include "UI/Account/ZUVSelectGenderControllerDelegate.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UINavigationController.h"

// The screen that opens the pages (the settings page, later): it writes
// down every report.
class AccountTestOpener : public ZUVBaseViewController,
                          public ZUVChangeNickNameControllerDelegate,
                          public ZUVSelectGenderControllerDelegate {
public:
    static std::shared_ptr<AccountTestOpener> create() { return createObject<AccountTestOpener>(); }

    void changeNick(const std::shared_ptr<ZUVChangeNickNameController>&, const std::string& nick) override {
        nicks.push_back(nick);
    }
    void selectGender(int64_t gender) override { genders.push_back(gender); }

    std::vector<std::string> nicks;
    std::vector<int64_t> genders;
};

class AccountPageTestFixture : public LoginServiceTestFixture {
protected:
    static constexpr int64_t kUid = 4242;
    static constexpr const char* kToken = "tok-4242";

    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        root = ZUVBaseViewController::create();
        opener = AccountTestOpener::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(root);
        navigation->pushViewController(opener, false);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();

        ZUVLoginToken::setLoginToken(kToken, kUid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        myself = ZUVPersonInfo::create();
        myself->uid = kUid;
        myself->nick = "小明";
        myself->gender = 1;
        ZUVPersonInfo::setMyself(myself);

        startingSignInfo = ZUVOneLiveSignInfo::create();
        startingSignInfo->sign = "sign-at-launch";
        manager->setOneLiveSignInfo(startingSignInfo);
    }

    // Pushes a page over the opener and lays it out, as the settings page does.
    void push(const UIViewControllerPtr& page) {
        navigation->pushViewController(page, false);
        window->layoutIfNeeded();
    }

    // Lets a pop or push slide to its end.
    void finishSlide() {
        advance(UINavigationControllerTransitionDuration + 0.01);
        window->layoutIfNeeded();
    }

    UIViewControllerPtr top() const { return navigation->topViewController(); }
    size_t stackSize() const { return navigation->viewControllers().size(); }

    // A partner sign-in block as the server sends it.
    static Json signedInfo(const std::string& sign) {
        return {{"xuid", "x-1"}, {"xavatar", "a.png"}, {"sex", "2"}, {"birthday", ""}, {"nickname", "n"}, {"sign", sign}};
    }

    std::shared_ptr<ZUVBaseViewController> root;
    std::shared_ptr<AccountTestOpener> opener;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<ZUVPersonInfo> myself;
    std::shared_ptr<ZUVOneLiveSignInfo> startingSignInfo;
    Finger finger;
};
