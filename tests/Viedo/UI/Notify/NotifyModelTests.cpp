#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "QuavelTest.h"
#include "UI/Notify/ZUVNotifyModel.h"

namespace {

using NotifyModelTest = QuavelTest;

std::shared_ptr<ZUVNotifyModel> notice(int32_t kind, int64_t subtype) {
    auto made = ZUVNotifyModel::create();
    made->notify_type = kind;
    made->notify_subtype = subtype;
    return made;
}

// The fixture's device time zone is Asia/Shanghai (UTC+8).
TEST_F(NotifyModelTest, RelativeTimeFollowsTheLocalCalendar) {
    constexpr double kNoon = 1781496000;          // 2026-06-15 12:00
    constexpr double kJustAfterMidnight = 1781453100;  // 2026-06-15 00:05
    constexpr double kNewYear = 1798733100;       // 2027-01-01 00:05
    struct Case {
        double now;
        double time;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {kNoon, kNoon - 59, "刚刚"},
        {kNoon, kNoon - 61, "1分钟前"},
        {kNoon, kNoon - (3 * 3600 + 600), "3小时前"},
        {kNoon, kNoon + 300, "刚刚"},  // ahead of the device clock, today
        {kJustAfterMidnight, kJustAfterMidnight - 900, "昨天 23:50"},
        {kNewYear, kNewYear - 900, "2026-12-31 23:50"},  // yesterday, but last year
        {kNoon, kNoon - 2 * 86400 - 9000, "06-13 09:30"},
        // Times that are no sensible date show a date, never a crash.
        {kNoon, std::nan(""), "1970-01-01 08:00"},
        {kNoon, -86400, "1969-12-31 08:00"},
        {kNoon, std::numeric_limits<double>::infinity(), "4001-01-01 08:00"},
        {kNoon, 1e300, "4001-01-01 08:00"},
    };
    auto made = notice(ZUVNotifyKindLike, 2);
    for (const auto& c : cases) {
        setWallDate(c.now);
        made->notify_time = c.time;
        EXPECT_EQ(made->notifyTime(), c.shown) << "time " << c.time;
    }
}

TEST_F(NotifyModelTest, ATapOpensWhatTheKindAndSubtypeName) {
    using Kind = ZUVNotifyTapTarget::Kind;
    auto like = notice(ZUVNotifyKindLike, 1);
    EXPECT_EQ(like->tapTarget(7, "AD").kind, Kind::VideoGoneToast);
    like->vid = 42;
    EXPECT_EQ(like->tapTarget(7, "AD").kind, Kind::Video);
    EXPECT_EQ(like->tapTarget(7, "AD").id, 42);

    auto topic = notice(ZUVNotifyKindOfficial, 10);
    EXPECT_EQ(topic->tapTarget(7, "AD").kind, Kind::None);
    topic->tid = 5;
    EXPECT_EQ(topic->tapTarget(7, "AD").kind, Kind::Topic);
    auto user = notice(ZUVNotifyKindOfficial, 8);
    user->uid = 9;
    EXPECT_EQ(user->tapTarget(7, "AD").kind, Kind::UserCentre);
    auto welcome = notice(ZUVNotifyKindOfficial, 3);
    welcome->vid = 42;
    EXPECT_EQ(welcome->tapTarget(7, "AD").kind, Kind::None);

    auto page = notice(ZUVNotifyKindOfficial, 5);
    page->title = "活动";
    EXPECT_EQ(page->tapTarget(7, "AD").kind, Kind::None);  // no address
    page->url = "http://127.0.0.1:8080/web/notice.html";
    auto target = page->tapTarget(7, "AD-1");
    EXPECT_EQ(target.kind, Kind::WebPage);
    EXPECT_EQ(target.title, "活动");
    EXPECT_EQ(target.address, "http://127.0.0.1:8080/web/notice.html?myuid=7&did=AD-1");
    page->url = "http://127.0.0.1:8080/web/notice.html?from=notify";
    EXPECT_EQ(page->tapTarget(0, "AD-1").address, "http://127.0.0.1:8080/web/notice.html?from=notify&myuid=0&did=AD-1");
}

}  // namespace
