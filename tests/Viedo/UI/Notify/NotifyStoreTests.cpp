#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NotifyTestTables.h"
#include "QuavelTest.h"
#include "SQLiteResultSet.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

class NotifyStoreTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        tables = openNotifyTestTables();
        ASSERT_TRUE(tables);
        signInAs(7);
    }

    static void signInAs(int64_t uid) {
        auto me = ZUVPersonInfo::create();
        me->uid = uid;
        ZUVPersonInfo::setMyself(me);
    }

    static std::shared_ptr<ZUVNotifyModel> notice(int64_t id, double time, const std::string& title) {
        auto made = ZUVNotifyModel::create();
        made->notify_id = id;
        made->notify_time = time;
        made->notify_subtype = 3;
        made->title = title;
        return made;
    }

    // "myuid:title" of every row of a table, by row id.
    std::string rows(const std::string& table) {
        std::string text;
        tables->inDatabase([&](SQLiteDatabase& database) {
            auto result = database.executeQuery("SELECT myuid, title FROM " + table + " ORDER BY id");
            while (result && result->next()) {
                text += std::to_string(result->int64ForColumn("myuid").value_or(-1)) + ":" +
                        result->textForColumn("title").value_or("") + " ";
            }
        });
        return text;
    }

    std::shared_ptr<SQLiteDatabaseQueue> tables;
};

TEST_F(NotifyStoreTest, SavingAgainRewritesTheStoredCopy) {
    ZUVDbNotifyTool::saveNotifyMsg(notice(9, 100, "first"), ZUVNotifyKindLike);
    ZUVDbNotifyTool::saveNotifyMsg(notice(9, 200, "second"), ZUVNotifyKindLike);
    EXPECT_EQ(rows("NotifyLike"), "7:second ");
    EXPECT_DOUBLE_EQ(ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(false, 3), 200);
    // An unknown kind stores nothing.
    ZUVDbNotifyTool::saveNotifyMsg(notice(10, 300, "odd"), 4);
    EXPECT_EQ(rows("NotifyLike") + rows("NotifyComment") + rows("NotifyOfficial"), "7:second ");
}

TEST_F(NotifyStoreTest, OfficialNoticesAreKeptPerUserAndOnlyTheirOwnCopyIsRewritten) {
    ZUVNotifyTool::defaultNotifyTool()->saveNotifyMsg(notice(1, 100, "welcome"), ZUVNotifyKindOfficial);
    EXPECT_TRUE(ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial());

    signInAs(8);
    EXPECT_FALSE(ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial());
    ZUVDbNotifyTool::saveNotifyMsg(notice(1, 100, "welcome"), ZUVNotifyKindOfficial);
    ZUVDbNotifyTool::saveNotifyMsg(notice(1, 150, "changed"), ZUVNotifyKindOfficial);
    EXPECT_EQ(rows("NotifyOfficial"), "7:welcome 8:changed ");

    // Likes and comments do not count as official rows.
    signInAs(9);
    ZUVDbNotifyTool::saveNotifyMsg(notice(2, 100, "like"), ZUVNotifyKindLike);
    ZUVDbNotifyTool::saveNotifyMsg(notice(3, 100, "comment"), ZUVNotifyKindComment);
    EXPECT_FALSE(ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial());
}

TEST_F(NotifyStoreTest, EmptyTablesFallBackToTheFirstServerTimeOrTheLastPoll) {
    RecordFirstServerTime(800);
    SaveLastUnreadPollTime(950);
    EXPECT_DOUBLE_EQ(ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(true), 800);
    EXPECT_DOUBLE_EQ(ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(false), 950);
    // Rows of every user count for the newest time.
    ZUVDbNotifyTool::saveNotifyMsg(notice(4, 1200.5, "x"), ZUVNotifyKindOfficial);
    signInAs(8);
    EXPECT_DOUBLE_EQ(ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(true), 1200.5);

    // Without a database nothing is stored and the fallbacks answer.
    makeNotifyDatabaseUnopenable();
    EXPECT_FALSE(ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial());
    EXPECT_DOUBLE_EQ(ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(false), 950);
}

}  // namespace
