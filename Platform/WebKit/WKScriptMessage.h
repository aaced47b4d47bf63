#pragma once
// A message a page posted with
// `window.webkit.messageHandlers.<name>.postMessage(body)`: the handler's
// name, the body as a value (JSON: objects, arrays, texts, numbers,
// booleans, null), the frame that sent it and the web view whose page it is.
#include <memory>
#include <string>

#include "NSObject.h"
#include "Value.h"
#include "WKFrameInfo.h"

class WKWebView;

class WKScriptMessage : public NSObject {
public:
    static std::shared_ptr<WKScriptMessage> create(std::string name, Value body, WKFrameInfo frameInfo,
                                                   const std::shared_ptr<WKWebView>& webView);

    const std::string& name() const { return name_; }
    const Value& body() const { return body_; }
    const WKFrameInfo& frameInfo() const { return frameInfo_; }
    std::shared_ptr<WKWebView> webView() const { return webView_.lock(); }

private:
    std::string name_;
    Value body_;
    WKFrameInfo frameInfo_;
    std::weak_ptr<WKWebView> webView_;
};
