// What every win check's caller does, through the one shared step, against
// a server on 127.0.0.1: no notice for issue 0 or the stored issue; a new
// issue shown and stored at once, however the notice is then closed; the
// address button's text and event by what the user has on record, both
// opening the delivery-address page; nothing asked while signed out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FindView.h"
#include "LotteryPageTest.h"
#include "NSUserDefaults.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"

namespace win_announcement_tests {

constexpr const char* kWinPath = "/qvapi/GetUserNewestWinInfo";

// Runs the shared announcement step inside the app window, because the notice is looked up in that
// window's view tree.
class WinAnnouncementTest : public LotteryPageTest {
protected:
    void SetUp() override {
        LotteryPageTest::SetUp();
        useAppWindow();
    }
    // Wraps the data in a successful reply, so a case varies only in what the win record holds.
    void answer(const Json& data) { server.replyJson("GET", kWinPath, Json{{"errcode", 0}, {"data", data}}.dump()); }
    std::size_t winRequests() const { return requestsTo(kWinPath); }
    // Order matters: the reply has to arrive before a notice can exist, and only then is the clock
    // moved past its opening animation. Returns null when no notice was shown.
    std::shared_ptr<ZUVWinningNoticeView> checkAndShow() {
        ZUVCheckWinInfoTool::checkAndPromptNewestWin();
        runUntilIdle();
        advance(ZUVWinningNoticeView::kShowDuration);
        return findView<ZUVWinningNoticeView>(window);
    }
};

TEST_F(WinAnnouncementTest, OnlyANewIssueIsShownAndItIsStoredAtOnce) {
    struct Case {
        Json reply;
        bool shown;
        int64_t storedAfter;
    };
    // The cases share the stored issue, so their order counts: 77 is shown the first time and
    // refused the second. 18446744073709551616 is 2^64 and the next case 2^64 + 1; cut to 64 bits
    // they would become 0 and 1, and the latter would pass as a new issue.
    const Case cases[] = {
        {Json{{"issue", 0}}, false, 0},
        {Json{{"issue", -5}}, false, 0},
        {Json{{"issue", "18446744073709551616"}}, false, 0},
        {Json::parse(R"({"issue": 18446744073709551617})"), false, 0},
        {Json{{"issue", -9223372036854775807LL - 1}}, false, 0},
        {Json::array({{{"issue", 7}}}), false, 0},
        {Json{{"issue", 77}, {"goodsName", "蓝牙耳机"}}, true, 77},
        {Json{{"issue", 77}, {"goodsName", "蓝牙耳机"}}, false, 77},
    };
    for (const Case& each : cases) {
        answer(each.reply);
        auto notice = checkAndShow();
        EXPECT_EQ(notice != nullptr, each.shown) << each.reply.dump();
        // Read while the notice is still open, which proves that storing doesn't wait for it to be
        // closed.
        EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), each.storedAfter) << each.reply.dump();
        if (!notice) continue;
        notice->closeButton->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
        EXPECT_FALSE(findView<ZUVWinningNoticeView>(window));
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "closing opens nothing";
    }
}

// Either an address or a phone number on record is enough for the confirming title; only when both
// are blank does the button ask to fill them in.
TEST_F(WinAnnouncementTest, TheAddressButtonFollowsTheRecordAndOpensTheAddressPage) {
    struct Case {
        std::string address, phone;
        const char* title;
    };
    const Case cases[] = {{"", "", "填写收货地址"}, {"", "13800000001", "确认收货地址"}, {"广东,深圳", "", "确认收货地址"}};
    // Counts up each round (101, 102, 103), because an issue already stored would bring no notice.
    int64_t issue = 100;
    for (const Case& each : cases) {
        auto myself = ZUVPersonInfo::getMyself();
        // The record is changed before the check runs, so that the notice is built from this
        // round's values.
        myself->address = each.address;
        myself->linkPhone = each.phone;
        answer(Json{{"issue", ++issue}, {"goodsName", "耳机"}});
        auto notice = checkAndShow();
        ASSERT_TRUE(notice) << each.title;
        EXPECT_EQ(notice->writeAddressBtn->currentTitle(), each.title);
        notice->writeAddressBtn->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZUVUserAddressController>(navigation->topViewController())) << each.title;
        // Removes the address page, or the next round would find one on top whatever its button
        // did.
        navigation->popToRootViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(WinAnnouncementTest, NobodySignedInAsksNothing) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    // A valid new issue is ready to be served, so the silence below can come only from the
    // signed-out state.
    answer(Json{{"issue", 90}});
    EXPECT_FALSE(checkAndShow());
    EXPECT_EQ(winRequests(), 0u);
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 0);
}

}  // namespace win_announcement_tests
