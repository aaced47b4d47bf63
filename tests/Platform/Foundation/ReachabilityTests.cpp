/*
 * Tests the shared Reachability object through statuses set by hand, a notifier that sends HEAD
 * requests to a host, and the sorting of interface names. The fixture observes the change
 * notification and stores each pair of previous and current status, so that tests can check the
 * number and order of changes. Replies come from RequestStubs, the interface status from a probe,
 * and time from advance, so the thirty-second interval costs no real waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NSNotificationCenter.h"
#include "QuavelTest.h"
#include "Reachability.h"
#include "RequestStubs.h"

namespace {

class ReachabilityTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        reachability = Reachability::sharedReachability();
        NSNotificationCenter::defaultCenter()->addObserver(
            this, kReachabilityChangedNotification, [this](const std::shared_ptr<NSNotification>& notification) {
                EXPECT_EQ(notification->object(), reachability);
                // The statuses are read from the object on delivery, so a notification has to
                // arrive after both are stored and before the next change overwrites them.
                changes.push_back({reachability->previousStatus(), reachability->currentStatus()});
            });
    }
    void TearDown() override {
        // The observer's lambda captures `this`, so it must be gone before the fixture is.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        QuavelTest::TearDown();
    }

    using Change = std::pair<ReachabilityStatus, ReachabilityStatus>;  // previous, current
    std::shared_ptr<Reachability> reachability;
    std::vector<Change> changes;
};

TEST_F(ReachabilityTest, TestsSetTheStatusAndEveryChangeIsPostedWithThePreviousStatus) {
    EXPECT_EQ(reachability->currentStatus(), ReachabilityStatusNotDetermined);
    EXPECT_FALSE(reachability->isReachable());  // not determined counts as unreachable
    reachability->setStatus(ReachabilityStatusViaWiFi);
    reachability->setStatus(ReachabilityStatusViaWiFi);  // no change, no notification
    // Setting the generation posts nothing: the three changes expected below are accounted for by
    // setStatus alone.
    reachability->setCellularGeneration(ReachabilityCellular3G);
    reachability->setStatus(ReachabilityStatusViaWWAN);
    reachability->setStatus(ReachabilityStatusNotReachable);
    EXPECT_EQ(changes, (std::vector<Change>{{ReachabilityStatusNotDetermined, ReachabilityStatusViaWiFi},
                                            {ReachabilityStatusViaWiFi, ReachabilityStatusViaWWAN},
                                            {ReachabilityStatusViaWWAN, ReachabilityStatusNotReachable}}));
    EXPECT_EQ(reachability->cellularGeneration(), 1);
    EXPECT_FALSE(reachability->isReachable());
}

TEST_F(ReachabilityTest, TheNotifierPingsItsHostEveryThirtySeconds) {
    auto stubs = RequestStubs::shared();
    int64_t answer = stubs->stub(RequestStubs::pathIs("/", "HEAD"), StubbedReply::bytes("", "text/html"));
    ReachabilityStatus local = ReachabilityStatusViaWiFi;
    // The probe reads `local` by reference, so assigning to it below changes what the notifier
    // finds at its next turn.
    reachability->setLocalConnectionProbe([&] { return local; });

    reachability->startNotifier("ping.example.com");
    runUntilIdle();
    EXPECT_EQ(reachability->currentStatus(), ReachabilityStatusViaWiFi);
    EXPECT_EQ(reachability->localConnectionStatus(), ReachabilityStatusViaWiFi);
    // The first request goes out at the start, without waiting for the interval.
    ASSERT_EQ(stubs->requests().size(), 1u);
    EXPECT_EQ(stubs->requests()[0].url.absoluteString(), "https://ping.example.com/");

    stubs->remove(answer);
    stubs->stub(RequestStubs::pathIs("/", "HEAD"), StubbedReply::failure(URLErrorKind::TimedOut));
    // 29.9 s falls short of the interval and 30.1 s lies just past it, so the second request must
    // come in between.
    advance(29.9);
    EXPECT_EQ(stubs->requests().size(), 1u);
    advance(0.2);
    EXPECT_EQ(stubs->requests().size(), 2u);
    EXPECT_EQ(reachability->currentStatus(), ReachabilityStatusNotReachable);
    EXPECT_EQ(reachability->previousStatus(), ReachabilityStatusViaWiFi);
    EXPECT_EQ(reachability->localConnectionStatus(), ReachabilityStatusViaWiFi);  // the interface is still up

    local = ReachabilityStatusNotReachable;  // no interface: nothing to ask
    // The turn at 60 s sends nothing, yet the notifier keeps running: the turn at 90 s asks again
    // once there is an interface.
    advance(30);
    EXPECT_EQ(stubs->requests().size(), 2u);
    EXPECT_EQ(reachability->localConnectionStatus(), ReachabilityStatusNotReachable);

    local = ReachabilityStatusViaWWAN;
    stubs->stub(RequestStubs::pathIs("/", "HEAD"), StubbedReply::bytes("", "text/html", 404));  // any answer will do
    advance(30);
    EXPECT_EQ(reachability->currentStatus(), ReachabilityStatusViaWWAN);
    // The changes are undetermined to WiFi, WiFi to unreachable, and unreachable to cellular. The
    // turn without an interface adds none, as the status was unreachable already.
    EXPECT_EQ(changes.size(), 3u);

    reachability->stopNotifier();
    // A notifier still running would send four more requests in this time.
    advance(120);
    EXPECT_EQ(stubs->requests().size(), 3u);
}

TEST_F(ReachabilityTest, InterfacesAreTakenForWiFiOrCellularByName) {
    struct Case {
        const char* name;
        ReachabilityStatus kind;
    };
    // Wired names such as eth0 count as WiFi too, and the loopback interface counts as no
    // connection.
    const Case cases[] = {{"wlan0", ReachabilityStatusViaWiFi},   {"eth0", ReachabilityStatusViaWiFi},
                          {"en0", ReachabilityStatusViaWiFi},     {"wwan0", ReachabilityStatusViaWWAN},
                          {"rmnet_data0", ReachabilityStatusViaWWAN}, {"pdp_ip0", ReachabilityStatusViaWWAN},
                          {"ppp0", ReachabilityStatusViaWWAN},    {"lo", ReachabilityStatusNotReachable}};
    for (const auto& c : cases) EXPECT_EQ(Reachability::kindOfInterface(c.name), c.kind) << c.name;
}

}  // namespace
