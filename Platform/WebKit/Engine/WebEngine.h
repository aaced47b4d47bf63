#pragma once
// The engine behind a web view: it loads and draws pages, runs their
// scripts and takes input, and tells its client (the web view) what
// happens. The app uses WebKitGTK (GTK/WebKitGtkEngine), a machine without
// any display an engine that only says so (UnavailableWebEngine), and
// tests of screens a scripted one (tests/support/web).
//
// Engines call their client on the main thread, never from inside one of
// the client's own calls into the engine, and never after the engine is
// destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CGImage.h"
#include "Geometry.h"
#include "NSError.h"
#include "NSURL.h"
#include "URLRequest.h"
#include "Value.h"
#include "WKBackForwardListItem.h"
#include "WKFrameInfo.h"
#include "WKNavigationAction.h"

class WKPreferences;
class WKWebsiteDataStore;

// A navigation the page or the view wants, before it may start.
struct WebEngineNavigationRequest {
    URLRequest request;
    WKNavigationType navigationType = WKNavigationTypeOther;
    bool userGesture = false;
    bool targetsNewWindow = false;
};

// The history as the engine holds it; items keep their identity while they
// stay in it.
struct WebEngineHistory {
    std::vector<WKBackForwardListItemPtr> back;  // oldest first
    WKBackForwardListItemPtr current;
    std::vector<WKBackForwardListItemPtr> forward;  // nearest first
};

class WebEngineClient {
public:
    virtual ~WebEngineClient() = default;

    // Each navigation is asked about before it starts; `decision` answers
    // once (true: go ahead).
    virtual void engineDecidePolicy(const WebEngineNavigationRequest& navigation,
                                    std::function<void(bool allow)> decision) = 0;
    virtual void engineDidStartProvisionalNavigation() = 0;
    virtual void engineDidReceiveServerRedirect() = 0;
    virtual void engineDidCommitNavigation() = 0;
    virtual void engineDidFinishNavigation() = 0;
    // `provisional`: before the commit.
    virtual void engineDidFailNavigation(bool provisional, const std::shared_ptr<NSError>& error) = 0;

    virtual void engineTitleChanged(const std::string& title) = 0;
    virtual void engineURLChanged(const std::optional<NSURL>& url) = 0;
    virtual void engineProgressChanged(double progress) = 0;
    virtual void engineLoadingChanged(bool loading) = 0;
    virtual void engineHistoryChanged(const WebEngineHistory& history) = 0;

    // `frame`: the frame that posted it, with its origin at that moment.
    virtual void engineScriptMessage(const std::string& name, const Value& body, const WKFrameInfo& frame) = 0;
    // A new picture of the page is ready (copyFrame takes it).
    virtual void engineFrameAvailable() = 0;
    // Whether the page now has a text input focused (after a tap).
    virtual void engineEditingChanged(bool editing) = 0;

    virtual void engineAlert(const std::string& message, std::function<void()> done) = 0;
    virtual void engineConfirm(const std::string& message, std::function<void(bool)> done) = 0;
    virtual void enginePrompt(const std::string& prompt, const std::string& defaultText,
                              std::function<void(std::optional<std::string>)> done) = 0;
    virtual void engineCloseRequested() = 0;
    virtual void engineContentProcessTerminated() = 0;
};

class WebEngine {
public:
    using ScriptCompletion = std::function<void(const Value& result, const std::shared_ptr<NSError>& error)>;

    virtual ~WebEngine() = default;

    virtual void loadRequest(const URLRequest& request) = 0;
    virtual void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goToBackForwardListItem(const WKBackForwardListItemPtr& item) = 0;

    // Runs a script in the page; the completion gets its result as a value
    // (what JSON can hold), or an error (WKError.h) when it threw or its
    // result cannot be carried.
    virtual void evaluateJavaScript(const std::string& script, ScriptCompletion completion) = 0;
    // The names pages may post messages to (window.webkit.messageHandlers).
    virtual void setScriptMessageHandlerNames(const std::set<std::string>& names) = 0;

    // The page's viewport: its size in points and the pixels per point it
    // is drawn with.
    virtual void setViewport(CGSize size, double scale) = 0;
    // The newest picture of the page, at the viewport's pixel size; null
    // before there is one.
    virtual CGImagePtr copyFrame() = 0;

    // Input, in points of the viewport: a tap, a finger's scroll (the
    // content moves by `delta`: positive y shows what lies further down),
    // and typing into the focused input ("\n" is the return key).
    virtual void tap(CGPoint point) = 0;
    virtual void scroll(CGPoint point, CGSize delta) = 0;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
};

// What a new engine is made from.
struct WebEngineSetup {
    std::weak_ptr<WebEngineClient> client;
    std::shared_ptr<WKPreferences> preferences;
    std::shared_ptr<WKWebsiteDataStore> websiteDataStore;
};
