#include "RealWebViewTest.h"

#include <chrono>
#include <cstdlib>

#include "Clock.h"
#include "GtkRuntime.h"
#include "NSRunLoop.h"
#include "UIScreen.h"

void RealWebViewTest::SetUpTestSuite() {
    // The desktop's display (if any) stays out of it: the engine starts
    // its own Xvfb, as on CI. Only before the first suite: later suites of
    // the same program keep the display the engine started for the first,
    // which its helper processes go on using.
    static bool cleared = false;
    if (cleared) return;
    cleared = true;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

void RealWebViewTest::SetUp() {
    UIKitTest::SetUp();
    Clock::useSystem();
    UIScreen::mainScreen()->setScale(1);
    window = UIWindow::create();
    window->makeKeyAndVisible();
}

void RealWebViewTest::TearDown() {
    EXPECT_TRUE(endWebEngine()) << "the web engine's helper processes did not end";
    window.reset();
    UIKitTest::TearDown();
}

bool RealWebViewTest::endWebEngine() {
    if (window) {
        window->setRootViewController(nullptr);
        for (const auto& view : window->subviews()) view->removeFromSuperview();
    }
    // Our run loop lets go of the views, GLib's of the engine's contexts.
    return waitFor([] { return GtkRuntime::shared().endEngineProcesses(0.05); });
}

std::shared_ptr<WKWebView> RealWebViewTest::makeWebView(std::shared_ptr<WKWebViewConfiguration> configuration) {
    if (!configuration) {
        configuration = WKWebViewConfiguration::create();
        configuration->websiteDataStore = WKWebsiteDataStore::nonPersistentDataStore();
    }
    auto view = WKWebView::create(window->bounds(), configuration);
    window->addSubview(view);
    return view;
}

bool RealWebViewTest::waitFor(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto& loop = NSRunLoop::mainRunLoop();
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        loop.runFor(0.01);
    }
    return true;
}
