// The in-app web page: loading, progress, title and close button, back
// within the page, outside schemes, and a reload after a recharge.
#include <gtest/gtest.h>

#include "UIApplication.h"
#include "UIButton.h"
#include "UIProgressView.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "WebPageTestFixture.h"

namespace {

using WebPageTest = WebPageTestFixture;

// The request is checked before the page is pushed, since loadUrl alone must start it. Frames
// follow from the bar: the close button ends at 20 + 44 = 64, so the progress strip and the web
// view both start there and the web view keeps 667 - 64 = 603 points.
TEST_F(WebPageTest, APageLoadsAfreshUnderTheBarWithProgressWhileItLoads) {
    auto page = ZUVWebViewController::create();
    page->loadUrl(NSURL::URLWithString(kFirst));
    auto& engine = engineOf(page);
    ASSERT_EQ(engine.requests.size(), 1u) << "loads before its view exists";
    EXPECT_EQ(engine.requests[0].url.absoluteString(), kFirst);
    EXPECT_EQ(engine.requests[0].cachePolicy, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(engine.requests[0].timeoutInterval, ZUVWebViewController::kLoadTimeout);
    // Both names have to be registered by the time the first request goes out, because a script in
    // the page may post to them as soon as it runs.
    EXPECT_TRUE(engine.scriptMessageHandlerNames().count("SuperCall"));
    EXPECT_TRUE(engine.scriptMessageHandlerNames().count("RetSuperCall"));

    navigation->pushViewController(page, false);
    auto progress = page->progressView();
    EXPECT_TRUE(progress->isHidden());
    EXPECT_EQ(progress->frame(), CGRectMake(0, 64, 375, 3));
    EXPECT_EQ(page->wkWebView()->frame(), CGRectMake(0, 64, 375, 667 - 64));
    EXPECT_EQ(page->closeButton()->frame(), CGRectMake(50, 20, 50, 44));
    bool shown = false;
    float shownProgress = 0;
    // Twenty half steps cover ten engine steps. Sampling twice per step means a progress value
    // that lasts one step cannot slip between two looks, and the highest value seen while the
    // strip is visible is kept.
    for (int step = 0; step < 20; ++step) {
        advance(ScriptedWebEngine::kStepInterval / 2);
        if (!progress->isHidden()) {
            shown = true;
            shownProgress = std::max(shownProgress, progress->progress());
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(shownProgress, 0.5f) << "shown up to the last step, hidden once complete";
    EXPECT_TRUE(progress->isHidden());
}

// A title given by the opener holds on the first page only; one link deeper the page's own title
// takes over and the close button appears. Without a given title the page's title is used from the
// start.
TEST_F(WebPageTest, TheScreensTitleStaysUntilTheUserFollowsALink) {
    auto titled = openPage(kFirst, "活动");
    EXPECT_EQ(titled->titleLabel()->text(), "活动");
    EXPECT_TRUE(titled->closeButton()->isHidden());
    engineOf(titled).clickLink(kSecond);
    advance(2);
    EXPECT_EQ(titled->titleLabel()->text(), "Second");
    EXPECT_FALSE(titled->closeButton()->isHidden());

    auto untitled = openPage(kThird);
    EXPECT_EQ(untitled->titleLabel()->text(), "Third") << "no title of its own: the page's";
    EXPECT_TRUE(untitled->closeButton()->isHidden());
    // A title the page sets after its load (or the engine reports late).
    engineOf(untitled).setTitle("Third, later");
    advance(1);
    EXPECT_EQ(untitled->titleLabel()->text(), "Third, later");
    // The earlier page must keep following its own engine even after a second page has been
    // opened.
    engineOf(titled).setTitle("Second, later");
    advance(1);
    EXPECT_EQ(titled->titleLabel()->text(), "Second, later");
}

TEST_F(WebPageTest, BackGoesBackInThePageBeforeItPopsAndCloseLeavesFromAnyDepth) {
    auto page = openPage(kFirst, "活动");
    engineOf(page).clickLink(kSecond);
    advance(2);
    // The bar's back arrow sends its action by name.
    ASSERT_TRUE(page->performAction("backAction"));
    advance(2);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->wkWebView()->URL()->absoluteString(), kFirst);
    EXPECT_EQ(page->titleLabel()->text(), "活动");
    EXPECT_TRUE(page->closeButton()->isHidden());
    page->performAction("backAction");
    advance(2);
    EXPECT_EQ(navigation->topViewController(), first) << "back on the first page pops";

    // The weak pointer is set inside the block and read after it, when the test's own strong
    // reference is gone. Anything that still holds the page then, such as a handler cycle, makes
    // the expiry check fail.
    std::weak_ptr<ZUVWebViewController> weakDeep;
    {
        auto deep = openPage(kFirst);
        engineOf(deep).clickLink(kSecond);
        advance(2);
        engineOf(deep).clickLink(kThird);
        advance(2);
        // Two links deep, the back action would need three calls to leave; the close button needs
        // one tap.
        deep->closeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        weakDeep = deep;
    }
    advance(2);
    EXPECT_EQ(navigation->topViewController(), first);
    EXPECT_TRUE(weakDeep.expired()) << "a popped page is released; its message handlers do not hold it";
}

// The history is first, second, third when loadUrl is called. Afterwards the back list holds just
// the first page, so second and third were dropped and the new load was put on top of the oldest
// entry.
TEST_F(WebPageTest, LoadingAgainStartsAFreshHistoryAfterTheOldestPage) {
    auto page = openPage(kFirst);
    engineOf(page).clickLink(kSecond);
    advance(2);
    engineOf(page).clickLink(kThird);
    advance(2);
    page->loadUrl(NSURL::URLWithString(kSecond));
    advance(3);
    auto view = page->wkWebView();
    EXPECT_EQ(view->URL()->absoluteString(), kSecond);
    auto back = view->backForwardList()->backList();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->URL()->absoluteString(), kFirst);
    EXPECT_FALSE(view->canGoForward());
}

// One scheme is marked as openable and the other is not. Both links are clicked, only the first
// reaches the system, and the page stays on top in either case.
TEST_F(WebPageTest, LinksToOtherSchemesAreHandedToTheSystemWhenItCanOpenThem) {
    auto application = UIApplication::sharedApplication();
    application->urlOpener().setSchemeOpenable("weixin", true);
    auto page = openPage(kFirst);
    engineOf(page).clickLink("weixin://dl/business/?t=1");
    engineOf(page).clickLink("nosuchapp://open");
    advance(2);
    EXPECT_EQ(application->urlOpener().openedURLs(), std::vector<std::string>{"weixin://dl/business/?t=1"});
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(WebPageTest, AnAddressThatIsNoWebPageIsNeverLoaded) {
    auto page = openPage(kFirst);
    auto& engine = engineOf(page);
    ASSERT_EQ(engine.requests.size(), 1u);
    // The pause after each address gives a wrongly accepted one time to reach the engine, where it
    // would raise the request count above 1.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>"}) {
        page->loadUrl(NSURL::URLWithString(refused));
        advance(1);
    }
    EXPECT_EQ(engine.requests.size(), 1u);
}

// The given title is still shown after the failure, and no screen is popped or pushed.
TEST_F(WebPageTest, AFailedLoadOnlyHidesTheProgressAndUpdatesTheBar) {
    auto page = openPage(kFirst, "活动");
    engineOf(page).clickLink("https://www.quavel.test/missing.html");
    advance(2);
    EXPECT_TRUE(page->progressView()->isHidden());
    EXPECT_EQ(page->titleLabel()->text(), "活动");
    EXPECT_EQ(navigation->topViewController(), page);
}

TEST_F(WebPageTest, OnlyASuccessfulRechargeReloadsThePageItWasOpenedWith) {
    auto page = openPage(kFirst);
    engineOf(page).clickLink(kSecond);
    advance(2);
    auto recharge = ZUVCoinBanlaceController::create();
    // Counted after the link was followed, so the later checks measure what the recharge callbacks
    // add and nothing else.
    size_t before = engineOf(page).requests.size();
    page->rechargeSuccess(*recharge, false);
    advance(2);
    EXPECT_EQ(engineOf(page).requests.size(), before);
    EXPECT_EQ(page->wkWebView()->URL()->absoluteString(), kSecond);
    // The page shows the second address at this point, yet the one extra request goes to the
    // address first passed to it, not to the current one.
    page->rechargeSuccess(*recharge, true);
    advance(3);
    ASSERT_EQ(engineOf(page).requests.size(), before + 1);
    EXPECT_EQ(engineOf(page).requests.back().url.absoluteString(), kFirst);
    EXPECT_EQ(page->wkWebView()->URL()->absoluteString(), kFirst);
}

}  // namespace
