// The sign-in pop-up: the card's size and layout by screen and by whether
// WeChat is installed, and where each of its four ways out leads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "App/AppDelegate.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "SignInScreensTestFixture.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/Account/ZUVLoginRegisterView.h"

namespace {

class LoginRegisterViewTest : public SignInScreensTestFixture {
protected:
    // The card the pop-up presenter shows now; null when none is up.
    std::shared_ptr<ZUVLoginRegisterView> shownCard() const {
        auto container = ZUVPopTool::shareInstance()->containerView();
        if (!container || !container->window()) return nullptr;
        for (const auto& view : container->subviews())
            if (auto card = std::dynamic_pointer_cast<ZUVLoginRegisterView>(view)) return card;
        return nullptr;
    }

    std::shared_ptr<ZUVLoginRegisterView> showCard() {
        ZUVLoginRegisterView::show();
        settle();
        auto card = shownCard();
        EXPECT_TRUE(card);
        if (card) card->layoutIfNeeded();
        return card;
    }
};

TEST_F(LoginRegisterViewTest, TheCardIsSizedByTheScreenAndSpreadsItsItems) {
    struct Case {
        const char* name;
        double screenWidth, screenHeight;
        bool weChat;
        double width, height, linkHeight;
        // The items' left edges in the card; WeChat first when shown.
        std::vector<double> itemLefts;
    };
    const Case cases[] = {
        // 375-point phone: 340 x 256.39; gaps (340 - 215) / 2 = 62.5.
        {"phone with WeChat", 375, 667, true, 340, 340 * 230.0 / 305, 310 * 0.16, {25, 142.5, 260}},
        // 320-point phone, no WeChat: both margins and the gap (285 - 110) / 3.
        {"small phone", 320, 568, false, 285, 285 * 230.0 / 305, 255 * 0.16, {175.0 / 3, 55 + 350.0 / 3}},
        // Any other screen height: 305 x 230 with a 49-point link.
        {"tablet", 768, 1024, true, 305, 230, 49, {25, 25 + 55 + 45, 305 - 25 - 55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.screenWidth, c.screenHeight);
        SocialPlatform::shared()->setWXAppInstalled(c.weChat);
        auto card = showCard();
        ASSERT_TRUE(card);
        auto presenter = ZUVPopTool::shareInstance();
        EXPECT_EQ(presenter->shadeBackgroundType, ZUVPopTool::kShadeFlat);
        EXPECT_EQ(presenter->closeButtonType(), ZUVPopTool::kCloseButtonTopRight);
        EXPECT_NEAR(card->bounds().size.width, c.width, 1e-9);
        EXPECT_NEAR(card->bounds().size.height, c.height, 1e-9);

        // The link at the bottom, the register button right above it.
        CGRect link = card->loginBtn()->frame();
        EXPECT_NEAR(link.size.height, c.linkHeight, 1e-6);
        EXPECT_NEAR(CGRectGetMaxY(link), c.height - 5, 1e-6);
        EXPECT_NEAR(link.origin.x, 15, 1e-6);
        EXPECT_NEAR(link.size.width, c.width - 30, 1e-6);
        CGRect registerButton = card->registerBtn()->frame();
        EXPECT_NEAR(CGRectGetMaxY(registerButton), link.origin.y - 5, 1e-6);
        EXPECT_NEAR(registerButton.size.height, c.linkHeight, 1e-6);
        EXPECT_EQ(card->registerBtn()->currentTitle(), "手机注册");

        std::vector<std::shared_ptr<ZUVLoginItemView>> items;
        if (c.weChat) items.push_back(card->weChatBtn());
        items.push_back(card->qqBtn());
        items.push_back(card->weiboBtn());
        EXPECT_EQ(card->weChatBtn() != nullptr, c.weChat);
        ASSERT_EQ(items.size(), c.itemLefts.size());
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_TRUE(items[i]);
            CGRect frame = items[i]->frame();
            EXPECT_NEAR(frame.origin.x, c.itemLefts[i], 1e-6) << i;
            EXPECT_NEAR(frame.origin.y, 25, 1e-6);
            EXPECT_NEAR(frame.size.width, 55, 1e-6);
            EXPECT_NEAR(CGRectGetMaxY(frame), registerButton.origin.y + 27, 1e-6);
            // The picture is square at the top; the name hangs 10 points below
            // it, 10 points wider on each side.
            items[i]->layoutIfNeeded();
            EXPECT_EQ(items[i]->imageView()->frame(), CGRectMake(0, 0, 55, 55));
            CGRect label = items[i]->labelDesc()->frame();
            EXPECT_NEAR(label.origin.x, -10, 1e-6);
            EXPECT_NEAR(label.size.width, 75, 1e-6);
            EXPECT_NEAR(label.origin.y, 65, 1e-6);
        }
        EXPECT_EQ(card->qqBtn()->labelDesc()->text(), "QQ登录");
        ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    }
}

TEST_F(LoginRegisterViewTest, OnlyTheCloseButtonCountsAsACancelledSignIn) {
    auto card = showCard();
    ASSERT_TRUE(card);
    finger.tap(ZUVPopTool::shareInstance()->closeButton());
    settle();
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kLoginCancelNotification}) << "posted once";
    EXPECT_FALSE(shownCard());

    // The link: the sign-in page over the main screen, no cancel.
    notes.clear();
    card = showCard();
    finger.tap(card->loginBtn());
    settle();
    EXPECT_FALSE(shownCard());
    EXPECT_TRUE(presentedSignInPage());
    EXPECT_TRUE(notes.empty());
    navigation->dismissViewControllerAnimated(false);

    // Registration: pushed on the main navigation controller, no cancel.
    card = showCard();
    finger.tap(card->registerBtn());
    settle();
    EXPECT_FALSE(shownCard());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVRegisterViewController>(navigation->topViewController()));
    EXPECT_TRUE(notes.empty());

    // A platform item hands over to the sign-in service, no cancel.
    SocialPlatform::shared()->setSignInAnswer(SocialPlatformTypeQQ, {SocialPlatform::SignInAnswer::NoAnswer, {}, ""});
    card = showCard();
    finger.tap(card->qqBtn());
    settle();
    EXPECT_FALSE(shownCard());
    EXPECT_EQ(SocialPlatform::shared()->signInRequests(), std::vector<int64_t>{SocialPlatformTypeQQ});
    EXPECT_TRUE(ZUVLogin::shareInstance()->isLogining);
    EXPECT_EQ(notes, std::vector<std::string>{ZUVLoginService::kIsLoginNotification});
}

TEST_F(LoginRegisterViewTest, OverTheRecordingScreensItsScreensOpenOnTheirNavigationController) {
    auto recording = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
    navigation->presentViewController(recording, false);
    appDelegate->setTmpNavi(recording);
    settle();

    auto card = showCard();
    ASSERT_TRUE(card);
    finger.tap(card->registerBtn());
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVRegisterViewController>(recording->topViewController()));
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "not under the recording screens";

    card = showCard();
    finger.tap(card->loginBtn());
    settle();
    auto signIn = std::dynamic_pointer_cast<UINavigationController>(recording->presentedViewController());
    ASSERT_TRUE(signIn);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVLoginController>(signIn->viewControllers().front()));
    appDelegate->setTmpNavi(nullptr);
}

}  // namespace
