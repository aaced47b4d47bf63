#pragma once
// Shows what a page asks to show outside itself: script alerts, confirms
// and prompts, and its request to close. Every method is optional; by
// default an alert is dismissed at once, a confirm answers no, a prompt
// answers nothing, and a close request is ignored. Each completion must be
// called once (the page waits for it); dropping it answers the default.
#include <functional>
#include <memory>
#include <optional>
#include <string>

class WKWebView;

class WKUIDelegate {
public:
    virtual ~WKUIDelegate() = default;

    virtual void runJavaScriptAlertPanelWithMessage(const std::shared_ptr<WKWebView>& webView,
                                                    const std::string& message, std::function<void()> completionHandler) {
        (void)webView;
        (void)message;
        completionHandler();
    }
    virtual void runJavaScriptConfirmPanelWithMessage(const std::shared_ptr<WKWebView>& webView,
                                                      const std::string& message,
                                                      std::function<void(bool)> completionHandler) {
        (void)webView;
        (void)message;
        completionHandler(false);
    }
    virtual void runJavaScriptTextInputPanelWithPrompt(const std::shared_ptr<WKWebView>& webView,
                                                       const std::string& prompt, const std::string& defaultText,
                                                       std::function<void(std::optional<std::string>)> completionHandler) {
        (void)webView;
        (void)prompt;
        (void)defaultText;
        completionHandler(std::nullopt);
    }
    virtual void webViewDidClose(const std::shared_ptr<WKWebView>& webView) { (void)webView; }
};
