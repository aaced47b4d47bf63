/*
 * Builds a script message, which has no setters afterwards.
 */
#include "WKScriptMessage.h"

#include "WKWebView.h"

std::shared_ptr<WKScriptMessage> WKScriptMessage::create(std::string name, Value body, WKFrameInfo frameInfo,
                                                         const std::shared_ptr<WKWebView>& webView) {
    auto message = createObject<WKScriptMessage>();
    message->name_ = std::move(name);
    message->body_ = std::move(body);
    message->frameInfo_ = std::move(frameInfo);
    // Held weakly, so a kept message does not keep the view alive; webView() answers null once it
    // is gone.
    message->webView_ = webView;
    return message;
}
