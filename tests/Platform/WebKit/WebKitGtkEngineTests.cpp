// The real engine against pages of a loopback server, under the tests'
// own Xvfb.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "EngineProcesses.h"
#include "Finger.h"
#include "GtkRuntime.h"
#include "LoopbackServer.h"
#include "NavigationLog.h"
#include "RealWebViewTest.h"
#include "Sandbox.h"
#include "ScriptMessageLog.h"
#include "WKError.h"
#include "WKScriptMessage.h"
#include "XvfbServer.h"

namespace {

// Each test gets a new server and a new log, so replies, requests and navigation events of one
// test do not reach the next. A view reports to the log only after the test has set it as the
// navigation delegate.
class WebKitGtkEngineTest : public RealWebViewTest {
protected:
    void SetUp() override {
        RealWebViewTest::SetUp();
        log = std::make_shared<NavigationLog>();
    }

    // Registers the reply for a GET of this path and has to run before the view asks for it. The
    // charset in the header makes the engine read the Chinese text in the pages as UTF-8.
    void page(const std::string& path, const std::string& html) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "text/html; charset=utf-8");
        reply.body = html;
        server.reply("GET", path, reply);
    }

    NSURL url(const std::string& path) { return *NSURL::URLWithString(server.url(path)); }

    // Loads and waits for the finish.
    void open(const std::shared_ptr<WKWebView>& view, const std::string& path) {
        // Needs a view whose navigation delegate is the log, and a log without an earlier
        // "finish", which would end the wait at once. The log is emptied after the wait so that
        // the next wait sees only new events. A failed assertion leaves this helper only; the
        // calling test goes on.
        view->loadRequest(URLRequest(url(path)));
        ASSERT_TRUE(waitFor([&] { return log->contains("finish"); })) << path;
        log->take();
    }

    // A script's answer, run to its end.
    std::pair<Value, std::shared_ptr<NSError>> evaluate(const std::shared_ptr<WKWebView>& view, const std::string& script) {
        // Empty until the callback has run, which tells "no answer yet" from an answer that is
        // null. After a wait that ran out, the failure is recorded and the caller gets a default
        // pair.
        std::optional<std::pair<Value, std::shared_ptr<NSError>>> answer;
        view->evaluateJavaScript(script, [&](const Value& result, const std::shared_ptr<NSError>& error) {
            answer = {result, error};
        });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); })) << script;
        return answer.value_or(std::pair<Value, std::shared_ptr<NSError>>{});
    }

    // A view without stored data whose pages may post "SuperCall".
    std::shared_ptr<WKWebView> bridgeView(const std::shared_ptr<ScriptMessageLog>& messages) {
        // The store and the message handler are set on the configuration first, and the view is
        // then made from it. The log becomes the navigation delegate here, so callers can load and
        // wait straight away.
        auto configuration = WKWebViewConfiguration::create();
        configuration->websiteDataStore = WKWebsiteDataStore::nonPersistentDataStore();
        configuration->userContentController->addScriptMessageHandler(messages, "SuperCall");
        auto view = makeWebView(configuration);
        view->setNavigationDelegate(log);
        return view;
    }

    LoopbackServer server;
    std::shared_ptr<NavigationLog> log;
};

