#pragma once
// The fixture of tests with the real engine (WebKitGTK): the system clock
// (the engine runs in real time, in processes of its own), a display
// server the tests start themselves whatever the machine has, a window at
// scale 1, and web views filling it. waitFor runs
// the main loop until a condition holds or a real-time deadline passes.
#include <functional>
#include <memory>

#include "UIKitTest.h"
#include "UIWindow.h"
#include "WKWebView.h"

class RealWebViewTest : public UIKitTest {
public:
    // Generous: the first page of a process starts the engine's processes,
    // on two busy cores under the sanitizers.
    static constexpr double kDeadline = 60;

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A web view filling the window; without a configuration, one with a
    // non-persistent data store.
    std::shared_ptr<WKWebView> makeWebView(std::shared_ptr<WKWebViewConfiguration> configuration = nullptr);
    bool waitFor(const std::function<bool()>& done, double seconds = kDeadline);
    // Drops the window's views and controllers and waits until the engine's
    // helper processes have ended: they write into the sandbox's web data
    // until then. The tear-down does this before the sandbox goes; a child
    // that ends with _Exit does it itself, then GtkRuntime::endBeforeExit.
    bool endWebEngine();

    std::shared_ptr<UIWindow> window;
};
