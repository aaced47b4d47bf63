#pragma once
// A web engine for tests of screens, on the run loop's virtual clock. Pages
// come from a table of its ScriptedWeb by URL: each load asks the view's
// navigation policy, starts, commits after one step (kStepInterval) and
// finishes after its progress steps, one step apart; a page may redirect,
// fail, or never answer. History works as a browser's. The test plays the
// page's part: clicking links, posting script messages, changing its
// title, focusing an input, asking alerts; and reads what the view did to
// the page: requests, evaluated scripts, taps, scrolls, typing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "NSRunLoop.h"
#include "WebEngine.h"

class ScriptedWeb;

struct ScriptedPage {
    std::string title;
    // Progress reported after the commit, one step apart; the last is 1.
    std::vector<double> progress = {0.5, 1.0};
    // A server redirect to this URL, one step after the start.
    std::string redirectTo;
    // The load fails before the commit with this error.
    std::shared_ptr<NSError> failure;
    // The server never answers.
    bool hangs = false;

    static ScriptedPage titled(std::string title) {
        ScriptedPage page;
        page.title = std::move(title);
        return page;
    }
    static ScriptedPage hanging() {
        ScriptedPage page;
        page.hangs = true;
        return page;
    }
    static ScriptedPage redirecting(std::string to) {
        ScriptedPage page;
        page.redirectTo = std::move(to);
        return page;
    }
};

class ScriptedWebEngine : public WebEngine {
public:
    static constexpr double kStepInterval = 0.1;

    ScriptedWebEngine(std::weak_ptr<WebEngineClient> client, std::shared_ptr<ScriptedWeb> web);
    ~ScriptedWebEngine() override;

    // WebEngine.
    void loadRequest(const URLRequest& request) override;
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) override;
    void reload() override;
    void stopLoading() override;
    void goBack() override;
    void goForward() override;
    void goToBackForwardListItem(const WKBackForwardListItemPtr& item) override;
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void setScriptMessageHandlerNames(const std::set<std::string>& names) override { handlerNames_ = names; }
    void setViewport(CGSize size, double scale) override;
    CGImagePtr copyFrame() override;
    void tap(CGPoint point) override { taps.push_back(point); }
    void scroll(CGPoint, CGSize delta) override { scrolls.push_back(delta); }
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { ++deletes; }

    // The page's part.
    void clickLink(const std::string& url, bool userGesture = true);
    void openWindow(const std::string& url);
    // Answers whether the page may post under that name. The sender is the
    // main frame of the page shown now, unless `frame` names another.
    bool postMessage(const std::string& name, const Value& body);
    bool postMessage(const std::string& name, const Value& body, const WKFrameInfo& frame);
    void setTitle(const std::string& title);
    void focusInput(bool focused);
    void alert(const std::string& message, std::function<void()> dismissed = nullptr);
    void confirm(const std::string& message, std::function<void(bool)> answered);
    void prompt(const std::string& message, const std::string& defaultText,
                std::function<void(std::optional<std::string>)> answered);
    void closeWindow();
    void terminateProcess();
    // A new picture of one colour, the viewport's size.
    void drawFrame(std::uint32_t rgb);

    // What the view did.
    std::vector<URLRequest> requests;  // loadRequest calls
    std::vector<std::string> evaluatedScripts;
    std::vector<CGPoint> taps;
    std::vector<CGSize> scrolls;
    std::string typed;
    int deletes = 0;
    int stops = 0;
    const std::set<std::string>& scriptMessageHandlerNames() const { return handlerNames_; }
    CGSize viewportSize() const { return viewportSize_; }
    double viewportScale() const { return viewportScale_; }
    bool isLoading() const { return loading_; }

private:
    enum class Move { Push, Back, Forward, Jump, Reload };
    struct Load {
        NSURL url;
        NSURL initialURL;
        ScriptedPage page;
        Move move = Move::Push;
        WKBackForwardListItemPtr target;  // back, forward, jump
        bool committed = false;
    };

    std::weak_ptr<WebEngineClient> client_;
    std::shared_ptr<ScriptedWeb> web_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::set<std::string> handlerNames_;
    CGSize viewportSize_ = CGSizeZero;
    double viewportScale_ = 1;
    std::uint32_t frameColor_ = 0xFFFFFF;
    bool loading_ = false;
    std::optional<Load> load_;
    std::vector<RunLoopTimerHandle> steps_;
    WebEngineHistory history_;

    // Runs `work` with the client on the main queue (or after `delay`), if
    // the engine and the client are still there.
    void later(std::function<void(WebEngineClient&)> work, double delay = -1);
    void navigate(const NSURL& url, WKNavigationType type, bool userGesture, Move move,
                  WKBackForwardListItemPtr target, bool newWindow = false);
    void start(Load load);
    void commit();
    void finishStep(std::size_t index);
    void fail(bool provisional, const std::shared_ptr<NSError>& error);
    void cancelSteps();
};