TEST_F(WebKitGtkEngineTest, APagesMessagesArriveAsValuesWithTitleAndProgressOnTheWay) {
    // The page posts exactly twice. The first message carries nested values of several types; then
    // reaching for Other throws because it is undefined, and the catch block posts cmd -1 in its
    // place.
    page("/bridge.html", R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>桥 Bridge</title></head><body>
<script>
window.webkit.messageHandlers.SuperCall.postMessage({cmd: 1, vid: 42, name: "视频", nested: {list: [1, 2.5, true, null]}});
try { window.webkit.messageHandlers.Other.postMessage({cmd: 2}); }
catch (e) { window.webkit.messageHandlers.SuperCall.postMessage({cmd: -1}); }
</script></body></html>)");
    auto messages = std::make_shared<ScriptMessageLog>();
    auto view = bridgeView(messages);
    std::vector<double> progress;
    auto observation = view->observeValueForKeyPath("estimatedProgress", NSKeyValueObservingOptionNew,
                                                    [&](const KeyValueChange& change) {
                                                        progress.push_back(change.newValue.json().get<double>());
                                                    });

    view->loadRequest(URLRequest(url("/bridge.html"), URLRequestCachePolicy::ReloadIgnoringLocalCacheData, 30));
    // Messages and the end of the load come by separate ways, so the wait asks for both before
    // anything is compared.
    ASSERT_TRUE(waitFor([&] { return log->contains("finish") && messages->messages.size() == 2; }));

    EXPECT_EQ(messages->messages[0]->body().json(), Json::parse(R"({"cmd": 1, "vid": 42, "name": "视频", "nested": {"list": [1, 2.5, true, null]}})"));
    // A name nobody registered is not there for the page at all.
    EXPECT_EQ(messages->messages[1]->body().json(), (Json{{"cmd", -1}}));
    // The whole list is compared, so an additional, missing or misplaced event fails as well. The
    // policy question comes before the start of the load.
    EXPECT_EQ(log->take(), (std::vector<std::string>{"decide " + server.url("/bridge.html"), "start", "commit", "finish"}));
    EXPECT_EQ(log->actions.at(0)->navigationType, WKNavigationTypeOther);
    // The title is waited for on its own, since it need not be there at the moment the load
    // finishes.
    EXPECT_TRUE(waitFor([&] { return view->title() == "桥 Bridge"; }));
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()) || progress.back() == 1.0);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(view->URL()->absoluteString(), server.url("/bridge.html"));
    // The request said to skip cached data.
    EXPECT_EQ(server.lastRequest().headers.value("Cache-Control").value_or(""), "no-cache");
}

TEST_F(WebKitGtkEngineTest, OnlyTheMainFramesDocumentPostsAndItsOriginComesWithIt) {
    // The frame is another origin: the same server under another name. It
    // tries the handlers and the main document, then tells the page what
    // failed; the page posts that on.
    page("/frame.html", R"(<script>
const failed = [];
try { window.webkit.messageHandlers.SuperCall.postMessage({from: "frame"}); } catch (e) { failed.push("handlers"); }
try {
    parent.document.dispatchEvent(new CustomEvent("__quavelpagemessage", {detail: '["SuperCall", {"from": "frame"}]'}));
} catch (e) { failed.push("document"); }
parent.postMessage(failed.join(), "*");
</script>)");
    std::string frame = "http://localhost:" + std::to_string(server.port()) + "/frame.html";
    // The listener is set up in a script ahead of the iframe, so it is in place before the frame
    // can post. What it passes on carries the frame's list of failures, which shows that the
    // frame's script really ran.
    page("/framed.html", R"(<!DOCTYPE html><html><body><script>
window.addEventListener("message", function (event) {
    window.webkit.messageHandlers.SuperCall.postMessage({from: "page", frameFailed: event.data});
});
</script><iframe src=")" + frame + R"("></iframe></body></html>)");
    auto messages = std::make_shared<ScriptMessageLog>();
    auto view = bridgeView(messages);
    view->loadRequest(URLRequest(url("/framed.html")));
    ASSERT_TRUE(waitFor([&] { return !messages->messages.empty(); }));
    evaluate(view, "0");  // anything the frame got through would be here by now

    ASSERT_EQ(messages->messages.size(), 1u);
    // Both attempts have to throw in the frame: join() puts a comma between the two entries,
    // giving "handlers,document". A missing entry would mean that this attempt went through.
    EXPECT_EQ(messages->messages[0]->body().json(), (Json{{"from", "page"}, {"frameFailed", "handlers,document"}}));
    const WKFrameInfo& sender = messages->messages[0]->frameInfo();
    EXPECT_TRUE(sender.isMainFrame);
    EXPECT_EQ(sender.securityOrigin.protocol, "http");
    EXPECT_EQ(sender.securityOrigin.host, "127.0.0.1");
    EXPECT_EQ(sender.securityOrigin.port, server.port());
}

