#pragma once
// Installs the scripted engine for the web views of a test:
//
//   auto web = ScriptedWeb::install();
//   web->addPage("https://example.com/a", ScriptedPage::titled("A"));
//   auto view = WKWebView::create(...);
//   view->loadRequest(URLRequest(*NSURL::URLWithString("https://example.com/a")));
//   advance(1);
//   ScriptedWeb::engineOf(view).postMessage("SuperCall", Json{{"cmd", 1}});
//
// A URL without a page fails as a host that cannot be found. Scripts the
// views evaluate answer through scriptAnswer (null results by default).
// The registry reset between tests takes the scripted engine away again.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "ScriptedWebEngine.h"
#include "WKWebView.h"

class ScriptedWeb {
public:
    using ScriptAnswer =
        std::function<std::pair<Value, std::shared_ptr<NSError>>(const std::string& script, const std::string& url)>;

    static std::shared_ptr<ScriptedWeb> install();

    void addPage(const std::string& url, ScriptedPage page) { pages_[url] = std::move(page); }
    std::optional<ScriptedPage> pageFor(const std::string& url) const;
    void setScriptAnswer(ScriptAnswer answer) { scriptAnswer_ = std::move(answer); }
    std::pair<Value, std::shared_ptr<NSError>> answerScript(const std::string& script, const std::string& url) const;

    static ScriptedWebEngine& engineOf(const std::shared_ptr<WKWebView>& view);

private:
    std::map<std::string, ScriptedPage> pages_;
    ScriptAnswer scriptAnswer_;
};
