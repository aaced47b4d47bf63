#pragma once
// Receives the messages pages post under the names it was registered for
// (see WKUserContentController), on the main thread.
#include <memory>

class WKScriptMessage;
class WKUserContentController;

class WKScriptMessageHandler {
public:
    virtual ~WKScriptMessageHandler() = default;

    virtual void didReceiveScriptMessage(const std::shared_ptr<WKUserContentController>& userContentController,
                                         const std::shared_ptr<WKScriptMessage>& message) = 0;
};
