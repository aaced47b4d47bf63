// Push messages reaching the running app: opened ones are reported and
// routed by their page key, foreground ones only check for a win, and a
// message that launched the app waits for the main screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DataCenter/Network/AppConfigTest.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"
#include "PushService.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"
#include "UILabel.h"
#include "UIWindow.h"

namespace {

// Runs messages through PushService and the app delegate against stubbed requests. Tests judge a
// message by its traces: the click report's body, the analytics event, and the views placed
// directly on the window.
class PushRoutingTest : public AppConfigTest {
protected:
    // The base set-up comes first because the lines after it use the inherited stubs and app
    // delegate. The registration id is stored before any message is opened, so a report's "rid"
    // can be compared with "rid-7".
    void SetUp() override {
        AppConfigTest::SetUp();
        stubs->stub(RequestStubs::pathIs("/qvapi/JPushClick"), StubbedReply::json({{"errcode", 0}}));
        NSUserDefaults::standardUserDefaults()->setObject("rid-7", AppDelegate::kPushRegistrationIdKey);
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        appDelegate->setWindow(window);
    }

    // The bodies of the "JPushClick" reports sent so far.
    std::vector<Json> clickReports() {
        std::vector<Json> bodies;
        // Walks the whole request log on each call, so the size counts reports since the test
        // began and the last element is the newest. A body that cannot be read becomes JSON null
        // instead of ending the parse with an error.
        for (auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/JPushClick")
                bodies.push_back(Json::parse(request.body.readAll().value_or("null")));
        return bodies;
    }

    // Opens a message the way the user does on newer systems.
    void open(const Json& payload) {
        bool completed = false;
        // The callback writes to a local by reference, so the queue is drained before this method
        // returns. Completion is expected of each opened message, including one whose routing is
        // held back.
        PushService::shared()->openNotification({payload, true}, [&completed] { completed = true; });
        runUntilIdle();
        EXPECT_TRUE(completed);
    }

    // Looks only at the window's direct subviews and gives the first notice found, or null when
    // there is none.
    std::shared_ptr<ZUVWinningNoticeView> shownNotice() const {
        for (const auto& view : window->subviews())
            if (auto notice = std::dynamic_pointer_cast<ZUVWinningNoticeView>(view)) return notice;
        return nullptr;
    }

    std::shared_ptr<UIWindow> window;
};

TEST_F(PushRoutingTest, AnOpenedMessageIsReportedAndRecordedByItsPageKey) {
    appDelegate->configJPush({});
    struct Case {
        Json payload;
        std::string value;
        Json dimensions;  // null: none sent
    };
    // The page key may be a number or text, and the event's value is text either way. An id under
    // "data" is sent as a number even when it came as text ("901" gives 901), while the live
    // room's data stays the text it was. Page 4 adds no dimension although it carries a uid.
    const std::vector<Case> cases = {
        {{{"page_key", 2}, {"data", {{"tid", 15}}}, {"_j_msgid", 77}}, "2", {{"s0021", 15}}},
        {{{"page_key", "1"}, {"data", {{"vid", "901"}}}, {"_j_msgid", "m-1"}}, "1", {{"s0021", 901}}},
        {{{"page_key", 3}, {"data", {{"liveData", R"({"roomid":5})"}}}}, "3", {{"s0021", R"({"roomid":5})"}}},
        {{{"page_key", 4}, {"data", {{"uid", 41}}}}, "4", nullptr},
        // An unknown page opens nothing but is reported all the same.
        {{{"page_key", 9}}, "9", nullptr},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Events are compared with the count taken just before opening, reports with the running
        // total: after case 2 there must be exactly 3 reports and one more event than before.
        size_t before = eventQueries("e3036").size();
        open(cases[i].payload);
        auto reports = clickReports();
        ASSERT_EQ(reports.size(), i + 1) << "case " << i;
        EXPECT_EQ(reports.back()["rid"], "rid-7");
        // The expected id goes through the same conversion helper, which also covers the last
        // three payloads, where "_j_msgid" is absent.
        EXPECT_EQ(reports.back()["msgid"], JsonValue::stringValue(JsonValue::member(cases[i].payload, "_j_msgid")));
        auto events = eventQueries("e3036");
        ASSERT_EQ(events.size(), before + 1) << "case " << i;
        EXPECT_EQ(queryValue(events.back(), "v"), cases[i].value);
        if (cases[i].dimensions.is_null())
            EXPECT_FALSE(hasKey(events.back(), "custom_dim")) << "case " << i;
        else
            EXPECT_EQ(Json::parse(queryValue(events.back(), "custom_dim")), cases[i].dimensions) << "case " << i;
    }
    EXPECT_EQ(PushService::shared()->handledNotifications().size(), cases.size()) << "the service hears each one";
}

TEST_F(PushRoutingTest, AMessageThatLaunchedTheAppBlocksRoutingUntilTheMainScreenTookIt) {
    appDelegate->configJPush({});
    // Both the launch flag and the kept message are set, as after a start from a notification. The
    // second message, for another page, must then leave neither a report nor an event, though its
    // completion still runs.
    appDelegate->isLaunch = true;
    appDelegate->pushDicData = {{"page_key", 1}, {"data", {{"vid", 5}}}};
    open({{"page_key", 2}, {"data", {{"tid", 15}}}});
    EXPECT_TRUE(clickReports().empty());
    EXPECT_TRUE(eventQueries("e3036").empty());
}

TEST_F(PushRoutingTest, AMessageArrivingInTheBackgroundIsRoutedOnlyWhenTheUserOpenedIt) {
    auto application = UIApplication::sharedApplication();
    // One payload is delivered twice, so the application's state is the only thing that differs
    // between the two deliveries.
    ValueMap payload = {{"page_key", Value(Json(2))}, {"data", Value(Json({{"tid", 3}}))}};
    std::vector<UIBackgroundFetchResult> results;
    auto collect = [&results](UIBackgroundFetchResult result) { results.push_back(result); };
    application->becomeActive();
    appDelegate->didReceiveRemoteNotificationFetchCompletionHandler(*application, payload, collect);
    runUntilIdle();
    EXPECT_TRUE(clickReports().empty()) << "active: the user did not tap it";
    // Follows the platform's order: an active application becomes inactive first and only then
    // enters the background.
    application->resignActive();
    application->enterBackground();
    appDelegate->didReceiveRemoteNotificationFetchCompletionHandler(*application, payload, collect);
    runUntilIdle();
    // The log is cumulative, so a single report means the background delivery sent it and the
    // active one still has none.
    EXPECT_EQ(clickReports().size(), 1u);
    // The fetch handler must be called once for each delivery with the same result, whether or not
    // the message was routed.
    EXPECT_EQ(results, (std::vector<UIBackgroundFetchResult>{UIBackgroundFetchResultNewData,
                                                             UIBackgroundFetchResultNewData}));
}

TEST_F(PushRoutingTest, AWinMessageInTheForegroundShowsTheNoticeOnlyForAWinNotYetAnnounced) {
    appDelegate->configJPush({});
    ZUVLoginToken::setLoginToken("tok-3", 3);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    // The answer is issue 42 for each request, so the two win messages below can differ only
    // through the issue remembered in between.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetUserNewestWinInfo"),
                StubbedReply::json({{"errcode", 0}, {"data", {{"issue", 42}, {"goodsName", "蓝牙耳机"}}}}));
    std::vector<int64_t> presented;
    auto present = [&presented](const Json& payload) {
        PushService::shared()->presentNotification({payload, true},
                                                   [&presented](int64_t options) { presented.push_back(options); });
    };
    present({{"page_key", 2}, {"data", {{"tid", 1}}}});
    runUntilIdle();
    EXPECT_EQ(shownNotice(), nullptr) << "only win messages ask";
    EXPECT_EQ(requestsTo("/qvapi/GetUserNewestWinInfo"), 0u);

