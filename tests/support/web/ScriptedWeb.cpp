/*
 * Connects web views to scripted engines that share one table of pages and script answers.
 */
#include "ScriptedWeb.h"

#include "WebEngineFactory.h"

std::shared_ptr<ScriptedWeb> ScriptedWeb::install() {
    auto web = std::make_shared<ScriptedWeb>();
    // The maker holds the table, so it outlives the test's own pointer for as long as the maker is
    // registered.
    WebEngineFactory::shared()->setMaker([web](const WebEngineSetup& setup) -> std::unique_ptr<WebEngine> {
        return std::make_unique<ScriptedWebEngine>(setup.client, web);
    });
    return web;
}

std::optional<ScriptedPage> ScriptedWeb::pageFor(const std::string& url) const {
    auto found = pages_.find(url);
    if (found == pages_.end()) return std::nullopt;
    return found->second;
}

std::pair<Value, std::shared_ptr<NSError>> ScriptedWeb::answerScript(const std::string& script,
                                                                     const std::string& url) const {
    if (scriptAnswer_) return scriptAnswer_(script, url);
    return {Value(), nullptr};
}

ScriptedWebEngine& ScriptedWeb::engineOf(const std::shared_ptr<WKWebView>& view) {
    // Throws std::bad_cast when the view runs on another kind of engine.
    return dynamic_cast<ScriptedWebEngine&>(view->engine());
}
