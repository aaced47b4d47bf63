/*
 * Checks the traffic between a page's scripts and the app in its three forms: scripts the app
 * evaluates, messages the page posts to named handlers, and dialogs the page opens. A scripted
 * engine plays the page, so tests post messages or raise dialogs on it directly and then run the
 * main queue to have them delivered. Ownership is the common thread: handlers are held weakly, and
 * a dialog completion that is dropped still gives the page an answer.
 */
#include <optional>
#include <vector>

#include "ScriptMessageLog.h"
#include "WKError.h"
#include "WKScriptMessage.h"
#include "WKUIDelegate.h"
#include "WebViewTestSupport.h"

namespace {

// A screen that owns its web view and handles the page's messages itself,
// as the app's web page does.
class PageScreen : public NSObject, public WKScriptMessageHandler {
public:
    static std::shared_ptr<PageScreen> create() {
        auto screen = createObject<PageScreen>();
        auto configuration = WKWebViewConfiguration::create();
        // Registered through a weak pointer because the screen owns the web view, which is built
        // from this configuration. A strong reference back to the screen would close a cycle and
        // neither would ever be freed.
        configuration->userContentController->addScriptMessageHandler(
            std::weak_ptr<WKScriptMessageHandler>(std::shared_ptr<WKScriptMessageHandler>(screen)), "SuperCall");
        screen->webView = WKWebView::create(CGRectMake(0, 0, 375, 603), configuration);
        return screen;
    }
    void didReceiveScriptMessage(const std::shared_ptr<WKUserContentController>&,
                                 const std::shared_ptr<WKScriptMessage>& message) override {
        bodies.push_back(message->body());
    }
    std::shared_ptr<WKWebView> webView;
    std::vector<Value> bodies;
};

// Answers differently from the defaults, yes instead of no and the default text with an
// exclamation mark instead of none, so a test can tell who replied. It does not override the alert
// callback, which leaves alerts to the default handling.
class DialogAnswers : public WKUIDelegate {
public:
    void runJavaScriptConfirmPanelWithMessage(const std::shared_ptr<WKWebView>&, const std::string& message,
                                              std::function<void(bool)> completionHandler) override {
        messages.push_back(message);
        if (keepConfirm) {
            // Stored without being called, the completion leaves the page's question open until
            // kept is called or cleared.
            kept = std::move(completionHandler);
        } else {
            completionHandler(true);
        }
    }
    void runJavaScriptTextInputPanelWithPrompt(const std::shared_ptr<WKWebView>&, const std::string& prompt,
                                               const std::string& defaultText,
                                               std::function<void(std::optional<std::string>)> completionHandler) override {
        messages.push_back(prompt);
        completionHandler(defaultText + "!");
    }
    void webViewDidClose(const std::shared_ptr<WKWebView>&) override { closed = true; }

    std::vector<std::string> messages;
    bool keepConfirm = false;
    std::function<void(bool)> kept;
    bool closed = false;
};

using WKWebViewScriptTest = ScriptedWebViewTest;

TEST_F(WKWebViewScriptTest, AnEvaluatedScriptAnswersItsResultOrItsError) {
    web->addPage("https://m.example.com/", ScriptedPage::titled("Home"));
    // Answers document.title with the page's URL instead of its title, so the result also proves
    // which page the script was run against. Any other script fails with a null value and an
    // error.
    web->setScriptAnswer([](const std::string& script, const std::string& url) -> std::pair<Value, std::shared_ptr<NSError>> {
        if (script == "document.title") return {Value(url), nullptr};
        return {Value(), WKError::make(WKErrorJavaScriptExceptionOccurred, "ReferenceError: nope")};
    });
    open("https://m.example.com/");

    std::vector<std::string> answers;
    webView->evaluateJavaScript("document.title", [&](const Value& result, const std::shared_ptr<NSError>& error) {
        answers.push_back(error ? "error" : result.json().get<std::string>());
    });
    webView->evaluateJavaScript("nope()", [&](const Value& result, const std::shared_ptr<NSError>& error) {
        EXPECT_TRUE(result.isNull());
        answers.push_back(error->domain() + " " + std::to_string(error->code()) + " " + error->localizedDescription());
    });
    webView->evaluateJavaScript("ignored()");  // no completion at all
    EXPECT_TRUE(answers.empty());  // answers come on the main queue, never inside the call
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"https://m.example.com/", "WKErrorDomain 4 ReferenceError: nope"}));
    // The script without a completion still reaches the engine, though it adds nothing to the
    // answers.
    EXPECT_EQ(engine().evaluatedScripts.size(), 3u);
}

