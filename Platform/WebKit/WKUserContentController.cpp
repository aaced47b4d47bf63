/*
 * Routes each page message to the handler registered under its name, which is held weakly. Every
 * change to the set of names ends in namesChanged, which passes the whole new set to the
 * observers; web views use this to keep their engines up to date.
 */
#include "WKUserContentController.h"

#include "Log.h"
#include "WKScriptMessage.h"

bool WKUserContentController::addScriptMessageHandler(std::weak_ptr<WKScriptMessageHandler> handler,
                                                      const std::string& name) {
    // An entry whose handler has died still holds its name, so the name must be removed before it
    // can be registered again.
    if (name.empty() || handlers_.count(name)) {
        Log::error("script message handler \"{}\" is already registered", name);
        return false;
    }
    handlers_[name] = std::move(handler);
    namesChanged();
    return true;
}

void WKUserContentController::removeScriptMessageHandlerForName(const std::string& name) {
    if (handlers_.erase(name)) namesChanged();
}

std::set<std::string> WKUserContentController::scriptMessageHandlerNames() const {
    std::set<std::string> names;
    for (const auto& [name, handler] : handlers_) names.insert(name);
    return names;
}

bool WKUserContentController::deliverScriptMessage(const std::string& name, const Value& body, const WKFrameInfo& frame,
                                                   const std::shared_ptr<WKWebView>& webView) {
    auto found = handlers_.find(name);
    if (found == handlers_.end()) return false;
    // The lock keeps the handler alive through the call, even if its owner lets go meanwhile.
    auto handler = found->second.lock();
    if (!handler) return false;
    auto self = std::static_pointer_cast<WKUserContentController>(shared_from_this());
    handler->didReceiveScriptMessage(self, WKScriptMessage::create(name, body, frame, webView));
    return true;
}

WKUserContentController::ObserverId WKUserContentController::addNamesObserver(NamesObserver observer) {
    // Ids start at 1, which leaves 0 to mean "no observer" in WKWebView.
    ObserverId id = nextObserverId_++;
    observers_[id] = std::move(observer);
    return id;
}

void WKUserContentController::removeNamesObserver(ObserverId id) {
    observers_.erase(id);
}

void WKUserContentController::namesChanged() {
    auto names = scriptMessageHandlerNames();
    auto observers = observers_;  // an observer may remove itself
    for (const auto& [id, observer] : observers) observer(names);
}
