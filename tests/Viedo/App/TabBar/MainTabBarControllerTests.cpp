// The main tab bar: its bar and tabs, taps on the tabs and the centre
// button, the unread dot, the welcome notice, the push message that
// launched the app, an upload's jump to the follow tab and the splash ad
// handed over by the launch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/AppConfigTest.h"
#include "../../UI/Player/PlayerNotificationLog.h"
#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/TabBar/ZUVTabBar.h"
#include "App/ZUVBaseNavigationController.h"
#include "Clock.h"
#include "Common/Badge/UITabBar+badge.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Finger.h"
#include "PushService.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "ScriptedWeb.h"
#include "SingletonRegistry.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Home/ZUVListViewController.h"
#include "UI/Notify/ZUVNotifyModel.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UI/Recording/ZUVCaptureViewController.h"
#include "UI/Viedo/ZUVFetchVideoViewController.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"
#include "UIApplication.h"
#include "UIVisualEffectView.h"
#include "UIWindow.h"

namespace {

using Texts = std::vector<std::string>;

// Tab screens that write down which of the tab bar's hooks reached them.
class TabSpyHome : public ZUVHomePageController {
public:
    // Replaces the home screen's own reaction to a repeated tap without calling the base, so a tap
    // leaves a log entry and no scrolling or reloading.
    void changeToolBarAgainSelect() override { hooks->push_back("home again"); }
    // Borrowed from the fixture, not owned. It is null until makeTabSpy sets it, so a spy built
    // without that helper would crash at its first hook.
    Texts* hooks = nullptr;
};
class TabSpyFollow : public ZUVMainFollowController {
public:
    // Each hook writes a text of its own, so a test can tell a first selection from a repeated tap
    // and from the jump made for an upload.
    void eventForTapTabbarController() override { hooks->push_back("follow selected"); }
    void changeToolBarAgainSelect() override { hooks->push_back("follow again"); }
    void changeIndexForUoloadVideo() override { hooks->push_back("follow upload"); }
    // Only the tab bar's hooks: the tab's own first appearance (which turns
    // a signed-out user to its second page and stops the feed's player) is
    // the follow tab's tests' concern.
    void viewDidAppear(bool animated) override { UIViewController::viewDidAppear(animated); }
    Texts* hooks = nullptr;
};
class TabSpyLists : public ZUVListViewController {
public:
    void eventForTapTabbarController() override { hooks->push_back("lists selected"); }
    void changeToolBarAgainSelect() override { hooks->push_back("lists again"); }
    Texts* hooks = nullptr;
};
class TabSpyMine : public ZUVMyCenterController {
public:
    // The same text is expected for the first tap on this tab and for a repeated one, since both
    // ask this hook for a reload.
    void needReloadMyCenterData() override { hooks->push_back("mine reload"); }
    Texts* hooks = nullptr;
};

// Builds a spy that can stand in for one tab. It takes over the tab bar item of the screen it
// replaces, so title and icons stay as they were, and tabButton, which looks buttons up by item,
// still finds the right one.
template <class Spy>
std::shared_ptr<Spy> makeTabSpy(Texts* hooks, const UIViewControllerPtr& replaced) {
    auto spy = createObject<Spy>();
    spy->hooks = hooks;
    spy->setTabBarItem(replaced->tabBarItem());
    return spy;
}

class MainTabBarTest : public AppConfigTest {
protected:
    void SetUp() override {
        AppConfigTest::SetUp();
        // Routing a launching push reports the click to this path. The stub answers it, and the
        // push test counts the requests made.
        stubs->stub(RequestStubs::pathIs("/qvapi/JPushClick"), StubbedReply::json({{"errcode", 0}}));
        // The lists tab asks for its rank lists when first shown; none here.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetBangList"),
                    StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    }

