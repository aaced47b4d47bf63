#pragma once
// The web engine of the app: a WebKitGTK web view in an offscreen GTK
// window of its own, sized to the view's viewport in pixels and zoomed to
// its scale, drawn without hardware acceleration (with it, frames lag and
// memory grows). The window's damage marks a new frame; GLib runs on the
// main run loop through the runtime's pump; every engine signal reaches
// the client as a main-queue block, so the client may do anything in it
// (destroy the view too).
//
// Pages never open windows, download files, show GTK dialogs or menus, or
// get permissions; script dialogs go to the client.
#include <memory>
#include <string>

#include "WebEngine.h"

class WebKitGtkEngine : public WebEngine {
public:
    // Null with `reason` set when no display can be had (see GtkRuntime).
    static std::unique_ptr<WebKitGtkEngine> make(const WebEngineSetup& setup, std::string* reason);
    explicit WebKitGtkEngine(const WebEngineSetup& setup);
    ~WebKitGtkEngine() override;

    void loadRequest(const URLRequest& request) override;
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) override;
    void reload() override;
    void stopLoading() override;
    void goBack() override;
    void goForward() override;
    void goToBackForwardListItem(const WKBackForwardListItemPtr& item) override;
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void setScriptMessageHandlerNames(const std::set<std::string>& names) override;
    void setViewport(CGSize size, double scale) override;
    CGImagePtr copyFrame() override;
    void tap(CGPoint point) override;
    void scroll(CGPoint point, CGSize delta) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
