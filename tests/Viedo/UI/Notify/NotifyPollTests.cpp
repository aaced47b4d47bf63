#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "ApplicationState.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSNotificationCenter.h"
#include "UnreadNotificationLog.h"
#include "NSUserDefaults.h"
#include "NotifyTestTables.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

class NotifyPollTest : public ApiClientTest {
protected:
    void SetUp() override {
        ApiClientTest::SetUp();
        tool = ZUVNotifyTool::defaultNotifyTool();
        unread = std::make_unique<UnreadNotificationLog>();
    }

    void TearDown() override {
        unread.reset();
        ApiClientTest::TearDown();
    }

    // Answers every count poll with `reply` and counts the polls.
    void answerPolls(const Json& reply) {
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/GetNewNotifyCount"), StubbedReply::json(reply));
    }

    size_t pollCount() const {
        size_t count = 0;
        for (const auto& request : stubs->requests()) count += request.url.path() == "/qvapi/GetNewNotifyCount";
        return count;
    }

    static void storeLike(int64_t id, int64_t subtype, double time) {
        auto notice = ZUVNotifyModel::create();
        notice->notify_id = id;
        notice->notify_subtype = subtype;
        notice->notify_time = time;
        ZUVDbNotifyTool::saveNotifyMsg(notice, ZUVNotifyKindLike);
    }

    std::shared_ptr<ZUVNotifyTool> tool;
    std::unique_ptr<UnreadNotificationLog> unread;
};

TEST_F(NotifyPollTest, PollsEverySixtySecondsInTheForegroundOnly) {
    answerPolls({{"errcode", 0}, {"time", 1466000000}, {"data", Json::array()}});
    tool->configNotifyTool();
    tool->configNotifyTool();  // started once per process
    advance(59);
    EXPECT_EQ(pollCount(), 0u);  // no poll at the start
    advance(1);
    EXPECT_EQ(pollCount(), 1u);
    advance(60);
    EXPECT_EQ(pollCount(), 2u);

    auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationName(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(tool->isPolling());
    advance(300);
    EXPECT_EQ(pollCount(), 2u);

    // Becoming active twice makes one timer, which first fires a full
    // interval later.
    center->postNotificationName(UIApplicationDidBecomeActiveNotification);
    advance(30);
    center->postNotificationName(UIApplicationDidBecomeActiveNotification);
    advance(30);
    EXPECT_EQ(pollCount(), 3u);
    advance(60);
    EXPECT_EQ(pollCount(), 4u);
}

TEST_F(NotifyPollTest, AsksFromTheNewestNoticeHeldButNeverBeforeTheFirstServerTime) {
    auto tables = openNotifyTestTables();
    ASSERT_TRUE(tables);
    RecordFirstServerTime(800.9);
    SaveLastUnreadPollTime(900.7);
    storeLike(1, 1, 700.5);  // older than the first server time
    auto comment = ZUVNotifyModel::create();
    comment->notify_id = 2;
    comment->notify_time = 1234.9;
    ZUVDbNotifyTool::saveNotifyMsg(comment, ZUVNotifyKindComment);
    ZUVLoginToken::setLoginToken("tok-5", 5);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);

    answerPolls({{"errcode", 0}, {"time", 1000}, {"data", Json::array()}});
    tool->requestNewNotifyMsg();
    runUntilIdle();
    auto query = lastRequest().url.query();
    // Empty tables or subtypes fall back to the last poll time; every value
    // is cut to whole seconds before the larger one is taken.
    for (const char* part : {"lastTime1=900", "ltmComment=800", "lastTime2=1234", "lastTime3=900", "token=tok-5"}) {
        EXPECT_NE(query.find(part), std::string::npos) << query << " lacks " << part;
    }
    EXPECT_DOUBLE_EQ(LastUnreadPollTime(), 1000);
}