    // A new main screen on the window's root navigation controller, as the
    // launch opens it, under this configuration; `prepare` runs before it
    // shows.
    void open(const Json& configuration = Json::object(),
              const std::function<void(ZUVMainTabBarController&)>& prepare = nullptr) {
        // The configuration goes in before the screen is created because the kind of bar depends
        // on it: with hideUploadBtn at 1 the bar is not a ZUVTabBar.
        manager->setVersionInfo(configuration);
        tabs = ZUVMainTabBarController::create();
        // At this point the screen exists but neither the navigation controller nor the window has
        // it yet, so whatever is set here is in place when the first appearance runs.
        if (prepare) prepare(*tabs);
        navigation = ZUVBaseNavigationController::createWithRootViewController(tabs);
        window = UIWindow::create();
        // The app delegate gets the same window, so code that asks the delegate for it finds the
        // screen under test. A test may call open() repeatedly; each call puts a new window here.
        appDelegate->setWindow(window);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Layout is forced so that button frames can be read and tapped at once; running until
        // idle then finishes the work that the appearance queued.
        window->layoutIfNeeded();
        runUntilIdle();
    }

    // The tabs replaced by screens that log the hooks.
    void useSpies() {
        // A copy of the present tabs, taken before they are replaced, because the spies need the
        // old screens' bar items. Home, follow, lists and mine must keep this order, as the tests
        // address tabs by index.
        auto shown = tabs->viewControllers();
        tabs->setViewControllers({makeTabSpy<TabSpyHome>(&hooks, shown[0]), makeTabSpy<TabSpyFollow>(&hooks, shown[1]),
                                  makeTabSpy<TabSpyLists>(&hooks, shown[2]), makeTabSpy<TabSpyMine>(&hooks, shown[3])},
                                 false);
        // The new set of tabs needs a layout pass before the finger can hit its buttons.
        window->layoutIfNeeded();
    }

    // Goes from the tab's item to its button instead of counting the bar's subviews, so the centre
    // button does not shift the index. An index past the last tab throws from at().
    std::shared_ptr<UITabBarButton> tabButton(size_t index) {
        return tabs->tabBar()->buttonForItem(tabs->viewControllers().at(index)->tabBarItem());
    }

    void tapTab(size_t index) {
        finger.tap(tabButton(index));
        runUntilIdle();
    }

    // The mine tab is index 3 among the controllers, but its dot uses slot 4, because slot 2
    // belongs to the centre button. The result is null while no dot is shown.
    UIViewPtr unreadDot() { return tabs->tabBar()->viewWithTag(UITabBar_badge::kDotTagBase + 4); }

    // "position page" of every tab-bar event recorded so far.
    Texts tabEvents() {
        // Rebuilt from the recorded requests at each call and not reset between taps, so a caller
        // that wants one tap's events compares with an earlier size. A query with pos Tab01 and
        // s0002 A01 becomes "Tab01 A01"; a missing s0002 becomes "?".
        Texts events;
        for (const auto& query : eventQueries("e3001"))
            events.push_back(queryValue(query, "pos") + " " +
                             Json::parse(queryValue(query, "custom_dim")).value("s0002", "?"));
        return events;
    }

    // Sets person, token and state directly, without a login request. Tests that need the
    // login-success notification post it themselves.
    static void signIn(int64_t uid) {
        auto me = ZUVPersonInfo::create();
        me->uid = uid;
        ZUVPersonInfo::setMyself(me);
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(uid), uid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }

    // The defaults match the fallbacks used when a column is NULL.
    struct OfficialRow {
        std::string content;
        int64_t subtype = 0;
        double time = 0;
    };
    static std::vector<OfficialRow> officialRows(int64_t myuid) {
        std::vector<OfficialRow> found;
        // The block fills a local by reference, which works because the queue runs it to its end
        // before returning. A query without a result set leaves the list empty.
        ZUVDatabaseManager::currentManager()->databaseQueue()->inDatabase([&](SQLiteDatabase& database) {
            auto rows = database.executeQuery(
                "SELECT content, notify_subtype, notify_time FROM NotifyOfficial WHERE myuid = ?", {myuid});
            while (rows && rows->next())
                found.push_back({rows->textForColumnIndex(0).value_or(""), rows->int64ForColumnIndex(1).value_or(0),
                                 rows->doubleForColumnIndex(2).value_or(0)});
        });
        return found;
    }

    // Leaves the main screen for a pushed one and comes back.
    void appearAgain() {
        // Both moves are unanimated, so the main screen disappears and appears again without any
        // animation time to wait for. This runs its appearance code a second time on the same
        // instance.
        navigation->pushViewController(UIViewController::create(), false);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }

