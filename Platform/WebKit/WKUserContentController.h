#pragma once
// The script message handlers of the web views made with one configuration,
// by name. Each name becomes `window.webkit.messageHandlers.<name>` in their
// pages.
//
// Handlers are held weakly, like delegates: a screen that registers itself
// is not kept alive by its own web view, and a message that arrives after
// the handler is gone is dropped.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "NSObject.h"
#include "Value.h"
#include "WKFrameInfo.h"
#include "WKScriptMessageHandler.h"

class WKWebView;

class WKUserContentController : public NSObject {
public:
    static std::shared_ptr<WKUserContentController> create() { return createObject<WKUserContentController>(); }

    // A name can be registered once; registering it again is refused (and
    // logged) until it is removed.
    bool addScriptMessageHandler(std::weak_ptr<WKScriptMessageHandler> handler, const std::string& name);
    void removeScriptMessageHandlerForName(const std::string& name);
    std::set<std::string> scriptMessageHandlerNames() const;

    // Hands a page's message to the handler of `name`; answers whether one
    // took it.
    bool deliverScriptMessage(const std::string& name, const Value& body, const WKFrameInfo& frame,
                              const std::shared_ptr<WKWebView>& webView);

    // Web views follow the names through these (called with the new set).
    using NamesObserver = std::function<void(const std::set<std::string>& names)>;
    using ObserverId = std::uint64_t;
    ObserverId addNamesObserver(NamesObserver observer);
    void removeNamesObserver(ObserverId id);

private:
    std::map<std::string, std::weak_ptr<WKScriptMessageHandler>> handlers_;
    std::map<ObserverId, NamesObserver> observers_;
    ObserverId nextObserverId_ = 1;

    void namesChanged();
};
