// The notices of the local server's accounts through the client's count
// poll and list request: the poll counts what arrived after the times it
// asks from, the list answers those same notices, and both agree on every
// request.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "Clock.h"
#include "DevServerTest.h"
#include "JsonRecord.h"
#include "NotifyReplies.h"
#include "UI/Notify/ZUVNotifyCell.h"
#include "UI/Notify/ZUVNotifyModel.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/Notify/ZUVUnreadCounters.h"

namespace {

class NotifyRepliesTest : public DevServerTest {
protected:
    // The app's first server time: between two arrivals.
    double startBetweenArrivals(double interval) {
        const double start = (std::floor(Clock::wallTime() / interval) + 0.5) * interval;
        setWallDate(start);
        RecordFirstServerTime(start);
        return start;
    }

    Json notices(int32_t kind, double since) {
        Json parameters = {{"type", kind}, {"time", static_cast<int64_t>(since)}};
        if (kind == ZUVNotifyKindLike) parameters["ltmComment"] = static_cast<int64_t>(since);
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        auto call = callKey("GetNewNotifys", parameters);
        EXPECT_TRUE(call.result->success);
        return call.result->dataOriginal();
    }

    int64_t unreadSum() const {
        auto tool = ZUVNotifyTool::defaultNotifyTool();
        return tool->unReadLikeMsgCount() + tool->unReadCommentMsgCount() + tool->unReadOfficialMsgCount();
    }
};

TEST_F(NotifyRepliesTest, ThePollCountsWhatArrivedSinceAndTheListAnswersIt) {
    const double interval = NotifyReplies::kArrivalInterval;
    const double start = startBetweenArrivals(interval);
    signInNewAccount();
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(tool->unReadMsgCount(), 0);  // the history is older than the account

    advance(3 * interval);
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(unreadSum(), 3);
    EXPECT_EQ(tool->unReadMsgCount(), 3);
    tool->requestNewNotifyMsg();  // nothing new since the last poll
    runUntilIdle();
    EXPECT_EQ(tool->unReadMsgCount(), 3);

    size_t listed = 0;
    for (int32_t kind : {ZUVNotifyKindLike, ZUVNotifyKindComment, ZUVNotifyKindOfficial}) {
        const Json list = notices(kind, start);
        EXPECT_EQ(list, notices(kind, start));  // the same on every request
        for (const Json& item : list) {
            auto notice = JsonRecord::recordFromJson<ZUVNotifyModel>(item);
            ASSERT_TRUE(notice);
            EXPECT_GT(notice->notify_time, start);
            EXPECT_GT(notice->notify_id, 0);
        }
        listed += list.size();
    }
    EXPECT_EQ(listed, 3u);
}

TEST_F(NotifyRepliesTest, OfficialNoticesNameAPageATopicAndAPerson) {
    startBetweenArrivals(NotifyReplies::kArrivalInterval);
    signInNewAccount();
    std::set<int64_t> subtypes;
    for (const Json& item : notices(ZUVNotifyKindOfficial, 0)) {
        auto notice = JsonRecord::recordFromJson<ZUVNotifyModel>(item);
        ASSERT_TRUE(notice);
        subtypes.insert(notice->notify_subtype);
        notice->notify_type = ZUVNotifyKindOfficial;
        auto target = notice->tapTarget(1, "AD");
        switch (notice->notify_subtype) {
            case 5:
                EXPECT_EQ(notice->url, server->webSiteBase() + NotifyReplies::kNoticePagePath);
                EXPECT_EQ(target.kind, ZUVNotifyTapTarget::Kind::WebPage);
                break;
            case 10:
                EXPECT_TRUE(server->withCatalogue([&](Catalogue& c) { return c.topic(notice->tid) != nullptr; }));
                break;
            case 8:
                EXPECT_TRUE(server->withCatalogue([&](Catalogue& c) { return c.person(notice->uid) != nullptr; }));
                break;
            default: ADD_FAILURE() << "subtype " << notice->notify_subtype;
        }
    }
    EXPECT_EQ(subtypes, (std::set<int64_t>{5, 8, 10}));

    // A visitor has no notices.
    ZUVLoginToken::signOut();
    EXPECT_TRUE(notices(ZUVNotifyKindOfficial, 0).empty());
}

// The list shows a comment as the cell makes it: emoji escapes decoded,
// everything else as it came. A bracketed tag such as "[赞]" is not an
// escape, so it would show as those very characters.
TEST_F(NotifyRepliesTest, CommentNoticesShowNoBracketedTagsAsText) {
    startBetweenArrivals(NotifyReplies::kArrivalInterval);
    signInNewAccount();
    const std::regex tag(R"(\[[^\]]*\])");
    std::set<int64_t> subtypes;
    for (int32_t kind : {ZUVNotifyKindLike, ZUVNotifyKindComment}) {
        for (const Json& item : notices(kind, 0)) {
            auto notice = JsonRecord::recordFromJson<ZUVNotifyModel>(item);
            ASSERT_TRUE(notice);
            subtypes.insert(notice->notify_subtype);
            ZUVNotifyCell::configItem(notice);
            EXPECT_FALSE(notice->contentShow.empty());
            EXPECT_FALSE(std::regex_search(notice->contentShow, tag)) << notice->contentShow;
        }
    }
    EXPECT_TRUE(subtypes.count(7)) << "a reply to a comment is among them";
}

TEST_F(NotifyRepliesTest, TheDevelopmentSwitchMakesNoticesArriveEveryHalfMinute) {
    EXPECT_DOUBLE_EQ(NotifyReplies::arrivalInterval(), NotifyReplies::kArrivalInterval);
    setSetting(NotifyReplies::kFastArrivalsSetting, true);
    const double interval = NotifyReplies::arrivalInterval();
    EXPECT_DOUBLE_EQ(interval, NotifyReplies::kFastArrivalInterval);
    startBetweenArrivals(interval);
    signInNewAccount();
    advance(60);
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    tool->requestNewNotifyMsg();
    runUntilIdle();
    EXPECT_EQ(tool->unReadMsgCount(), 2);
}

}  // namespace
