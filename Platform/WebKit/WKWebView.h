#pragma once
// A view that shows web pages. It loads requests, keeps the page's history,
// runs scripts in the page and passes the page's messages to the handlers
// of its configuration; its navigation delegate follows and decides every
// navigation, its UI delegate shows what the page asks to show. Touches on
// it reach the page (a tap clicks, a drag scrolls it), and typing goes to
// the page's focused input.
//
// The page lives in an engine (Engine/WebEngine.h): WebKitGTK in the app,
// a scripted engine in tests of screens. Its pictures are shown in the
// layer of the view's content view, inside the scroll view.
//
// Observable keys: "title", "URL", "loading", "estimatedProgress",
// "canGoBack", "canGoForward".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "NSRunLoop.h"
#include "UIView.h"
#include "URLRequest.h"
#include "WKBackForwardList.h"
#include "WKNavigation.h"
#include "WKNavigationDelegate.h"
#include "WKUIDelegate.h"
#include "WKWebViewConfiguration.h"
#include "WebEngine.h"

class UIScrollView;
class UIScreenEdgePanGestureRecognizer;
class WebContentView;

class WKWebView : public UIView, public WebEngineClient {
public:
    using JavaScriptCompletion = std::function<void(const Value& result, const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<WKWebView> create(CGRect frame = CGRectZero,
                                             std::shared_ptr<WKWebViewConfiguration> configuration = nullptr);
    bool initWithFrame(CGRect frame) override { return initWithFrameConfiguration(frame, nullptr); }
    // A null configuration means a new default one.
    virtual bool initWithFrameConfiguration(CGRect frame, std::shared_ptr<WKWebViewConfiguration> configuration);
    WKWebView();
    ~WKWebView() override;

    const std::shared_ptr<WKWebViewConfiguration>& configuration() const { return configuration_; }
    std::shared_ptr<WKNavigationDelegate> navigationDelegate() const { return navigationDelegate_.lock(); }
    void setNavigationDelegate(std::weak_ptr<WKNavigationDelegate> delegate) { navigationDelegate_ = std::move(delegate); }
    std::shared_ptr<WKUIDelegate> UIDelegate() const { return uiDelegate_.lock(); }
    void setUIDelegate(std::weak_ptr<WKUIDelegate> delegate) { uiDelegate_ = std::move(delegate); }

    // The page as it stands.
    const std::string& title() const { return title_; }
    const std::optional<NSURL>& URL() const { return url_; }
    bool isLoading() const { return loading_; }
    // From 0 to 1 while a page loads.
    double estimatedProgress() const { return progress_; }
    bool canGoBack() const { return !history_.back.empty(); }
    bool canGoForward() const { return !history_.forward.empty(); }
    std::shared_ptr<WKBackForwardList> backForwardList() const;

    // Loading. A request that gets no answer within its time-out (from the
    // call until the page's content begins to arrive) fails with a URL
    // time-out error; its cache policy reaches the engine.
    WKNavigationPtr loadRequest(const URLRequest& request);
    WKNavigationPtr loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL);
    WKNavigationPtr reload();
    void stopLoading();
    // Null when there is nowhere to go.
    WKNavigationPtr goBack();
    WKNavigationPtr goForward();
    WKNavigationPtr goToBackForwardListItem(const WKBackForwardListItemPtr& item);

    // Runs a script in the page; the completion (on the main thread) gets
    // the script's result as a value, or an error when it threw or its
    // result cannot be carried. A view destroyed before the answer drops
    // the completion uncalled.
    void evaluateJavaScript(const std::string& script, JavaScriptCompletion completionHandler = nullptr);

    // Swipes in from the left edge go back, from the right edge forward.
    bool allowsBackForwardNavigationGestures() const { return allowsSwipes_; }
    void setAllowsBackForwardNavigationGestures(bool allows);

    // The scroll view the page is shown in (the page scrolls itself; this
    // one only carries it, for clipping and insets).
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

    // The engine of this view (tests reach their scripted engine here).
    WebEngine& engine() const { return *engine_; }

    Value valueForKey(const std::string& key) const override;
    void layoutSubviews() override;
    void didMoveToWindow() override;

    // WebEngineClient.
    void engineDecidePolicy(const WebEngineNavigationRequest& navigation, std::function<void(bool)> decision) override;
    void engineDidStartProvisionalNavigation() override;
    void engineDidReceiveServerRedirect() override;
    void engineDidCommitNavigation() override;
    void engineDidFinishNavigation() override;
    void engineDidFailNavigation(bool provisional, const std::shared_ptr<NSError>& error) override;
    void engineTitleChanged(const std::string& title) override;
    void engineURLChanged(const std::optional<NSURL>& url) override;
    void engineProgressChanged(double progress) override;
    void engineLoadingChanged(bool loading) override;
    void engineHistoryChanged(const WebEngineHistory& history) override;
    void engineScriptMessage(const std::string& name, const Value& body, const WKFrameInfo& frame) override;
    void engineFrameAvailable() override;
    void engineEditingChanged(bool editing) override;
    void engineAlert(const std::string& message, std::function<void()> done) override;
    void engineConfirm(const std::string& message, std::function<void(bool)> done) override;
    void enginePrompt(const std::string& prompt, const std::string& defaultText,
                      std::function<void(std::optional<std::string>)> done) override;
    void engineCloseRequested() override;
    void engineContentProcessTerminated() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<WKWebViewConfiguration> configuration_;
    std::unique_ptr<WebEngine> engine_;
    std::weak_ptr<WKNavigationDelegate> navigationDelegate_;
    std::weak_ptr<WKUIDelegate> uiDelegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<WebContentView> contentView_;
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> backSwipe_;
    std::shared_ptr<UIScreenEdgePanGestureRecognizer> forwardSwipe_;
    WKUserContentController::ObserverId namesObserver_ = 0;

    std::string title_;
    std::optional<NSURL> url_;
    bool loading_ = false;
    double progress_ = 0;
    WebEngineHistory history_;

    // The navigation asked for and not yet started, and the one under way.
    WKNavigationPtr requestedNavigation_;
    WKNavigationPtr currentNavigation_;
    // The URL of the last loadRequest, for its time-out and its policy answer.
    std::string requestedURL_;
    RunLoopTimerHandle timeout_;
    // The engine's own cancellation of a navigation that timed out is not
    // reported a second time.
    bool timedOut_ = false;
    bool framePending_ = false;
    CGSize viewportSize_ = CGSizeZero;
    double viewportScale_ = 0;
    bool allowsSwipes_ = false;

    std::shared_ptr<WKWebView> sharedWebView() const;
    WKNavigationPtr beginNavigation();
    void startTimeout(double seconds);
    void cancelTimeout();
    void requestTimedOut();
    void updateViewport();
    void showFrame();
    void handleBackSwipe(const NSObjectPtr& sender);
    void handleForwardSwipe(const NSObjectPtr& sender);
    // Sets an observable member and tells its observers when it changed.
    template <class T>
    void changeValue(const char* key, T& member, T newValue);
};