TEST_F(WebKitGtkEngineTest, AnEvaluatedScriptAnswersItsResultOrTheErrorItThrew) {
    page("/page.html", "<html><head><title>Page</title></head><body>page</body></html>");
    auto view = makeWebView();
    view->setNavigationDelegate(log);
    open(view, "/page.html");

    // The parentheses make the braces an object literal; without them the script would begin with
    // a block statement.
    auto [result, error] = evaluate(view, "({a: [1, '二'], b: document.title, c: 1.5})");
    EXPECT_FALSE(error);
    EXPECT_EQ(result.json(), Json::parse(R"({"a": [1, "二"], "b": "Page", "c": 1.5})"));

    auto thrown = evaluate(view, "throw new Error('boom')");
    ASSERT_TRUE(thrown.second);
    EXPECT_EQ(thrown.second->domain(), WKErrorDomain);
    EXPECT_EQ(thrown.second->code(), WKErrorJavaScriptExceptionOccurred);
    EXPECT_NE(thrown.second->localizedDescription().find("boom"), std::string::npos);

    // A function has no counterpart among the values, so it is reported with another code than a
    // thrown error. An undefined result reads as null.
    auto function = evaluate(view, "(function () {})");
    ASSERT_TRUE(function.second);
    EXPECT_EQ(function.second->code(), WKErrorJavaScriptResultTypeIsUnsupported);
    EXPECT_TRUE(evaluate(view, "undefined").first.isNull());
}

TEST_F(WebKitGtkEngineTest, TappedLinksAskThePolicyWithTheGestureAndBuildTheHistory) {
    // The link covers the top 200 points over the full width on both pages, so the same tap at
    // (100, 100) hits it on A and on B.
    const std::string box = "display:block;position:absolute;left:0;top:0;width:375px;height:200px";
    page("/a.html", "<html><head><title>A</title></head><body><a href=\"/b.html\" style=\"" + box + "\">B</a></body></html>");
    page("/b.html", "<html><head><title>B</title></head><body><a href=\"tel:10086\" style=\"" + box + "\">call</a></body></html>");
    page("/c.html", "<html><head><title>C</title></head><body>C</body></html>");
    auto view = makeWebView();
    view->setNavigationDelegate(log);
    open(view, "/a.html");

    Finger finger;
    finger.tap(CGPointMake(100, 100));
    ASSERT_TRUE(waitFor([&] { return log->contains("finish"); }));
    // open() emptied the log, so its first entry now belongs to the tapped link.
    EXPECT_EQ(log->take().front(), "decide " + server.url("/b.html"));
    EXPECT_EQ(log->actions.back()->navigationType, WKNavigationTypeLinkActivated);
    EXPECT_TRUE(log->actions.back()->userGesture);

    // A link to another app's scheme: asked about with its URL, then cancelled.
    log->answer = NavigationLog::Answer::Cancel;
    finger.tap(CGPointMake(100, 100));
    ASSERT_TRUE(waitFor([&] { return log->contains("decide tel:10086"); }));
    EXPECT_TRUE(log->actions.back()->userGesture);
    // Has to be set back before the next open(), whose load would otherwise be cancelled too and
    // never finish.
    log->answer = NavigationLog::Answer::Allow;

    open(view, "/c.html");
    // The history is now A, B, C with C as the current page, which leaves two entries to go back
    // to. The cancelled tel: link added none.
    ASSERT_TRUE(waitFor([&] { return view->backForwardList()->backList().size() == 2; }));
    auto list = view->backForwardList();
    // The back list runs from the oldest entry to the newest: A at 0, B at 1.
    EXPECT_EQ(list->backList()[0]->URL()->absoluteString(), server.url("/a.html"));
    EXPECT_EQ(list->backList()[1]->URL()->absoluteString(), server.url("/b.html"));
    EXPECT_EQ(list->backList()[1]->title(), "B");
    EXPECT_TRUE(view->canGoBack());

    ASSERT_TRUE(view->goBack());
    // Going back returns before the page is there, so the title and the end of loading are both
    // waited for.
    ASSERT_TRUE(waitFor([&] { return view->title() == "B" && !view->isLoading(); }));
    EXPECT_EQ(view->backForwardList()->forwardList().at(0)->URL()->absoluteString(), server.url("/c.html"));

    // The first back entry is A. Jumping to it from B skips nothing out of the history: B and C
    // then lie ahead, hence a forward list of two and no way back.
    auto first = list->backList()[0];
    ASSERT_TRUE(view->goToBackForwardListItem(first));
    ASSERT_TRUE(waitFor([&] { return view->title() == "A" && !view->isLoading(); }));
    EXPECT_EQ(view->backForwardList()->currentItem(), first);
    EXPECT_FALSE(view->canGoBack());
    EXPECT_EQ(view->backForwardList()->forwardList().size(), 2u);
}

