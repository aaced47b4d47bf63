#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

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

TEST_F(NotifyStoreTest, LikesAndCommentsAreKeptPerUserToo) {
    for (int32_t kind : {ZUVNotifyKindLike, ZUVNotifyKindComment}) {
        const std::string table = kind == ZUVNotifyKindLike ? "NotifyLike" : "NotifyComment";
        signInAs(7);
        ZUVDbNotifyTool::saveNotifyMsg(notice(5, 100, "mine"), kind);
        signInAs(8);
        ZUVDbNotifyTool::saveNotifyMsg(notice(5, 100, "theirs"), kind);
        ZUVDbNotifyTool::saveNotifyMsg(notice(5, 120, "theirs again"), kind);
        EXPECT_EQ(rows(table), "7:mine 8:theirs again ") << table;
    }
}

// Titles of a loaded page, newest first.
std::string titles(const std::vector<std::shared_ptr<ZUVNotifyModel>>& page) {
    std::string text;
    for (const auto& n : page) text += n->title + " ";
    return text;
}

TEST_F(NotifyStoreTest, LoadsTheUsersPagesNewestFirstUpToTheBound) {
    // Times of different digit counts, two notices sharing one time, and
    // another user's notices among them.
    const std::vector<std::pair<double, std::string>> mine = {
        {900, "a"}, {1000, "b"}, {1500, "c"}, {1500, "d"}, {1500, "e"}, {20000, "f"}};
    int64_t id = 1;
    for (const auto& [time, title] : mine) {
        ZUVDbNotifyTool::saveNotifyMsg(notice(id++, time, title), ZUVNotifyKindLike);
        signInAs(8);
        ZUVDbNotifyTool::saveNotifyMsg(notice(id++, time, "other"), ZUVNotifyKindLike);
        signInAs(7);
    }
    EXPECT_EQ(titles(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, 10, 20000)), "f e d c b a ");
    EXPECT_EQ(titles(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 1, 2, 20000)), "e d ");
    EXPECT_EQ(titles(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, 10, 1499.9)), "b a ");
    // The next page after "f e" asks from the oldest time shown, skipping
    // the one shown row of that time: nothing is skipped or repeated.
    EXPECT_EQ(titles(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 1, 2, 1500)), "d c ");
    EXPECT_EQ(titles(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 2, 2, 1500)), "c b ");
    // Nothing for no count, a kind without a table, or another table.
    EXPECT_TRUE(ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindLike, 0, 0, 20000).empty());
    EXPECT_TRUE(ZUVDbNotifyTool::loadNotifyMsgByType(4, 0, 10, 20000).empty());
    EXPECT_TRUE(ZUVNotifyTool::defaultNotifyTool()->loadNotifyMsgByType(ZUVNotifyKindComment, 0, 10, 20000).empty());
}

TEST_F(NotifyStoreTest, RowsReadBackAsTheirKindWithTheTopicOnlyForTopicNotices) {
    auto comment = notice(1, 100, "comment");
    comment->head = "http://127.0.0.1/head.jpg";
    comment->nick = "nick";
    comment->vid = 33;
    comment->cid = 44;
    comment->uid = 55;
    ZUVDbNotifyTool::saveNotifyMsg(comment, ZUVNotifyKindComment);
    auto read = ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindComment, 0, 1, 100);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->notify_type, ZUVNotifyKindComment);
    EXPECT_EQ(read[0]->head, "http://127.0.0.1/head.jpg");
    EXPECT_EQ(read[0]->nick, "nick");
    EXPECT_EQ(read[0]->url, "");  // stored as NULL
    EXPECT_EQ(std::make_tuple(read[0]->notify_id, read[0]->vid, read[0]->cid, read[0]->uid),
              std::make_tuple(int64_t{1}, int64_t{33}, int64_t{44}, int64_t{55}));
    EXPECT_DOUBLE_EQ(read[0]->notify_time, 100);

    for (int64_t subtype : {10, 9}) {
        auto official = notice(subtype, 200, "official");
        official->notify_subtype = subtype;
        official->tid = 77;
        ZUVDbNotifyTool::saveNotifyMsg(official, ZUVNotifyKindOfficial);
    }
    auto officials = ZUVDbNotifyTool::loadNotifyMsgByType(ZUVNotifyKindOfficial, 0, 5, 200);
    ASSERT_EQ(officials.size(), 2u);
    EXPECT_EQ(officials[0]->notify_type, ZUVNotifyKindOfficial);
    EXPECT_EQ(officials[0]->notify_subtype, 9);
    EXPECT_EQ(officials[0]->tid, 0);
    EXPECT_EQ(officials[1]->tid, 77);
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
