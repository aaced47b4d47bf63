/*
 * Turns each delegate callback into one text entry, so a test can compare the order of events with
 * a list of strings. Callbacks that carry a navigation go through note(), which stores the entry
 * and the navigation together; policy questions and process terminations write only an entry.
 * take() empties the entries alone, so actions, navigations, errors and held decisions pile up
 * until the test clears them.
 */
#include "NavigationLog.h"

#include <algorithm>

void NavigationLog::note(std::string entry, const WKNavigationPtr& navigation) {
    entries_.push_back(std::move(entry));
    navigations.push_back(navigation);
}

void NavigationLog::decidePolicyForNavigationAction(const std::shared_ptr<WKWebView>&,
                                                    const std::shared_ptr<WKNavigationAction>& navigationAction,
                                                    std::function<void(WKNavigationActionPolicy)> decisionHandler) {
    // The entry and the action are stored before the handler runs, so whatever the answer sets off
    // is logged after them.
    entries_.push_back("decide " + navigationAction->request.url.absoluteString());
    actions.push_back(navigationAction);
    switch (answer) {
        case Answer::Allow: decisionHandler(WKNavigationActionPolicyAllow); break;
        case Answer::Cancel: decisionHandler(WKNavigationActionPolicyCancel); break;
        // Nothing is decided until the test calls the stored handler.
        case Answer::Hold: heldDecisions.push_back(std::move(decisionHandler)); break;
    }
}

void NavigationLog::didStartProvisionalNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation) {
    note("start", navigation);
}

void NavigationLog::didReceiveServerRedirectForProvisionalNavigation(const std::shared_ptr<WKWebView>&,
                                                                     const WKNavigationPtr& navigation) {
    note("redirect", navigation);
}

void NavigationLog::didFailProvisionalNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation,
                                                 const std::shared_ptr<NSError>& error) {
    // A null error is stored too and logged as code 0, so errors keeps one element per failure.
    errors.push_back(error);
    note("fail provisional " + std::to_string(error ? error->code() : 0), navigation);
}

void NavigationLog::didCommitNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation) {
    note("commit", navigation);
}

void NavigationLog::didFinishNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation) {
    note("finish", navigation);
}

void NavigationLog::didFailNavigation(const std::shared_ptr<WKWebView>&, const WKNavigationPtr& navigation,
                                      const std::shared_ptr<NSError>& error) {
    errors.push_back(error);
    note("fail " + std::to_string(error ? error->code() : 0), navigation);
}

void NavigationLog::webViewWebContentProcessDidTerminate(const std::shared_ptr<WKWebView>&) {
    entries_.push_back("terminated");
}

std::vector<std::string> NavigationLog::take() {
    return std::exchange(entries_, {});
}

bool NavigationLog::contains(const std::string& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}