    // open() replaces the controller, its navigation controller and the window together, so after
    // a second open() these refer to the newest screen.
    std::shared_ptr<ZUVMainTabBarController> tabs;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<UIWindow> window;
    Texts hooks;
    Finger finger;
};

// The bar is 375 wide and split into five slots of 75. The four tabs take slots 0, 1, 3 and 4,
// hence the left edges 0, 75, 225 and 300, and the slot from 150 to 225 is left to the centre
// button.
TEST_F(MainTabBarTest, FourSkinnedTabsAroundTheCentreButton) {
    open();
    auto bar = std::dynamic_pointer_cast<ZUVTabBar>(tabs->tabBar());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isTranslucent());
    // The shadow image itself must be set and merely hold no picture: with a null shadow image
    // UIKit would draw its default hairline.
    EXPECT_EQ(bar->shadowImage()->cgImage(), nullptr) << "no hairline";
    bool blurred = false;
    for (const auto& view : bar->subviews()) blurred |= std::dynamic_pointer_cast<UIVisualEffectView>(view) != nullptr;
    EXPECT_TRUE(blurred);

    struct Tab {
        const char* title;
        const char* icon;
        const char* selectedIcon;
        double left;
    };
    const std::vector<Tab> expected = {{"首页", "tabbar_home_nor", "tabbar_home_sel", 0},
                                       {"关注", "tabbar_follow_nor", "tabbar_follow_sel", 75},
                                       {"榜单", "tabbar_bang_nor", "tabbar_bang_sel", 225},
                                       {"我的", "tabbar_my_nor", "tabbar_my_sel", 300}};
    // Asserted, not just expected, because the lines below index the controllers directly.
    ASSERT_EQ(tabs->viewControllers().size(), expected.size());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVHomePageController>(tabs->viewControllers()[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVMainFollowController>(tabs->viewControllers()[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVListViewController>(tabs->viewControllers()[2]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVMyCenterController>(tabs->viewControllers()[3]));
    auto normal = UIColor_Extend::colorWithRGBHex(0x999999);
    auto selected = UIColor_Extend::colorWithRGBHex(0xE6453C);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        auto item = tabs->viewControllers()[i]->tabBarItem();
        EXPECT_EQ(item->title(), expected[i].title);
        ASSERT_TRUE(item->image() && item->selectedImage());
        EXPECT_EQ(item->image()->name(), expected[i].icon);
        EXPECT_EQ(item->selectedImage()->name(), expected[i].selectedIcon);
        // Original rendering keeps the icons' own colours; as templates they would be painted in
        // the bar's tint.
        EXPECT_EQ(item->image()->renderingMode(), UIImageRenderingModeAlwaysOriginal);
        EXPECT_EQ(item->titlePositionAdjustment(), (UIOffset{0, -5}));
        auto button = tabButton(i);
        EXPECT_EQ(button->frame(), CGRectMake(expected[i].left, 0, 75, UITabBarHeight));
        // Home is selected when the screen opens, so its title alone wears the selected colour.
        EXPECT_TRUE(button->titleLabel()->textColor()->isEqual(i == 0 ? *selected : *normal));
    }
    auto center = bar->buttonCenter();
    ASSERT_TRUE(center);
    // The middle of the free slot: 150 + 75 / 2 = 187.5.
    EXPECT_EQ(center->center(), CGPointMake(187.5, UITabBarHeight / 2));
    EXPECT_EQ(center->imageForState(UIControlStateNormal)->name(), "tabbar_camera");
}

TEST_F(MainTabBarTest, WithTheUploadButtonHiddenTheDotStillSitsOverTheMineTab) {
    // The counters are raised before any screen exists, so the dot has to come from the stored
    // total when the screen loads, not from a change announced later.
    UpdateUnreadOfficialCount(1, true);
    AddUnreadToTotalByType(ZUVNotifyKindOfficial);
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        open({{"hideUploadBtn", hidden ? 1 : 0}});
        auto bar = tabs->tabBar();
        // The cast gives null exactly when a plain bar is in use, which is the case expected for
        // the hidden button.
        EXPECT_EQ(std::dynamic_pointer_cast<ZUVTabBar>(bar) == nullptr, hidden);
        ASSERT_EQ(bar->itemButtons().size(), 4u);
        auto dot = unreadDot();
        ASSERT_TRUE(dot) << "the stored unread total shows at once";
        // The dot keeps its slot 4 tag in both layouts, but without the centre button the tabs are
        // spaced differently. Comparing frames catches a dot placed by the five-slot spacing,
        // which the tag alone would not.
        EXPECT_TRUE(CGRectContainsRect(tabButton(3)->frame(), dot->frame()));
        EXPECT_FALSE(CGRectIntersectsRect(tabButton(2)->frame(), dot->frame()));
    }
}

TEST_F(MainTabBarTest, TapsOnTheTabs) {
    open();
    useSpies();
    PlayerNotificationLog player;
    struct Step {
        size_t tap;
        int64_t selectedAfter;
        Texts hooks;
        Texts events;
        int64_t playerStops;
    };
    // The steps form one sequence, each starting from the tab the previous one left selected. The
    // player stops when the selection changes: tapping home while on home gives 0, moving on to
    // follow gives 1. "Refused" concerns the selection; the hook and the event still happen.
    // Coming back to home at the end calls no hook but still records its event.
    const std::vector<Step> steps = {
        {0, 0, {"home again"}, {"Tab01 A01"}, 0},
        {1, 1, {"follow selected"}, {"Tab02 A17"}, 1},
        {1, 1, {"follow again"}, {"Tab02 A17"}, 0},  // refused
        {2, 2, {"lists selected"}, {"Tab04 A20"}, 1},
        {2, 2, {"lists again"}, {"Tab04 A20"}, 0},  // refused
        {3, 3, {"mine reload"}, {"Tab05 A05"}, 1},
        {3, 3, {"mine reload"}, {"Tab05 A05"}, 0},
        {0, 0, {}, {"Tab01 A01"}, 1},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const auto& step = steps[i];
        hooks.clear();
        // Events and stops add up over the whole test, so each step notes where they stand first
        // and then checks just what its own tap added.
        size_t eventsBefore = tabEvents().size();
        int64_t stopsBefore = player.stops();
        tapTab(step.tap);
        EXPECT_EQ(tabs->selectedIndex(), step.selectedAfter);
        EXPECT_EQ(hooks, step.hooks);
        Texts events = tabEvents();
        // Cuts off the events of earlier steps. With three recorded before the tap, the comparison
        // starts at the fourth, so an extra event would fail the step too.
        EXPECT_EQ(Texts(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end()), step.events);
        EXPECT_EQ(player.stops() - stopsBefore, step.playerStops);
    }
}

TEST_F(MainTabBarTest, TheCentreButtonPresentsRecordingInAPlainNavigationController) {
    open();
    PlayerNotificationLog player;
    // The static cast relies on the default configuration, under which the bar is a ZUVTabBar;
    // with the upload button hidden there would be no centre button to tap.
    finger.tap(std::static_pointer_cast<ZUVTabBar>(tabs->tabBar())->buttonCenter());
    // Gives the presentation animation time to end before the presented screen is examined.
    advance(1);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(tabs->presentedViewController());
    ASSERT_TRUE(presented);
    // ZUVBaseNavigationController is itself accepted by the cast above, so a separate check is
    // needed to show that the plain class is used.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUVBaseNavigationController>(presented));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVFetchVideoViewController>(presented->topViewController()));
    EXPECT_EQ(appDelegate->tmpNavi(), presented);
    EXPECT_EQ(tabEvents(), Texts{"Tab03 A06"});
    EXPECT_EQ(player.stops(), 1);

    // The capture screen's close button ends it; the delegate does not keep it.
    auto recording = std::static_pointer_cast<ZUVFetchVideoViewController>(presented->topViewController());
    recording->captureViewController()->backAction();
    advance(1);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    // The test's own strong references must go first. While either is held the navigation
    // controller could stay alive, and a null tmpNavi would not show that the delegate holds it
    // weakly.
    presented.reset();
    recording.reset();
    EXPECT_EQ(appDelegate->tmpNavi(), nullptr);
}

TEST_F(MainTabBarTest, TheUnreadDotFollowsTheUnreadTotal) {
    open();
    EXPECT_FALSE(unreadDot());
    // The counter of one kind and the total are separate steps: the first stores the likes, the
    // second adds that kind to the total, which the dot follows. On the way back the counter is
    // set to 0 and the total recounted.
    UpdateUnreadLikeCount(2, true);
    AddUnreadToTotalByType(ZUVNotifyKindLike);
    EXPECT_TRUE(unreadDot());
    UpdateUnreadLikeCount(0, false);
    RecountUnreadMessages();
    EXPECT_FALSE(unreadDot());

    // Valid slots run from 0 to 4, so index 5 is the first one past the end and must leave no view
    // behind.
    tabs->changeBadgeShowOnItemIndex(5, false);
    EXPECT_FALSE(tabs->tabBar()->viewWithTag(UITabBar_badge::kDotTagBase + 5)) << "only five slots";
}

TEST_F(MainTabBarTest, TheWelcomeNoticeIsStoredOncePerUser) {
    open();
    EXPECT_TRUE(officialRows(0).empty()) << "nobody signed in";

    // Signing in comes before open() because the notice is stored for the user who is current
    // while the screen starts.
    signIn(41);
    open();
    auto rows = officialRows(41);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].content, ZUVMainTabBarController::kWelcomeNoticeContent);
    EXPECT_EQ(rows[0].subtype, 3);
    // The notice is dated ten seconds before the clock's present time.
    EXPECT_DOUBLE_EQ(rows[0].time, Clock::wallTime() - 10);
    EXPECT_EQ(UnreadOfficialCount(), 1);
    EXPECT_EQ(UnreadMessageCount(), 1);
    EXPECT_TRUE(unreadDot());