TEST_F(WKWebViewScriptTest, MessagesReachTheHandlerOfTheirNameOnly) {
    auto configuration = WKWebViewConfiguration::create();
    auto superCalls = std::make_shared<ScriptMessageLog>();
    auto retCalls = std::make_shared<ScriptMessageLog>();
    // A reference into the configuration, used again after the view exists: removing a name
    // through it changes what the page can post to.
    auto& controller = configuration->userContentController;
    EXPECT_TRUE(controller->addScriptMessageHandler(superCalls, "SuperCall"));
    EXPECT_TRUE(controller->addScriptMessageHandler(retCalls, "RetSuperCall"));
    // The refused call leaves the first registration in place, as the message to SuperCall below
    // still arrives at superCalls.
    EXPECT_FALSE(controller->addScriptMessageHandler(retCalls, "SuperCall"));  // a name is taken once
    auto view = WKWebView::create(CGRectMake(0, 0, 375, 667), configuration);
    auto& page = ScriptedWeb::engineOf(view);
    EXPECT_EQ(page.scriptMessageHandlerNames(), (std::set<std::string>{"RetSuperCall", "SuperCall"}));

    // The return value says whether the name is registered, not whether the message was handled;
    // delivery waits for the main queue.
    EXPECT_TRUE(page.postMessage("SuperCall", Json{{"cmd", 1}, {"vid", 42}}));
    EXPECT_TRUE(page.postMessage("RetSuperCall", Json{{"cmd", 100}}));
    EXPECT_FALSE(page.postMessage("Other", Json{{"cmd", 1}}));
    runUntilIdle();
    ASSERT_EQ(superCalls->messages.size(), 1u);
    EXPECT_EQ(superCalls->messages[0]->name(), "SuperCall");
    EXPECT_EQ(superCalls->messages[0]->body().json(), (Json{{"cmd", 1}, {"vid", 42}}));
    EXPECT_EQ(superCalls->messages[0]->webView(), view);
    ASSERT_EQ(retCalls->messages.size(), 1u);

    // Names added or removed later reach the page.
    controller->removeScriptMessageHandlerForName("RetSuperCall");
    EXPECT_EQ(page.scriptMessageHandlerNames(), (std::set<std::string>{"SuperCall"}));
    EXPECT_FALSE(page.postMessage("RetSuperCall", Json{{"cmd", 100}}));

    // A handler that is gone hears nothing, and nothing breaks.
    superCalls.reset();
    // Still true, because the name stays registered after its handler has died; the message is
    // then dropped at delivery.
    EXPECT_TRUE(page.postMessage("SuperCall", Json{{"cmd", 2}}));
    runUntilIdle();
}

TEST_F(WKWebViewScriptTest, AScreenHandlingItsOwnPagesMessagesIsNotKeptAliveByThem) {
    auto screen = PageScreen::create();
    std::weak_ptr<PageScreen> gone = screen;
    // Watches the view separately, since a cycle could keep the screen and its view alive
    // together. A message is delivered first so that the check also covers references taken during
    // delivery.
    std::weak_ptr<WKWebView> goneView = screen->webView;
    ScriptedWeb::engineOf(screen->webView).postMessage("SuperCall", Json{{"cmd", 5}});
    runUntilIdle();
    ASSERT_EQ(screen->bodies.size(), 1u);
    EXPECT_EQ(screen->bodies[0].json(), (Json{{"cmd", 5}}));

    // Drops the last strong reference. Both must be gone at once, without another run of the main
    // queue.
    screen.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneView.expired());
}

TEST_F(WKWebViewScriptTest, ScriptDialogsGoToTheUIDelegateOrGetTheDefaultAnswer) {
    std::vector<std::string> answers;
    // There is no UI delegate yet. The alert simply completes, the confirm gets false, and the
    // prompt gets an empty optional, which value_or turns into "none".
    engine().alert("hello", [&] { answers.push_back("alert dismissed"); });
    engine().confirm("sure?", [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    engine().prompt("name?", "Li", [&](std::optional<std::string> text) { answers.push_back(text.value_or("none")); });
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"alert dismissed", "no", "none"}));

    auto dialogs = std::make_shared<DialogAnswers>();
    webView->setUIDelegate(dialogs);
    answers.clear();
    engine().alert("hello", [&] { answers.push_back("alert dismissed"); });
    engine().confirm("sure?", [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    engine().prompt("name?", "Li", [&](std::optional<std::string> text) { answers.push_back(text.value_or("none")); });
    engine().closeWindow();
    runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"alert dismissed", "yes", "Li!"}));
    // The alert was dismissed but is absent here, because DialogAnswers does not handle alerts.
    // The prompt's answer Li! is its default text Li with the mark added.
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"sure?", "name?"}));
    EXPECT_TRUE(dialogs->closed);

    // A completion the delegate drops answers no, so the page never waits forever.
    dialogs->keepConfirm = true;
    answers.clear();
    engine().confirm("again?", [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    runUntilIdle();
    // While the delegate holds the completion the page gets no answer, not even the default one.
    EXPECT_TRUE(answers.empty());
    // Destroying the stored function is what sends the no. It arrives within this assignment, so
    // the next line checks it without running the queue.
    dialogs->kept = nullptr;
    EXPECT_EQ(answers, (std::vector<std::string>{"no"}));
}

}  // namespace
