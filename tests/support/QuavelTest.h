#pragma once
// The base fixture of every test: a virtual clock pinned to a date, the
// device's time zone pinned to Asia/Shanghai and its locale to zh_CN, the
// main run loop bound to the test's thread, global-queue jobs run in order
// on the main loop, and fresh singletons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Clock.h"
#include "Json.h"
#include "NSRunLoop.h"
#include "TestRun.h"

class QuavelTest : public ::testing::Test {
public:
    static constexpr double kDefaultStartDate = TestRun::kStartDate;

protected:
    void SetUp() override;
    void TearDown() override;

    // Moves virtual time forward, firing timers in deadline order.
    void advance(double seconds) { NSRunLoop::mainRunLoop().advance(seconds); }
    // Runs what is ready now; fails the test if in-flight work hangs.
    void runUntilIdle();
    // Runs what is ready until `done` holds or `realSeconds` of real time
    // have passed; answers whether it holds. For replies a server on this
    // machine is still making: once a request is sent, the network counts
    // it as work in flight only for its quiet period, and a busy machine can
    // take longer than that to answer.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 30);
    // Sets the wall-clock start date (monotonic time is unaffected).
    void setWallDate(double secondsSince1970) { Clock::setVirtualWallTime(secondsSince1970); }

    // The fresh sandbox of this test (removed afterwards).
    const std::string& sandboxHome() const { return sandboxHome_; }

    // A settings value for this test only, over the settings file (null
    // removes it again).
    void setSetting(const std::string& key, const Json& value);

private:
    // The sandbox of the running test, for the processes it starts.
    static constexpr const char* kParentSandboxVariable = "QUAVEL_TEST_PARENT_SANDBOX";
    static std::string makeSandbox();

    std::string sandboxHome_;
};
