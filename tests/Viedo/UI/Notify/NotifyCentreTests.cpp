// The notification centre: the first tab with unread notices, its counter
// cleared and the total recounted, the tab dots, each page's first
// pull-down once, "e3002" on taps but not on swipes, and the recount when
// it is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Badge/UIView+Badge.h"
#include "Common/TitleView/ZUVTitleView.h"
#include "NotifyPageTest.h"
#include "UI/Notify/ZUVNotifyCommentController.h"
#include "UI/Notify/ZUVNotifyLikeController.h"
#include "UI/Notify/ZUVNotifyMainController.h"
#include "UI/Notify/ZUVNotifyOfficialController.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "NSUserDefaults.h"
#include "UIControl.h"
#include "UnreadNotificationLog.h"

namespace {

class NotifyCentreTest : public NotifyPageTest {
protected:
    void SetUp() override {
        NotifyPageTest::SetUp();
        answerListWithData(Json::array());
    }

    static void setUnread(int64_t likes, int64_t comments, int64_t official) {
        UpdateUnreadLikeCount(likes, true);
        UpdateUnreadCommentCount(comments, true);
        UpdateUnreadOfficialCount(official, true);
        RecountUnreadMessages();
    }
    void openCentre() {
        centre = ZUVNotifyMainController::create();
        centre->route = "A08";
        auto root = UIViewController::create();
        show(root);
        navigation->pushViewController(centre, false);
        settle();
        advance(1);
    }
    // Which tabs show a dot, as "011".
    std::string dots() const {
        std::string shown;
        for (const auto& button : centre->titleView()->buttonItems())
            shown += UIView_Badge::badgeView(button)->badgeDesc().empty() ? "0" : "1";
        return shown;
    }
    std::vector<std::string> listTypes() const {
        std::vector<std::string> types;
        for (const auto& query : listQueries()) types.push_back(queryValue(query, "type"));
        return types;
    }
    void tapTab(int64_t index) {
        centre->titleView()->buttonItems()[static_cast<std::size_t>(index)]->sendActionsForControlEvents(
            UIControlEventTouchUpInside);
        settle();
        advance(1);
    }
    // A finger's swipe of the pages, reported as the scroll view reports it.
    void swipeTo(int64_t index) {
        auto pages = centre->scrollViewPage();
        const double from = pages->contentOffset().x;
        const double to = static_cast<double>(index) * 375;
        for (int step = 1; step <= 4; ++step) pages->setContentOffset(CGPointMake(from + (to - from) * step / 4, 0));
        centre->scrollViewDidEndDecelerating(pages);
        settle();
    }

    std::shared_ptr<ZUVNotifyMainController> centre;
};

TEST_F(NotifyCentreTest, OpensOnTheFirstUnreadKindClearsItAndDotsTheOthers) {
    setUnread(2, 3, 1);
    openCentre();
    EXPECT_EQ(centre->titleView()->selectIndex(), 0);
    EXPECT_EQ(UnreadLikeCount(), 0);
    EXPECT_EQ(UnreadMessageCount(), 4);
    EXPECT_EQ(dots(), "011");
    EXPECT_TRUE(centre->controllerLike()->isFirstLoad());
    EXPECT_FALSE(centre->controllerComment()->isFirstLoad());
    EXPECT_EQ(listTypes(), std::vector<std::string>{"1"}) << "only the shown page pulls";
    auto header = UIScrollView_Refresh::header(*centre->controllerLike()->tableView());
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(centre->controllerLike()->tableView()->contentInset().top, 0);
    EXPECT_EQ(events("e3002"), std::vector<std::string>{"A22 A08_A22"});
    EXPECT_EQ(centre->controllerLike()->route, "A08");
    EXPECT_EQ(centre->scrollViewPage()->contentSize().width, 3 * 375);

    // The selected tab again does nothing.
    tapTab(0);
    EXPECT_EQ(events("e3002").size(), 1u);
    // The comment tab: its first pull-down and the event; again later, the
    // event only.
    tapTab(1);
    EXPECT_EQ(UnreadCommentCount(), 0);
    EXPECT_EQ(centre->scrollViewPage()->contentOffset().x, 375);
    EXPECT_EQ(listTypes(), (std::vector<std::string>{"1", "2"}));
    tapTab(0);
    tapTab(1);
    EXPECT_EQ(listTypes(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(events("e3002"),
              (std::vector<std::string>{"A22 A08_A22", "A27 A08_A27", "A22 A08_A22", "A27 A08_A27"}));
    EXPECT_EQ(dots(), "011") << "a read kind keeps its dot until nothing is unread";

    // A swipe to the official page clears its counter without the event;
    // with nothing unread every dot goes.
    swipeTo(2);
    EXPECT_EQ(centre->titleView()->selectIndex(), 2);
    EXPECT_EQ(UnreadOfficialCount(), 0);
    EXPECT_EQ(UnreadMessageCount(), 0);
    EXPECT_EQ(events("e3002").size(), 4u);
    EXPECT_EQ(listTypes().back(), "3");
    EXPECT_EQ(dots(), "000");
}

TEST_F(NotifyCentreTest, OpensOnOfficialNoticesWhenOnlyTheyAreUnreadAndFollowsLaterCounts) {
    setUnread(0, 0, 1);
    openCentre();
    EXPECT_EQ(centre->titleView()->selectIndex(), 2);
    EXPECT_EQ(centre->scrollViewPage()->contentOffset().x, 2 * 375);
    EXPECT_EQ(UnreadOfficialCount(), 0);
    EXPECT_EQ(dots(), "000");
    EXPECT_EQ(events("e3002"), std::vector<std::string>{"A23 A08_A23"});

    // A poll brings likes and official notices: only the unselected tab lights.
    UpdateUnreadLikeCount(2, true);
    AddUnreadToTotalByType(ZUVNotifyKindLike);
    UpdateUnreadOfficialCount(1, true);
    AddUnreadToTotalByType(ZUVNotifyKindOfficial);
    EXPECT_EQ(dots(), "100");

    // Leaving recounts the total, which the tab bar's dot follows.
    UnreadNotificationLog log;
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(log.posted, std::vector<std::string>{ZUVUnreadCounters::kHasNewMessageNotification});
    EXPECT_EQ(UnreadMessageCount(), 3);
}

TEST_F(NotifyCentreTest, NothingUnreadOpensTheLikesUntouchedAndSignedOutShowsNoOnesNotices) {
    store(record(1, kNow - 10, 2), ZUVNotifyKindLike);
    ZUVPersonInfo::setMyself(nullptr);
    UnreadNotificationLog log;
    openCentre();
    EXPECT_EQ(centre->titleView()->selectIndex(), 0);
    EXPECT_EQ(dots(), "000");
    EXPECT_TRUE(log.posted.empty()) << "no counter changed";
    EXPECT_TRUE(centre->controllerLike()->dataArray().empty()) << "the signed-out reader has no notices";
    EXPECT_EQ(placeholder(*centre->controllerLike()), "暂无信息");
}

TEST_F(NotifyCentreTest, HandEditedCountersReadAsNoneOrTheirCap) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject("many", ZUVUnreadCounters::kLikeKey);
    defaults->setObject(-4, ZUVUnreadCounters::kCommentKey);
    defaults->setObject(1e30, ZUVUnreadCounters::kOfficialKey);
    openCentre();
    EXPECT_EQ(centre->titleView()->selectIndex(), 2) << "text and negative counts are none";
    EXPECT_EQ(UnreadOfficialCount(), 0);
    EXPECT_EQ(dots(), "000");
}

}  // namespace