TEST_F(WebKitGtkEngineTest, ThePageShowsInTheViewScrollsWithTheFingerAndTakesTyping) {
    page("/long.html", R"(<html><head><meta charset="utf-8"><title>Long</title></head>
<body style="margin:0;background:#ff0000">
<form action="/sent.html"><input id="name" name="q"
 style="position:absolute;left:0;top:0;width:375px;height:60px;border:0;background:#0000ff"></form>
<div style="height:4000px"></div></body></html>)");
    auto view = makeWebView();
    view->setNavigationDelegate(log);
    open(view, "/long.html");
    // The finish of a load does not mean that its picture has reached the view, so the window is
    // rendered again until the red background shows. Each channel may be off by a little.
    ASSERT_TRUE(waitFor([&] { return PixelNear(pixelAt(render(window), 200, 400), kRed, 8); }));
    // The input takes the top 60 points, so y = 30 lies in its middle.
    EXPECT_TRUE(PixelNear(pixelAt(render(window), 200, 30), kBlue, 8));

    Finger finger;
    finger.drag(CGPointMake(200, 500), CGPointMake(200, 300), 0.3, 10, 0.2);
    // The engine takes wheel events one at a time: wait for the last.
    double scrolled = 0;
    // Each round asks the page for its scroll position anew. The finger moved 500 - 300 = 200
    // points up, and 185 to 215 is accepted.
    EXPECT_TRUE(waitFor([&] {
        scrolled = evaluate(view, "window.scrollY").first.json().get<double>();
        return std::fabs(scrolled - 200) <= 15;  // the engine rounds each step
    }, 10)) << "scrolled " << scrolled;
    // The blue input scrolled out of the picture too.
    ASSERT_TRUE(waitFor([&] { return PixelNear(pixelAt(render(window), 200, 30), kRed, 8); }));

    // Brings the input back under the point that is tapped next; after the drag it lies above the
    // visible part.
    evaluate(view, "window.scrollTo(0, 0)");
    finger.tap(CGPointMake(100, 30));
    // Typing has to wait until the page's focus has made something in the window the first
    // responder.
    ASSERT_TRUE(waitFor([&] { return window->firstResponder() != nullptr; }));
    Finger::type("你好 ab");
    Finger::deleteBackward();
    Json typed;
    // Keys travel to the page and its value comes back later, so the value is polled. The one
    // deletion takes away the "b", which leaves "你好 a".
    ASSERT_TRUE(waitFor([&] {
        typed = evaluate(view, "document.getElementById('name').value").first.json();
        return typed == "你好 a";
    }, 10)) << typed.dump();

    // The return key sends the form, and leaving the page leaves the input.
    page("/sent.html", "<html><body>sent</body></html>");
    // Clears earlier events so that the "finish" below can only come from the form.
    log->take();
    Finger::type("\n");
    ASSERT_TRUE(waitFor([&] { return log->contains("finish"); }));
    EXPECT_EQ(log->actions.back()->navigationType, WKNavigationTypeFormSubmitted);
    // The form names no method and is therefore sent as a GET, with the input's text in the query.
    // Only the path is compared.
    EXPECT_EQ(log->actions.back()->request.url.path(), "/sent.html");
    EXPECT_TRUE(waitFor([&] { return window->firstResponder() == nullptr; }));
}

