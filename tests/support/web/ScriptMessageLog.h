#pragma once
// A script message handler that keeps every message it hears.
#include <memory>
#include <vector>

#include "WKScriptMessage.h"
#include "WKScriptMessageHandler.h"

class ScriptMessageLog : public WKScriptMessageHandler {
public:
    void didReceiveScriptMessage(const std::shared_ptr<WKUserContentController>&,
                                 const std::shared_ptr<WKScriptMessage>& message) override {
        messages.push_back(message);
    }

    std::vector<std::shared_ptr<WKScriptMessage>> messages;
};
