#pragma once
// Follows a web view's navigations and decides whether each may happen.
// Every method is optional: by default every navigation is allowed and
// nothing else happens. Calls come on the main thread, in this order for
// one navigation: the policy decision, the provisional start (server
// redirects after it), then either a provisional failure or the commit
// followed by the finish or a failure.
#include <functional>
#include <memory>

#include "NSError.h"
#include "WKNavigation.h"
#include "WKNavigationAction.h"

class WKWebView;

class WKNavigationDelegate {
public:
    virtual ~WKNavigationDelegate() = default;

    // `decisionHandler` must be called once, now or later; dropping it
    // without a call cancels the navigation.
    virtual void decidePolicyForNavigationAction(const std::shared_ptr<WKWebView>& webView,
                                                 const std::shared_ptr<WKNavigationAction>& navigationAction,
                                                 std::function<void(WKNavigationActionPolicy)> decisionHandler) {
        (void)webView;
        (void)navigationAction;
        decisionHandler(WKNavigationActionPolicyAllow);
    }
    virtual void didStartProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                               const WKNavigationPtr& navigation) {
        (void)webView;
        (void)navigation;
    }
    virtual void didReceiveServerRedirectForProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                                                  const WKNavigationPtr& navigation) {
        (void)webView;
        (void)navigation;
    }
    // The load failed before the page's content began to arrive (no such
    // host, refused, timed out after the request's time-out, cancelled).
    virtual void didFailProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                              const WKNavigationPtr& navigation,
                                              const std::shared_ptr<NSError>& error) {
        (void)webView;
        (void)navigation;
        (void)error;
    }
    virtual void didCommitNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) {
        (void)webView;
        (void)navigation;
    }
    virtual void didFinishNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) {
        (void)webView;
        (void)navigation;
    }
    virtual void didFailNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation,
                                   const std::shared_ptr<NSError>& error) {
        (void)webView;
        (void)navigation;
        (void)error;
    }
    // The process that ran the page ended; the view shows nothing until
    // the next load.
    virtual void webViewWebContentProcessDidTerminate(const std::shared_ptr<WKWebView>& webView) { (void)webView; }
};