// The last field of the one entry of an authority file: the cookie.
std::string cookieOf(const std::string& authorityFile) {
    // Walks over four fields, each led by a two-byte length, and keeps the one read last. A file
    // that ends early stops the loop, and an empty file gives an empty cookie, which the caller
    // catches by checking the size.
    std::ifstream file(authorityFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 2;  // the family
    std::string field;
    for (int i = 0; i < 4 && at + 2 <= bytes.size(); ++i) {
        // The high byte comes first: 0x00 0x10 is 16, and the next field then starts 18 bytes on.
        // The casts keep bytes from 0x80 upwards from turning negative.
        std::size_t length = (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
        field = bytes.substr(at + 2, length);
        at += 2 + length;
    }
    return field;
}

// The first byte of the server's answer to an X11 connection set-up with
// this authorization: 0 refused, 1 accepted; -1 when there is no answer.
int x11Setup(const std::string& display, const std::string& name, const std::string& data) {
    // Speaks the first step of the X11 protocol by hand over the display's local socket. Display
    // ":99" is reached at /tmp/.X11-unix/X99, so the colon is cut off. A connection that fails
    // already counts as no answer.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + display.substr(1);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    // Rounds up to a multiple of four with zero bytes, as the protocol wants it: 18 characters
    // become 20, 16 stay 16, and an empty text stays empty.
    auto padded = [](std::string text) {
        text.resize((text.size() + 3) / 4 * 4, '\0');
        return text;
    };
    // A header of twelve bytes: 'l' announces little-endian numbers, 11 and 0 are the protocol
    // version, then come the two lengths without their padding. Each length fills only its low
    // byte, so name and data have to stay short. With an 18-character name and a 16-byte cookie
    // the whole message is 12 + 20 + 16 = 48 bytes.
    std::string setup = {'l', 0, 11, 0, 0, 0, static_cast<char>(name.size()), 0, static_cast<char>(data.size()), 0, 0, 0};
    setup += padded(name) + padded(data);
    unsigned char answer = 0xFF;
    // A write that is cut short is treated like no answer, and the read is then skipped.
    bool answered = write(fd, setup.data(), setup.size()) == static_cast<ssize_t>(setup.size()) &&
                    read(fd, &answer, 1) == 1;
    close(fd);
    return answered ? answer : -1;
}

TEST_F(WebKitGtkEngineTest, TheDefaultDataStoreKeepsCookiesInTheSandbox) {
    // With max-age the cookie outlives the session, which is what makes it belong in a file on
    // disk.
    page("/set.html", "<html><body><script>document.cookie = 'seen=1; max-age=3600';</script></body></html>");
    page("/get.html", "<html><body>again</body></html>");
    auto configuration = WKWebViewConfiguration::create();  // the default store
    auto view = makeWebView(configuration);
    view->setNavigationDelegate(log);
    open(view, "/set.html");
    std::string cookies = Sandbox::libraryPath() + "/WebKit/cookies.sqlite";
    // rfind with position 0 can match only at the very start, so this asks whether the path begins
    // with the sandbox's folder.
    EXPECT_EQ(cookies.rfind(sandboxHome(), 0), 0u);
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(cookies); }));

    // Another view of the same store sees the cookie; one of another store does not.
    auto again = makeWebView(WKWebViewConfiguration::create());
    again->setNavigationDelegate(log);
    open(again, "/get.html");
    // The second view never ran the page that sets the cookie; it can have it only from the store
    // it shares with the first.
    EXPECT_EQ(server.lastRequest().headers.value("Cookie").value_or(""), "seen=1");
    auto apart = makeWebView();
    apart->setNavigationDelegate(log);
    open(apart, "/get.html");
    EXPECT_EQ(server.lastRequest().headers.value("Cookie").value_or(""), "");
}

