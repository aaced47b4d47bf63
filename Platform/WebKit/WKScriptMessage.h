#pragma once
// A message a page posted with
// `window.webkit.messageHandlers.<name>.postMessage(body)`: the handler's
// name, the body as a value (JSON: objects, arrays, texts, numbers,
// booleans, null) and the web view whose page sent it.
#include <memory>
#include <string>

#include "NSObject.h"
#include "Value.h"

class WKWebView;

class WKScriptMessage : public NSObject {
public:
    static std::shared_ptr<WKScriptMessage> create(std::string name, Value body,
                                                   const std::shared_ptr<WKWebView>& webView);

    const std::string& name() const { return name_; }
    const Value& body() const { return body_; }
    std::shared_ptr<WKWebView> webView() const { return webView_.lock(); }

private:
    std::string name_;
    Value body_;
    std::weak_ptr<WKWebView> webView_;
};