    present({{"page_key", 4}, {"data", {{"uid", 3}}}});
    runUntilIdle();
    auto notice = shownNotice();
    ASSERT_TRUE(notice);
    // This stored issue is what keeps the second message quiet: the server answers 42 again, which
    // equals the remembered 42.
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 42) << "announced once";
    // Taken off the window so that the later null check can fail only because of a new notice.
    notice->removeFromSuperview();

    present({{"page_key", 4}, {"data", {{"uid", 3}}}});
    runUntilIdle();
    EXPECT_EQ(shownNotice(), nullptr) << "the same win is not announced again";
    // Three messages were presented, one for page 2 and two for page 4, and each must answer with
    // the alert option, notice or not.
    EXPECT_EQ(presented, std::vector<int64_t>(3, PushPresentationOptionAlert)) << "the banner shows every time";
    EXPECT_TRUE(clickReports().empty()) << "presenting is not opening";
}

TEST_F(PushRoutingTest, ReturningDuringASocialSignInShowsTheSigningInIndicator) {
    auto application = UIApplication::sharedApplication();
    // A first return with no sign-in running sets the baseline: the indicator is attached to
    // nothing. The same call after the flag is set must put it in the window with the signing-in
    // text.
    appDelegate->applicationWillEnterForeground(*application);
    EXPECT_EQ(ZUVProgressHUD::createHud()->superview(), nullptr);
    ZUVLogin::shareInstance()->isLogining = true;
    appDelegate->applicationWillEnterForeground(*application);
    auto hud = ZUVProgressHUD::createHud();
    EXPECT_EQ(hud->window(), window);
    EXPECT_EQ(hud->label()->text(), AppDelegate::kSigningInStatus);
    runUntilIdle();
}

}  // namespace
