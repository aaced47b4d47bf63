// The local server's bridge test page in the app's web page, with the real
// engine (under the tests' own Xvfb) over a real HTTP exchange: the page
// asks for the user record, the device model and the device id as it
// loads and shows the answers; a tap on one of its buttons opens the play
// screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/AppDelegate.h"
#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DevServer.h"
#include "JsonParsing.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "RealWebViewTest.h"
#include "Settings.h"
#include "UIApplication.h"
#include "UI/Player/ZUVPlayController.h"
#include "TestFiles.h"

namespace {

class BridgePageEndToEndTest : public RealWebViewTest {
protected:
    void SetUp() override {
        RealWebViewTest::SetUp();
        appDelegate = AppDelegate::create();
        UIApplication::sharedApplication()->setDelegate(appDelegate);
        navigation = ZUVBaseNavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        appDelegate->setWindow(window);
    }

    void TearDown() override {
        appDelegate->setWindow(nullptr);
        navigation.reset();
        appDelegate.reset();
        RealWebViewTest::TearDown();
    }

    // The value of a script in the page, asked again until it is not null.
    Json pageValue(const std::shared_ptr<ZUVWebViewController>& page, const std::string& script) {
        struct Answer {
            Json value;
            bool waiting = false;
        };
        // Shared with the completion, which may outlive a wait that timed out.
        auto answer = std::make_shared<Answer>();
        waitFor([&] {
            if (!answer->waiting) {
                answer->waiting = true;
                page->wkWebView()->evaluateJavaScript(script, [answer](const Value& result, const std::shared_ptr<NSError>&) {
                    answer->value = result.toJson();
                    answer->waiting = false;
                });
            }
            return !answer->value.is_null();
        });
        return answer->value;
    }

    std::shared_ptr<AppDelegate> appDelegate;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
};

TEST_F(BridgePageEndToEndTest, TheBridgeTestPageGetsItsAnswersAndOpensAVideo) {
    auto table = PropertyList::readFile(NSBundle::mainBundle()->pathForResource("RequestConfig", "plist"));
    ASSERT_TRUE(table);
    DevServer server(DevServer::Options{.requestConfig = *table,
                                        .signSalt = "salt",
                                        .fixturesFolder = repositoryPath("tools/devserver/fixtures"),
                                        .webFolder = repositoryPath("tools/devserver/web"),
                                        .accounts = {},
                                        .mediaFolder = "",
                                        .upgradeOffer = nullptr});
    ASSERT_TRUE(server.start());
    setSetting(SettingsKey::webSiteBase, server.webSiteBase());

    auto person = ZUVPersonInfo::create();
    person->uid = 5;
    person->nick = "it's \"me\"\nline\u2028two</script>\\";
    person->token = "tok-e2e";
    person->growValue = 640;
    ZUVPersonInfo::setMyself(person);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);

    auto page = ZUVWebViewController::create();
    page->setUserInfo(person);
    page->loadUrl(NSURL::URLWithString(server.webSiteBase() + "/app/bridge/index.html"));
    navigation->pushViewController(page, false);

    // The page asked for all three as it loaded; each answer is its text.
    Json answers = pageValue(page, "(answers.userInfo && answers.cid && answers.mid) ? answers : null");
    ASSERT_TRUE(answers.is_object()) << answers.dump();
    EXPECT_TRUE(waitFor([&] { return page->titleLabel()->text() == "桥接测试"; }))
        << "the page's own title; label [" << page->titleLabel()->text() << "] view [" << page->wkWebView()->title()
        << "] loading " << page->wkWebView()->isLoading() << " progress " << page->wkWebView()->estimatedProgress();
    Json user = JsonParsing::parse(answers.value("userInfo", ""));
    ASSERT_TRUE(user.is_object()) << answers.dump();
    EXPECT_EQ(user.value("nick", ""), person->nick) << "the nickname arrives intact";
    EXPECT_EQ(user.value("token", ""), "tok-e2e");
    EXPECT_EQ(user.value("online", false), true);
    EXPECT_EQ(user.value("growvalue", 0), 640);
    EXPECT_EQ(answers.value("cid", ""), ZUVStatisticData::deviceModel());
    EXPECT_EQ(answers.value("mid", ""), ZUVStatisticData::getIDFV());
    // The nickname went into the page's text as text, not as markup.
    EXPECT_EQ(pageValue(page, "document.querySelectorAll('script').length"), 1);

    // A tap on the page's first button asks for video 1001.
    pageValue(page, "document.getElementById('showVideo').click(), true");
    std::shared_ptr<ZUVPlayController> play;
    ASSERT_TRUE(waitFor([&] {
        play = std::dynamic_pointer_cast<ZUVPlayController>(navigation->topViewController());
        return play != nullptr;
    }));
    ASSERT_TRUE(play->infoViedo());
    EXPECT_EQ(play->infoViedo()->vid, 1001);
    server.stop();
}

}  // namespace
