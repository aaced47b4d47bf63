#pragma once
// The fixture of the pages tested over the wire: the API base pointed at a
// real server on 127.0.0.1 (no request stubs), Wi-Fi, the analytics calls
// answered, and a key window. Tear-down lets the pages' pending timers run
// out before the window and the pages go.
#include <gtest/gtest.h>

#include <memory>

#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "LoopbackServer.h"
#include "Reachability.h"
#include "UIWindow.h"

class LoopbackPageTest : public StatisticTest {
protected:
    void SetUp() override {
        StatisticTest::SetUp();
        sendRequestsTo(server);
        Reachability::sharedReachability()->setStatus(ReachabilityStatusViaWiFi);
        server.replyJson("GET", "/qvapi/Statistics", R"({"errcode":0})");
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        advance(5);
        window = nullptr;
        releasePages();
        StatisticTest::TearDown();
    }
    // Lets go of the pages a test holds, after the window.
    virtual void releasePages() {}

    LoopbackServer server;
    std::shared_ptr<UIWindow> window;
};
