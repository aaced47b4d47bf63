/*
 * Follows page loads through a WKWebView backed by a scripted web and a clock that the tests move
 * by hand. A load is first put to the navigation delegate, then starts, and ends in a commit and
 * finish or in a failure; the log records these steps as short strings. Taking the log empties its
 * entries, so each check sees just what happened since the previous one. runUntilIdle delivers
 * work already queued, while advance also lets time pass, which page answers and timeouts wait
 * for.
 */
#include <vector>

#include "URLError.h"
#include "WebViewTestSupport.h"

namespace {

using Entries = std::vector<std::string>;

// Registers three pages that answer normally. An address that no test has added fails as an
// unknown host, so tests needing a slow or redirecting page add their own.
class WKWebViewLoadingTest : public ScriptedWebViewTest {
protected:
    void SetUp() override {
        ScriptedWebViewTest::SetUp();
        web->addPage("https://m.example.com/a", ScriptedPage::titled("Page A"));
        web->addPage("https://m.example.com/b", ScriptedPage::titled("Page B"));
        web->addPage("https://m.example.com/c", ScriptedPage::titled("Page C"));
    }

    // Keeps the order of the items and turns one without a URL into an empty string, so the length
    // still matches the list.
    std::vector<std::string> urls(const std::vector<WKBackForwardListItemPtr>& items) {
        std::vector<std::string> texts;
        for (const auto& item : items) texts.push_back(item->URL() ? item->URL()->absoluteString() : "");
        return texts;
    }
};

TEST_F(WKWebViewLoadingTest, ALoadAsksTheDelegateThenStartsCommitsAndFinishesOneNavigation) {
    std::vector<double> progress;
    // The vector is declared before the observation and so is destroyed after it, which keeps the
    // reference captured by the callback valid.
    auto observation = webView->observeValueForKeyPath("estimatedProgress", NSKeyValueObservingOptionNew,
                                                       [&](const KeyValueChange& change) {
                                                           progress.push_back(change.newValue.json().get<double>());
                                                       });
    std::vector<std::string> titles;
    auto titleObservation = webView->observeValueForKeyPath(
        "title", NSKeyValueObservingOptionNew,
        [&](const KeyValueChange& change) { titles.push_back(change.newValue.json().get<std::string>()); });

    URLRequest request(url("https://m.example.com/a"), URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30);
    auto navigation = webView->loadRequest(request);
    ASSERT_TRUE(navigation);
    // No time passes here, so the load gets as far as its start and stays there. That makes the
    // state between start and commit visible: the view is loading and already reports the new URL.
    runUntilIdle();
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/a", "start"}));
    EXPECT_TRUE(webView->isLoading());
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/a");
    advance(1);

    EXPECT_EQ(log->take(), (Entries{"commit", "finish"}));
    // Every callback must carry the same navigation object that loadRequest returned, since that
    // is how a caller matches events to its load.
    for (const auto& each : log->navigations) EXPECT_EQ(each, navigation);
    EXPECT_EQ(log->actions.at(0)->navigationType, WKNavigationTypeOther);
    EXPECT_FALSE(log->actions.at(0)->userGesture);
    // Only changes are reported, so the value from before the load is missing from the list.
    EXPECT_EQ(progress, (std::vector<double>{0.1, 0.5, 1.0}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Page A"}));
    EXPECT_FALSE(webView->isLoading());
    // What the engine was asked to load: the request whole.
    ASSERT_EQ(engine().requests.size(), 1u);
    EXPECT_EQ(engine().requests[0].cachePolicy, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(engine().requests[0].timeoutInterval, 30);
}

TEST_F(WKWebViewLoadingTest, ARequestWithoutAnAnswerTimesOutOnceAfterItsInterval) {
    web->addPage("https://slow.example.com/", ScriptedPage::hanging());
    webView->loadRequest(URLRequest(url("https://slow.example.com/"), URLRequestCachePolicy::UseProtocolCachePolicy, 30));
    // Stops just short of the 30 second interval; the next step of 0.2 brings the clock to 30.1
    // and past it.
    advance(29.9);
    EXPECT_EQ(log->take(), (Entries{"decide https://slow.example.com/", "start"}));

    advance(0.2);
    advance(1);
    // The engine's own cancellation of the stopped load is not a second report.
    EXPECT_EQ(log->take(), (Entries{"fail provisional -1001"}));
    EXPECT_TRUE(URLError::isKind(log->errors.at(0), URLErrorKind::TimedOut));
    EXPECT_EQ(URLError::failingURL(log->errors.at(0)), "https://slow.example.com/");
    // The timeout also stops the engine's load, and does so once.
    EXPECT_EQ(engine().stops, 1);
    EXPECT_FALSE(webView->isLoading());

    // A page that answers in time never times out.
    webView->loadRequest(URLRequest(url("https://m.example.com/a"), URLRequestCachePolicy::UseProtocolCachePolicy, 30));
    // Twice the interval, so a timer left running after the finish would show up as an extra
    // failure in the log.
    advance(60);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/a", "start", "commit", "finish"}));
}

TEST_F(WKWebViewLoadingTest, PolicyAnswersDecideWhetherANavigationHappens) {
    open("https://m.example.com/a");
    log->take();

    // A tapped link reaches the delegate with its URL and the tap.
    engine().clickLink("tel:10086");
    // Set after the click and still in force, because the delegate is not asked inside clickLink
    // but when the clock moves.
    log->answer = NavigationLog::Answer::Cancel;
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide tel:10086"}));
    EXPECT_EQ(log->actions.back()->navigationType, WKNavigationTypeLinkActivated);
    EXPECT_TRUE(log->actions.back()->userGesture);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/a");

    // A cancelled load of the app's own never starts and never times out.
    webView->loadRequest(URLRequest(url("https://m.example.com/b")));
    advance(120);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/b"}));

    // A decision handler dropped without an answer cancels.
    log->answer = NavigationLog::Answer::Hold;
    engine().clickLink("https://m.example.com/c");
    advance(1);
    ASSERT_EQ(log->heldDecisions.size(), 1u);
    // Destroys the only handler kept for this decision without calling it.
    log->heldDecisions.clear();
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/c"}));
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/a");

    // A held one answered later goes ahead then.
    engine().clickLink("https://m.example.com/c");
    advance(1);
    log->heldDecisions.at(0)(WKNavigationActionPolicyAllow);
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/c", "start", "commit", "finish"}));

    // A window a page opens is asked about but never opens.
    log->answer = NavigationLog::Answer::Allow;
    engine().openWindow("https://m.example.com/b");
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/b"}));
    EXPECT_TRUE(log->actions.back()->targetsNewWindow);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/c");
}

TEST_F(WKWebViewLoadingTest, HistoryGoesBackForwardAndToAnItemKeepingItemIdentities) {
    std::vector<bool> canGoBack;
    auto observation = webView->observeValueForKeyPath(
        "canGoBack", NSKeyValueObservingOptionNew,
        [&](const KeyValueChange& change) { canGoBack.push_back(change.newValue.json().get<bool>()); });
    // Nothing has been loaded yet, so there is no item to return to and no navigation is handed
    // out.
    EXPECT_FALSE(webView->goBack());
    open("https://m.example.com/a");
    engine().clickLink("https://m.example.com/b");
    advance(1);
    engine().clickLink("https://m.example.com/c");
    advance(1);

    // This list is a snapshot taken on page C. It does not follow the later moves, which is why
    // its items can serve below as the expected identities.
    auto list = webView->backForwardList();
    EXPECT_EQ(urls(list->backList()), (std::vector<std::string>{"https://m.example.com/a", "https://m.example.com/b"}));
    EXPECT_EQ(list->currentItem()->title(), "Page C");
    // Offsets count from the current item: with A and B behind C, -1 is B, -2 is A and -3 is out
    // of range.
    EXPECT_EQ(list->itemAtIndex(-2), list->backList().front());
    EXPECT_FALSE(list->itemAtIndex(-3));
    // One entry for two clicks: going from A to B turns the value true, and going on to C leaves
    // it true, which is not reported again.
    EXPECT_EQ(canGoBack, (std::vector<bool>{true}));

    log->take();
    ASSERT_TRUE(webView->goBack());
    advance(1);
    EXPECT_EQ(log->actions.back()->navigationType, WKNavigationTypeBackForward);
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/b");
    EXPECT_TRUE(webView->canGoForward());
    // Page C must come back as the very same item object it was before going back, not as a new
    // one with an equal URL.
    EXPECT_EQ(webView->backForwardList()->forwardItem(), list->currentItem());

    auto first = list->backList().front();
    ASSERT_TRUE(webView->goToBackForwardListItem(first));
    advance(1);
    EXPECT_EQ(webView->backForwardList()->currentItem(), first);
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_EQ(urls(webView->backForwardList()->forwardList()),
              (std::vector<std::string>{"https://m.example.com/b", "https://m.example.com/c"}));
    // Going back to B left the value true; only reaching A, the first item, added the false.
    EXPECT_EQ(canGoBack, (std::vector<bool>{true, false}));
    EXPECT_EQ(webView->title(), "Page A");

    // An item from elsewhere is no place to go.
    EXPECT_FALSE(webView->goToBackForwardListItem(WKBackForwardListItem::create(url("https://x.example.com/"), {}, "")));
}

TEST_F(WKWebViewLoadingTest, FailuresAndRedirectsReachTheDelegate) {
    // This address was never added to the scripted web; -1003 is the URL error for a host that
    // cannot be found.
    webView->loadRequest(URLRequest(url("https://nowhere.example.com/")));
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://nowhere.example.com/", "start", "fail provisional -1003"}));

    web->addPage("https://m.example.com/old", ScriptedPage::redirecting("https://m.example.com/b"));
    webView->loadRequest(URLRequest(url("https://m.example.com/old")));
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://m.example.com/old", "start", "redirect", "commit", "finish"}));
    EXPECT_EQ(webView->URL()->absoluteString(), "https://m.example.com/b");
    // The item remembers both ends of the redirect: URL is where the load arrived, initialURL is
    // what was asked for.
    EXPECT_EQ(webView->backForwardList()->currentItem()->initialURL()->absoluteString(), "https://m.example.com/old");

    // Stopping a load in flight fails it as cancelled.
    web->addPage("https://slow.example.com/", ScriptedPage::hanging());
    webView->loadRequest(URLRequest(url("https://slow.example.com/")));
    // Lets the load start before it is stopped. The failure is then a provisional one, with -999
    // as the code for a cancelled load.
    runUntilIdle();
    webView->stopLoading();
    advance(1);
    EXPECT_EQ(log->take(), (Entries{"decide https://slow.example.com/", "start", "fail provisional -999"}));

    // The page process ending is reported by a callback of its own and not as a failed navigation.
    engine().terminateProcess();
    runUntilIdle();
    EXPECT_EQ(log->take(), (Entries{"terminated"}));
}

}  // namespace