    // A second screen for the same user adds neither a row nor an unread count, so the two go
    // together: what is not stored is not counted.
    open();
    EXPECT_EQ(officialRows(41).size(), 1u) << "the next start finds the notice";
    EXPECT_EQ(UnreadOfficialCount(), 1);

    // A sign-in of a user without a notice stores one for him, uncounted.
    signIn(42);
    // The first notification stores the row for user 42 and the second finds it there. The
    // official count of 1 is still the one from user 41's notice.
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    PostNotification(ZUVLoginService::kLoginSuccessNotification);
    EXPECT_EQ(officialRows(42).size(), 1u);
    EXPECT_EQ(UnreadOfficialCount(), 1);
}

// Follows one payload through three appearances: held back without a configuration, routed once
// there is one, then gone.
TEST_F(MainTabBarTest, TheLaunchingPushIsRoutedAtTheFirstAppearanceWithAConfiguration) {
    Json payload = {{"page_key", 1}, {"data", {{"vid", 5}}}, {"_j_msgid", 77}};
    appDelegate->pushDicData = payload;
    appDelegate->isLaunch = true;
    manager->isFailedForGetAppConfigInfo = true;
    manager->isShowControllerRecommend = true;
    open();
    EXPECT_EQ(requestsTo("/qvapi/JPushClick"), 0u) << "waits for the configuration";
    // The payload must survive the failed attempt whole, since the next appearance reads it again.
    EXPECT_EQ(appDelegate->pushDicData, payload);

    manager->isFailedForGetAppConfigInfo = false;
    appearAgain();
    EXPECT_EQ(requestsTo("/qvapi/JPushClick"), 1u);
    ASSERT_EQ(eventQueries("e3036").size(), 1u);
    EXPECT_EQ(queryValue(eventQueries("e3036")[0], "v"), "1");
    auto home = std::static_pointer_cast<ZUVHomePageController>(tabs->viewControllers()[0]);
    EXPECT_TRUE(home->controllerRecommendCurrent()->isGotoPushController());
    // Routing clears the recommendation flag, the payload and the launch flag. The cleared payload
    // and launch flag leave the next appearance nothing to route, so the request count stays at 1.
    EXPECT_FALSE(manager->isShowControllerRecommend);
    EXPECT_TRUE(appDelegate->pushDicData.is_null());
    EXPECT_FALSE(appDelegate->isLaunch);

    appearAgain();
    EXPECT_EQ(requestsTo("/qvapi/JPushClick"), 1u) << "routed once";
}