TEST_F(NotifyPollTest, AddsEachCountToItsKindAndTheTotal) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(3, ZUVUnreadCounters::kLikeKey);
    defaults->setInteger(3, ZUVUnreadCounters::kTotalKey);
    answerPolls({{"errcode", 0},
                 {"time", 1500},
                 {"data", {{{"type", 1}, {"cnt", 2}}, {{"type", 2}, {"cnt", 0}}, {{"type", 5}, {"cnt", "4"}}}}});
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(tool->unReadLikeMsgCount(), 5);
    EXPECT_EQ(tool->unReadCommentMsgCount(), 0);
    // Any other kind counts as official, in its counter and in the total.
    EXPECT_EQ(tool->unReadOfficialMsgCount(), 4);
    EXPECT_EQ(tool->unReadMsgCount(), 12);
    EXPECT_TRUE(tool->checkNewUnreadMsg());
    // The item with no count posts nothing.
    EXPECT_EQ(unread->posted, (std::vector<std::string>{"notificationHasNewMesasge", "notificationHasNewMesasge"}));
}

TEST_F(NotifyPollTest, HugeCountsSaturateInsteadOfWrapping) {
    const Json huge = {{{"type", 1}, {"cnt", 9007199254740993.0}},
                       {{"type", 1}, {"cnt", "99999999999999999999"}},
                       {{"type", 2}, {"cnt", -5}},
                       {{"type", 3}, {"cnt", 18446744073709551615ull}}};
    answerPolls({{"errcode", 0}, {"time", 1500}, {"data", huge}});
    for (int poll = 0; poll < 3; ++poll) {
        tool->requestNewNotifyMsg();
        runUntilIdle();
    }
    // Each count is held to 32 bits; the sums stop at their limit.
    EXPECT_EQ(tool->unReadLikeMsgCount(), 6 * int64_t{INT32_MAX});
    EXPECT_EQ(tool->unReadCommentMsgCount(), 0);
    EXPECT_EQ(tool->unReadOfficialMsgCount(), 3 * int64_t{INT32_MAX});
    EXPECT_GT(tool->unReadMsgCount(), 0);

    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(INT64_MAX - 1, ZUVUnreadCounters::kLikeKey);
    defaults->setInteger(INT64_MAX - 1, ZUVUnreadCounters::kTotalKey);
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(tool->unReadLikeMsgCount(), INT64_MAX);
    EXPECT_EQ(tool->unReadMsgCount(), INT64_MAX);
    EXPECT_TRUE(tool->checkNewUnreadMsg());
}

TEST_F(NotifyPollTest, AHugeCountReplyIsCutBeforeItsItemsAreCounted) {
    Json items = Json::array();
    for (int i = 0; i < 100000; ++i) items.push_back({{"type", 1}, {"cnt", 1}});
    answerPolls({{"errcode", 0}, {"time", 1500}, {"data", items}});
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(tool->unReadLikeMsgCount(), static_cast<int64_t>(ZUVReplyList::kMostPerPage));
    EXPECT_EQ(unread->posted.size(), ZUVReplyList::kMostPerPage) << "one notification an item counted";
}

TEST_F(NotifyPollTest, OnlyASuccessfulReplyChangesAnything) {
    SaveLastUnreadPollTime(50);
    const Json item = {{{"type", 1}, {"cnt", 2}}};
    struct Case {
        StubbedReply reply;
        int64_t likes;
        double pollTime;
    };
    const std::vector<Case> cases = {
        {StubbedReply::failure(URLErrorKind::TimedOut), 0, 50},
        {StubbedReply::json({{"errcode", 3}, {"time", 70}, {"data", item}}), 0, 50},
        // Data of the wrong shape counts nothing but the time is kept; a
        // time that is no number is not kept.
        {StubbedReply::json({{"errcode", 0}, {"time", 80}, {"data", {{"type", 1}, {"cnt", 2}}}}), 0, 80},
        {StubbedReply::json({{"errcode", 0}, {"time", 85}, {"data", "1,2"}}), 0, 85},
        {StubbedReply::json({{"errcode", 0}, {"data", nullptr}}), 0, 85},
        {StubbedReply::json({{"errcode", 0}, {"time", "86"}, {"data", Json::array()}}), 0, 85},
        {StubbedReply::json({{"errcode", 0}, {"time", 90}, {"data", item}}), 2, 90},
    };
    for (const auto& c : cases) {
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/GetNewNotifyCount"), c.reply);
        tool->requestNewNotifyMsg();
        runUntilIdle();
        EXPECT_EQ(tool->unReadLikeMsgCount(), c.likes);
        EXPECT_DOUBLE_EQ(LastUnreadPollTime(), c.pollTime);
    }
}

}  // namespace
