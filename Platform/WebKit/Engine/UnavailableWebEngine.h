#pragma once
// The engine of a machine where no web engine can run (no display server
// at all): every load fails at once and the view shows a plain panel that
// says the page cannot be shown here, with the page's address. The rest
// of the app runs on; the reason is logged once per process.
#include <memory>
#include <optional>
#include <string>

#include "WebEngine.h"

class UnavailableWebEngine : public WebEngine {
public:
    static constexpr const char* kPanelText = "This page cannot be shown here.";

    UnavailableWebEngine(std::weak_ptr<WebEngineClient> client, std::string reason);

    void loadRequest(const URLRequest& request) override;
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) override;
    void reload() override;
    void stopLoading() override {}
    void goBack() override {}
    void goForward() override {}
    void goToBackForwardListItem(const WKBackForwardListItemPtr&) override {}
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void setScriptMessageHandlerNames(const std::set<std::string>&) override {}
    void setViewport(CGSize size, double scale) override;
    CGImagePtr copyFrame() override;
    void tap(CGPoint) override {}
    void scroll(CGPoint, CGSize) override {}
    void insertText(const std::string&) override {}
    void deleteBackward() override {}

private:
    std::weak_ptr<WebEngineClient> client_;
    std::string reason_;
    std::optional<NSURL> url_;
    CGSize size_ = CGSizeZero;
    double scale_ = 1;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

    void failLoad(std::optional<NSURL> url);
    // Runs `work` with the client on the main queue, if both still exist.
    void later(std::function<void(WebEngineClient&)> work);
};
