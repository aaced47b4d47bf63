// Following an anchor from inside the partner's room, against the local
// server: the room opened from the followed list shows the follow the
// server keeps, and the room's follow button changes the server's store, the
// followed list and the next room alike; a splash ad's room shows the
// account's follow as well.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/AppDelegate.h"
#include "App/ViedoRegistration.h"
#include "App/ZUVBaseNavigationController.h"
#include "DevServerTest.h"
#include "JsonValue.h"
#include "LivePartnerKit.h"
#include "LivePartnerRoomController.h"
#include "LivePartnerSettings.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Live/ZUVLiveFollowController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace {

// A replay: its room plays a file, which ends, where a live stream never does.
constexpr const char* kReplayAnchor = "880002";

class LiveRoomFollowEndToEndTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        setSetting(SettingsKey::livePartnerSignKey, "end-to-end-key");
        signInNewAccount();
        token = ZUVLoginToken::getToken().value_or("");
        // The partner's user, as the sign-in fetches it.
        auto sign = callKey("YzbLoginSign", {{"token", token}});
        ASSERT_TRUE(sign.result->success);
        ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(sign.result->dataOriginal());

        // The live page is the kit's host; the followed list sits on top.
        window = UIWindow::create();
        window->makeKeyAndVisible();
        livePage = ZUVOneLiveController::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(livePage);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    void TearDown() override {
        navigation = nullptr;
        window = nullptr;
        livePage = nullptr;
        advance(5);
        DevServerTest::TearDown();
    }

    void settle() {
        runUntilIdle();
        advance(1);
        runUntilIdle();
        window->layoutIfNeeded();
    }

    std::vector<std::string> followedOnServer() {
        std::vector<std::string> ids;
        auto reply = callKey("YzbFollowList", {{"from", 0}, {"cnt", 100}, {"token", token}});
        EXPECT_TRUE(reply.result->success);
        for (const auto& anchor : JsonValue::member(reply.result->dataOriginal(), "list"))
            ids.push_back(JsonValue::stringValue(JsonValue::member(anchor, "memberid")));
        return ids;
    }
    std::vector<std::string> followedRows() const {
        std::vector<std::string> ids;
        for (const auto& anchor : followedList->arrayInfos()) ids.push_back(anchor->memberid);
        return ids;
    }

    void openFollowedList() {
        followedList = ZUVLiveFollowController::create();
        navigation->pushViewController(followedList, false);
        settle();
    }
    // A row's tap: the room lookup, then the kit's room screen.
    std::shared_ptr<LivePartnerRoomController> openRow(int64_t row) {
        followedList->didSelectRowAtIndexPath(followedList->tableView(), NSIndexPath::indexPathForRow(row, 0));
        settle();
        return std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController());
    }
    void closeRoom(const std::shared_ptr<LivePartnerRoomController>& room) {
        room->closeTapped();
        settle();
    }

    std::string token;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<ZUVOneLiveController> livePage;
    std::shared_ptr<ZUVLiveFollowController> followedList;
};

TEST_F(LiveRoomFollowEndToEndTest, TheRoomsFollowButtonAgreesWithTheServerAndTheFollowedList) {
    ASSERT_TRUE(callKey("YzbFollowUser", {{"memberid", 880002}, {"token", token}}).result->success);
    openFollowedList();
    ASSERT_EQ(followedRows(), std::vector<std::string>{kReplayAnchor});

    // Opened from the followed list, the room shows the anchor followed.
    auto room = openRow(0);
    ASSERT_TRUE(room);
    ASSERT_FALSE(room->isGuest());
    EXPECT_EQ(room->room().memberid, kReplayAnchor);
    EXPECT_TRUE(room->isFollowed());
    EXPECT_EQ(room->followButton()->currentTitle(), LivePartnerRoomController::kFollowedTitle);

    // Unfollowing there reaches the server's store; the followed list reads
    // it again when the room closes.
    room->followTapped();
    settle();
    EXPECT_FALSE(room->isFollowed());
    EXPECT_TRUE(followedOnServer().empty());
    closeRoom(room);
    EXPECT_TRUE(followedRows().empty()) << "the list agrees once back";

    // The room opened again (from the live page's carousel, say) shows the
    // unfollow, and following there brings the anchor back everywhere.
    ZUVLiveRoomLookup::lookUp(kReplayAnchor, [this] { return navigation; }, "A26:102:108");
    settle();
    room = std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController());
    ASSERT_TRUE(room);
    EXPECT_FALSE(room->isFollowed());
    room->followTapped();
    settle();
    EXPECT_TRUE(room->isFollowed());
    EXPECT_EQ(followedOnServer(), std::vector<std::string>{kReplayAnchor});
    closeRoom(room);
    EXPECT_EQ(followedRows(), std::vector<std::string>{kReplayAnchor});
}

TEST_F(LiveRoomFollowEndToEndTest, ASplashAdsRoomShowsTheFollowTheServerKeeps) {
    ASSERT_TRUE(callKey("YzbFollowUser", {{"memberid", 880002}, {"token", token}}).result->success);
    // The splash ad opens its room on the navigation at the window's root.
    auto appDelegate = AppDelegate::create();
    UIApplication::sharedApplication()->setDelegate(appDelegate);
    appDelegate->setWindow(window);
    auto ad = ZUVLaunchAdInfo::create();
    ad->kpAdId = 41;
    ad->kpAdType = ZUVLaunchAdTypeLiveRoom;
    ad->kpAdMemberid = 880002;
    ZUVLaunchAdvManager::sharedAdManager()->showEventAdInfoToShow(ad);
    settle();
    auto room = std::dynamic_pointer_cast<LivePartnerRoomController>(navigation->topViewController());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->room().memberid, kReplayAnchor);
    EXPECT_TRUE(room->isFollowed());
    EXPECT_EQ(room->followButton()->currentTitle(), LivePartnerRoomController::kFollowedTitle);
    closeRoom(room);
    appDelegate->setWindow(nullptr);
}

}  // namespace
