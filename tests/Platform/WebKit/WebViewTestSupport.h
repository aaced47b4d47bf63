#pragma once
// The fixture of the web view tests with the scripted engine: a window
// with a web view filling it, its navigation delegate log, and pages of
// the scripted web.
#include <memory>
#include <string>

#include "NavigationLog.h"
#include "ScriptedWeb.h"
#include "UIKitTest.h"
#include "UIWindow.h"
#include "WKWebView.h"

class ScriptedWebViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        web = ScriptedWeb::install();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        webView = WKWebView::create(CGRectMake(0, 0, 375, 667));
        window->addSubview(webView);
        log = std::make_shared<NavigationLog>();
        webView->setNavigationDelegate(log);
    }

    void TearDown() override {
        webView.reset();
        window.reset();
        UIKitTest::TearDown();
    }

    ScriptedWebEngine& engine() { return ScriptedWeb::engineOf(webView); }

    static NSURL url(const std::string& text) { return *NSURL::URLWithString(text); }

    // Loads a page and lets it finish.
    void open(const std::string& address) {
        webView->loadRequest(URLRequest(url(address)));
        advance(1);
    }

    std::shared_ptr<ScriptedWeb> web;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<WKWebView> webView;
    std::shared_ptr<NavigationLog> log;
};