TEST_F(MainTabBarTest, AnUploadTurnsToTheFollowTab) {
    open();
    useSpies();
    // Starts from the mine tab so that the jump to index 1 is a real change, then drops that tap's
    // own "mine reload" from the log.
    tapTab(3);
    hooks.clear();
    PostNotification(ZUVMainTabBarController::kUploadTaskBeginNotification);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The upload hook must be the sole entry: a jump made by the program does not count as a tap
    // on the tab.
    EXPECT_EQ(hooks, Texts{"follow upload"});
}

TEST_F(MainTabBarTest, TheSplashAdHandedOverIsCountedAndForgotten) {
    auto ad = [](uint32_t id) {
        auto info = ZUVLaunchAdInfo::create();
        info->kpAdId = id;
        info->kpAdType = 2;
        info->kpAdGoUrl = "https://www.quavel.test/promo";
        return info;
    };
    // The launch covers the new screen with the ad.
    open(Json::object(), [&](ZUVMainTabBarController& screen) {
        // The flag and the ad are set before configAdView, which puts the ad up from them.
        screen.setShowAdView(true);
        screen.setAdInfo(ad(7));
        screen.configAdView();
    });
    EXPECT_EQ(ZUVLaunchAdvManager::sharedAdManager()->currentAdid(), "7") << "counted as shown";
    EXPECT_FALSE(tabs->showAdView()) << "only until the first appearance";
    // Lets the countdown and the fade run out with no tap; after that the screen must have let go
    // of the ad.
    advance(ZUVLaunchAdView::kFirstCountDownAtLeast + ZUVLaunchAdView::kFadeDuration);
    EXPECT_EQ(tabs->adInfo(), nullptr) << "the ad ended untapped";

    // The onboarding hands over an ad that was tapped there: it is opened
    // at the first appearance, not shown or counted again.
    // Its page opens on the scripted web engine: a unit test starts no real
    // one and reaches no outside address.
    ScriptedWeb::install();
    // Here showAdView is left unset and configAdView is not called. The current id staying "7"
    // below shows that ad 8 was not counted.
    open(Json::object(), [&](ZUVMainTabBarController& screen) { screen.setAdInfo(ad(8)); });
    EXPECT_EQ(tabs->adInfo(), nullptr);
    EXPECT_EQ(ZUVLaunchAdvManager::sharedAdManager()->currentAdid(), "7");
}