TEST_F(WebKitGtkEngineTest, OnceTheEngineHasEndedNothingMoreIsWrittenIntoTheStoresFoldersAndViewsStartAfresh) {
    page("/cached.html", "<html><body><script>document.cookie = 'kept=1; max-age=3600';</script>cached</body></html>");
    {
        auto view = makeWebView(WKWebViewConfiguration::create());  // the default store
        view->setNavigationDelegate(log);
        // Must be refused here because a view exists, even before it has loaded anything. The
        // view's block ends ahead of the real shutdown below for the same reason.
        EXPECT_FALSE(GtkRuntime::shared().endEngineProcesses(0)) << "a living view keeps its context";
        open(view, "/cached.html");
    }
    ASSERT_TRUE(endWebEngine());
    EXPECT_TRUE(EngineProcesses::running().empty());
    // The sandbox's web data may go now: no helper writes it back later.
    const std::string folders[] = {Sandbox::libraryPath() + "/WebKit", Sandbox::cachesPath() + "/WebKit"};
    for (const auto& folder : folders) {
        // The folders have to exist first; otherwise their absence later would prove nothing.
        EXPECT_TRUE(std::filesystem::exists(folder)) << folder;
        std::filesystem::remove_all(folder);
    }
    // The condition is never true, so this simply lets 1.5 seconds pass in which a late write
    // would show up.
    waitFor([] { return false; }, 1.5);
    for (const auto& folder : folders) EXPECT_FALSE(std::filesystem::exists(folder)) << folder << " was written again";

    // A new view starts a new context and its helpers.
    window = UIWindow::create();
    window->makeKeyAndVisible();
    auto again = makeWebView();
    again->setNavigationDelegate(log);
    open(again, "/cached.html");
    EXPECT_FALSE(EngineProcesses::running().empty());
}

TEST(XvfbServerTest, TheDisplayLetsInOnlyClientsWithItsCookieAndEndsWhenStopped) {
    // mkdtemp replaces the six X in place, which is why it is handed the string's own buffer.
    std::string folder = "/tmp/quavel-xvfb-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder.data()));
    std::string error;
    auto server = XvfbServer::start(folder, &error);
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(server->displayName().substr(0, 1), ":");
    struct stat info {};
    ASSERT_EQ(stat(server->authorityFile().c_str(), &info), 0);
    // The mask leaves the permission bits without the file type; only the owner may read and write
    // the cookie.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    pid_t pid = server->pid();
    // Signal 0 is not delivered; the call only tells whether the process exists.
    EXPECT_EQ(kill(pid, 0), 0);
    std::string cookie = cookieOf(server->authorityFile());
    ASSERT_EQ(cookie.size(), 16u);
    EXPECT_EQ(x11Setup(server->displayName(), "", ""), 0);
    // The wrong cookie has the right name and length, so only its content can be the reason for
    // the refusal.
    EXPECT_EQ(x11Setup(server->displayName(), "MIT-MAGIC-COOKIE-1", std::string(16, 'x')), 0);
    EXPECT_EQ(x11Setup(server->displayName(), "MIT-MAGIC-COOKIE-1", cookie), 1);

    server->stop();
    // Stopping has to leave nothing behind: no listener even for the right cookie, no process, and
    // no authority file. The pid was copied earlier to make the check possible.
    EXPECT_EQ(x11Setup(server->displayName(), "MIT-MAGIC-COOKIE-1", cookie), -1);
    EXPECT_NE(kill(pid, 0), 0);
    EXPECT_NE(stat((folder + "/Xauthority").c_str(), &info), 0);
    rmdir(folder.c_str());
}

}  // namespace
