#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NSNotificationCenter.h"
#include "UnreadNotificationLog.h"
#include "NSUserDefaults.h"
#include "QuavelTest.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

class UnreadCountersTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        unread = std::make_unique<UnreadNotificationLog>();
    }

    void TearDown() override {
        unread.reset();
        QuavelTest::TearDown();
    }

    static void store(const char* key, int64_t value) {
        NSUserDefaults::standardUserDefaults()->setInteger(value, key);
    }

    std::unique_ptr<UnreadNotificationLog> unread;
};

TEST_F(UnreadCountersTest, KindCountersNeverGoBelowZeroAndPostNothing) {
    store(ZUVUnreadCounters::kCommentKey, 3);
    UpdateUnreadCommentCount(-5, true);
    EXPECT_EQ(UnreadCommentCount(), 0);
    UpdateUnreadLikeCount(4, true);
    UpdateUnreadLikeCount(9, false);
    EXPECT_EQ(UnreadLikeCount(), 0);
    UpdateUnreadOfficialCount(2, true);
    UpdateUnreadOfficialCount(1, true);
    EXPECT_EQ(UnreadOfficialCount(), 3);
    EXPECT_TRUE(unread->posted.empty());
}

TEST_F(UnreadCountersTest, TotalOperationsPostTheStateTheyStored) {
    // Adding a kind adds its whole counter.
    store(ZUVUnreadCounters::kLikeKey, 5);
    store(ZUVUnreadCounters::kTotalKey, 3);
    AddUnreadToTotalByType(1);
    EXPECT_EQ(UnreadMessageCount(), 8);
    // An unknown kind writes the total back unchanged and still tells.
    AddUnreadToTotalByType(4);
    EXPECT_EQ(UnreadMessageCount(), 8);
    // A recount restores total = sum, whatever the total was.
    UpdateUnreadLikeCount(0, false);
    RecountUnreadMessages();
    EXPECT_EQ(UnreadMessageCount(), 0);
    EXPECT_FALSE(ZUVNotifyTool::defaultNotifyTool()->checkNewUnreadMsg());
    EXPECT_EQ(unread->posted, (std::vector<std::string>{"notificationHasNewMesasge", "notificationHasNewMesasge",
                                                "notificationNoUnreadMessgage"}));
}

TEST_F(UnreadCountersTest, TheFirstServerTimeIsRecordedOnce) {
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    EXPECT_DOUBLE_EQ(tool->getFirstFixServeTimeInterval(), 0);
    RecordFirstServerTime(1466000000.5);
    EXPECT_DOUBLE_EQ(tool->getFirstFixServeTimeInterval(), 1466000000.5);
    EXPECT_DOUBLE_EQ(LastUnreadPollTime(), 1466000000.5);
    RecordFirstServerTime(1466009999);
    EXPECT_DOUBLE_EQ(tool->getFirstFixServeTimeInterval(), 1466000000.5);
    EXPECT_DOUBLE_EQ(LastUnreadPollTime(), 1466000000.5);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey("launch"), "YES");
}

}  // namespace
