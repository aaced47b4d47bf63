#pragma once
// A navigation delegate that writes down what it hears, for tests:
// "decide <url>", "start", "redirect", "commit", "finish",
// "fail provisional <code>", "fail <code>", "terminated". Every call's
// navigation object is kept too, and the policy it answers is set by the
// test (allow by default; hold keeps the decision handler for later).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WKNavigationDelegate.h"

class NavigationLog : public WKNavigationDelegate {
public:
    enum class Answer { Allow, Cancel, Hold };

    void decidePolicyForNavigationAction(const std::shared_ptr<WKWebView>& webView,
                                         const std::shared_ptr<WKNavigationAction>& navigationAction,
                                         std::function<void(WKNavigationActionPolicy)> decisionHandler) override;
    void didStartProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                       const WKNavigationPtr& navigation) override;
    void didReceiveServerRedirectForProvisionalNavigation(const std::shared_ptr<WKWebView>& webView,
                                                          const WKNavigationPtr& navigation) override;
    void didFailProvisionalNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation,
                                      const std::shared_ptr<NSError>& error) override;
    void didCommitNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) override;
    void didFinishNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation) override;
    void didFailNavigation(const std::shared_ptr<WKWebView>& webView, const WKNavigationPtr& navigation,
                           const std::shared_ptr<NSError>& error) override;
    void webViewWebContentProcessDidTerminate(const std::shared_ptr<WKWebView>& webView) override;

    // The entries so far; the log starts again empty.
    std::vector<std::string> take();
    bool contains(const std::string& entry) const;

    Answer answer = Answer::Allow;
    std::vector<std::shared_ptr<WKNavigationAction>> actions;
    std::vector<std::function<void(WKNavigationActionPolicy)>> heldDecisions;
    std::vector<WKNavigationPtr> navigations;  // one per call after the decision
    std::vector<std::shared_ptr<NSError>> errors;

private:
    std::vector<std::string> entries_;
    void note(std::string entry, const WKNavigationPtr& navigation);
};
