/*
 * Drives the counter, permission and stored state in Common that decide whether the notification
 * prompt may show. Each test sets the permission or counts full plays, asks isNeedWarnState, then
 * reads back "canWarn" and "endTimeInterVale" from the shared defaults. Asking is itself a step,
 * since it can change both keys, so the order of calls matters. Time moves through advance.
 */
#include <gtest/gtest.h>

#include "DataCenter/Helpers/Common.h"
#include "NSUserDefaults.h"
#include "QuavelTest.h"
#include "TestDates.h"
#include "UIApplication.h"

namespace {

class NotificationPromptTest : public QuavelTest {
protected:
    static void playToTheEnd(int videos) {
        for (int i = 0; i < videos; ++i) Common::saveDailyFullPlayVideoCountAddOnce();
    }
    static double quietPeriodEnd() { return NSUserDefaults::standardUserDefaults()->doubleForKey("endTimeInterVale"); }
};

TEST_F(NotificationPromptTest, NeverWhileNotificationsAreAllowed) {
    auto application = UIApplication::sharedApplication();
    application->setNotificationTypesAllowedByUser(UIUserNotificationTypeNone);
    application->registerUserNotificationSettings({UIUserNotificationTypeAlert | UIUserNotificationTypeSound});
    EXPECT_FALSE(Common::isAllowedNotification());  // the person refused every kind
    application->setNotificationTypesAllowedByUser(UIUserNotificationTypeSound);
    application->registerUserNotificationSettings({UIUserNotificationTypeAlert | UIUserNotificationTypeSound});
    // One granted kind out of the two requested is enough to count as allowed. The checks below
    // mean nothing without it, hence ASSERT.
    ASSERT_TRUE(Common::isAllowedNotification());
    playToTheEnd(7);
    EXPECT_FALSE(Common::isNeedWarnState());
    EXPECT_EQ(Common::getCanWarnState(), "unOK");
    // Asks for the object because doubleForKey gives 0 for a missing key, which would not show
    // that no quiet period was ever started.
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("endTimeInterVale").is_null());
}

TEST_F(NotificationPromptTest, OnTheSeventhFullPlayThenQuietForThreeDays) {
    ASSERT_FALSE(Common::isAllowedNotification());
    playToTheEnd(6);
    EXPECT_FALSE(Common::isNeedWarnState());
    EXPECT_EQ(Common::getCanWarnState(), "OK");
    playToTheEnd(1);
    EXPECT_TRUE(Common::isNeedWarnState());
    EXPECT_EQ(Common::getCanWarnState(), "unOk");
    // 259200 seconds is 3 * 86400, counted from the showing. The exact comparison needs a clock
    // that stands still between the two reads.
    EXPECT_EQ(quietPeriodEnd(), NSDate::now().timeIntervalSince1970() + 259200);
    playToTheEnd(1);
    EXPECT_FALSE(Common::isNeedWarnState());

    // Two days on, seven plays are not enough while the quiet period lasts.
    advance(2 * 86400);
    playToTheEnd(7);
    EXPECT_FALSE(Common::isNeedWarnState());
    // Its last second still counts as quiet.
    advance(86400);
    playToTheEnd(7);
    EXPECT_FALSE(Common::isNeedWarnState());
    // One second past the stored end, with no new plays and no call to setCanWarnState, the seven
    // plays just counted are enough again.
    advance(1);
    EXPECT_TRUE(Common::isNeedWarnState());
}

TEST_F(NotificationPromptTest, RearmingWaitsForTheEndOfTheQuietPeriod) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    Common::setCanWarnState();  // the first call opens the prompt
    EXPECT_EQ(Common::getCanWarnState(), "OK");
    EXPECT_EQ(quietPeriodEnd(), NSDate::now().timeIntervalSince1970());

    defaults->setObject("unOK", "canWarn");
    defaults->setDouble(NSDate::now().timeIntervalSince1970() + 60, "endTimeInterVale");
    Common::setCanWarnState();
    EXPECT_EQ(Common::getCanWarnState(), "unOK");
    playToTheEnd(7);
    EXPECT_FALSE(Common::isNeedWarnState());  // only "OK" lets it show
    // The end was set 60 seconds ahead and that second is still quiet, so 61 is the first whole
    // second that can rearm.
    advance(61);
    Common::setCanWarnState();
    EXPECT_EQ(Common::getCanWarnState(), "OK");
}

}  // namespace