TEST_F(MainTabBarTest, TheLaunchOpensTheMainScreenOnTheAppsNavigationController) {
    stubs->stub(RequestStubs::pathIs("/qvapi/LoginByToken"),
                StubbedReply::json(configReply({{"time", kServerTime}, {"uid", 41}, {"token", "tok-41"}, {"type", 2},
                                                {"UpType", 0}, {"showWelcome", 0}, {"kpAdIdList", Json::array()}})));
    // This test goes through the app delegate's own launch instead of open(), so the fixture's
    // tabs, navigation and window stay empty and the screen is looked up from the delegate's
    // window.
    ASSERT_TRUE(appDelegate->didFinishLaunchingWithOptions(*UIApplication::sharedApplication(), {}));
    runUntilIdle();
    advance(1);
    auto root = std::dynamic_pointer_cast<ZUVBaseNavigationController>(appDelegate->window()->rootViewController());
    ASSERT_TRUE(root);
    auto main = std::dynamic_pointer_cast<ZUVMainTabBarController>(root->topViewController());
    ASSERT_TRUE(main);
    EXPECT_TRUE(root->isNavigationBarHidden());
    EXPECT_FALSE(main->showAdView()) << "cleared at the first appearance";
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVTabBar>(main->tabBar()));
}

TEST_F(MainTabBarTest, LoadingSetsThePushServiceUpAndStartsTheReceiptReSender) {
    manager->launchOptions = {{"UIApplicationLaunchOptionsURLKey", Value("quavel://x")}};
    // Asks the registry instead of the singleton's accessor, so the question does not create the
    // object. The check before open() makes the one at the end meaningful.
    EXPECT_FALSE(SingletonRegistry::exists<ZUVPaymentFailedRepeat>());
    open();
    auto pushRequests = PushService::shared()->requests();
    ASSERT_FALSE(pushRequests.empty());
    // Looks at the last request, so earlier ones that may be in the list do not matter. The launch
    // options are compared by their keys, not their values.
    EXPECT_EQ(pushRequests.back().kind, PushService::Request::Setup);
    EXPECT_EQ(pushRequests.back().options.appKey, kPushKey);
    EXPECT_EQ(pushRequests.back().options.launchOptionKeys, Texts{"UIApplicationLaunchOptionsURLKey"});
    EXPECT_TRUE(SingletonRegistry::exists<ZUVPaymentFailedRepeat>());
}

}  // namespace
