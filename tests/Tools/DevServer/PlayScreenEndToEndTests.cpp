// The play screen against the local server: a free video plays from the
// mask and shows its related row; a priced one is bought with the
// account's coins (or leads to the balance-low pop-up) and the coins the
// server takes are the ones the user sees; the reward strip's pages come
// from the video's rewarders; the uploader deletes a video for good.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "PlayScreenReplies.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UIWindow.h"

namespace {

// Each test signs in a fresh account and pushes the play screen onto a plain root controller, as a
// list would. The screen gets a bare id and loads the rest itself, so what a test reads has come
// through the server. The shared player, the pop-up and the autoplay setting are reached through
// statics and outlive a test, so SetUp and TearDown put them into a known state.
class PlayScreenEndToEndTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        account = signInNewAccount();
        ASSERT_GT(account, 0);
        // The setting is static and one test turns it off, so it is set for each test; the
        // purchase test relies on it to start the bought video.
        ZUVPlayerConfig::configViedoAutoPlayInWifi(true);
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // A plain controller lies at the bottom so the play screen is pushed on top of it and can
        // be popped again after a deletion.
        navigation = ZUVBaseNavigationController::createWithRootViewController(ZUVBaseViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    void TearDown() override {
        if (auto popUp = ZUVPaymentLessView::shown()) popUp->removeFromSuperview();
        // The shared player may still sit in the mask, so it is stopped before the screen and
        // window are released. The drain below then runs what is left while the base fixture is
        // still up.
        ZUVPlayerView::sharedPlayerView()->stop();
        screen = nullptr;
        navigation = nullptr;
        window = nullptr;
        runUntilIdle();
        DevServerTest::TearDown();
    }

    // A video of the catalogue: free, cheap (within a new account's coins) or dear.
    enum class Price { Free, Cheap, Dear };
    // Gives the id of the first video of the wanted kind, or 0 when the catalogue has none.
    // Callers pass it to open(), where the screen does its own loading.
    int64_t catalogueVideo(Price kind) {
        return server->withCatalogue([&](Catalogue& catalogue) {
            for (const CatalogueVideo& video : catalogue.videos()) {
                // A price equal to the starting coins still counts as Cheap: with 100 coins, 100
                // can be paid and 101 can't.
                Price price = video.price == 0                             ? Price::Free
                              : video.price <= Catalogue::kStartingCoins ? Price::Cheap
                                                                          : Price::Dear;
                if (price == kind) return video.vid;
            }
            return int64_t{0};
        });
    }

    // Opens the play screen as the lists do, with a record holding the id only.
    void open(int64_t vid) {
        // The record must be set before the push, since the screen loads by its id. The second of
        // waiting afterwards lets the reply arrive and the rows fill, so tests can read the screen
        // as soon as this returns. Calling it again pushes another screen and points the fixture
        // at the new one.
        auto video = ZUVViedoInfo::create();
        video->vid = vid;
        screen = ZUVPlayController::create();
        screen->setInfoViedo(video);
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        advance(1);
    }

    // Sends the button's action and runs what is ready. Timed steps, such as the paying view, need
    // advance() after it.
    void tap(const std::shared_ptr<UIButton>& button) {
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }

    // On this screen the player sits in the mask itself, so the mask is the superview to compare
    // with.
    bool playerInMask() const { return ZUVPlayerView::sharedPlayerView()->superview() == screen->viedomaskView(); }

    int64_t account = 0;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<ZUVPlayController> screen;
};

TEST_F(PlayScreenEndToEndTest, AFreeVideoPlaysFromTheMaskAndItsRowsShowTheCatalogue) {
    // SetUp turned autoplay on. It goes off before the screen opens, or the free video could start
    // by itself and the tap on the play button would prove nothing.
    ZUVPlayerConfig::configViedoAutoPlayInWifi(false);
    const int64_t vid = catalogueVideo(Price::Free);
    ASSERT_GT(vid, 0);
    open(vid);
    auto mask = screen->viedomaskView();
    // The rows below are built from the loaded record, so the test stops here if the load has not
    // finished.
    ASSERT_TRUE(screen->hasLoadInfo);
    EXPECT_FALSE(mask->viewBaseHolder()->isHidden());
    EXPECT_TRUE(mask->viewBasePay()->isHidden());
    EXPECT_FALSE(playerInMask()) << "autoplay is off";

    // The cell is asked of the screen's data source method and not of the table, so the row
    // doesn't have to be scrolled into view.
    auto info = std::dynamic_pointer_cast<ZUVPlayViedoInfoCell>(screen->cellForRowAtIndexPath(
        screen->tableView(), NSIndexPath::indexPathForRow(0, ZUVPlayController::SectionInfo)));
    ASSERT_TRUE(info);
    // The expected nick comes from the catalogue by way of the video's uploader, while the cell
    // got its own through the reply.
    std::string nick = server->withCatalogue([&](Catalogue& catalogue) {
        return catalogue.person(catalogue.video(vid)->uploader)->nick;
    });
    EXPECT_EQ(info->infoPersonView()->labelName()->text(), nick);
    std::size_t comments = server->withCatalogue([&](Catalogue& catalogue) { return catalogue.commentCount(vid); });
    auto title = std::dynamic_pointer_cast<ZUVPlayDiscussTitleCell>(screen->cellForRowAtIndexPath(
        screen->tableView(), NSIndexPath::indexPathForRow(0, ZUVPlayController::SectionDiscussTitle)));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->labelTitle()->text(), ZUVPlayDiscussTitleCell::titleForCommentCount(static_cast<int64_t>(comments)));
    EXPECT_FALSE(screen->infoViedo()->relatedVideos.empty());

    tap(mask->buttonPlay());
    EXPECT_TRUE(playerInMask());
    // A pointer comparison: the player must use the screen's own record.
    EXPECT_EQ(ZUVPlayerView::sharedPlayerView()->infoPlay(), screen->infoViedo());
}

TEST_F(PlayScreenEndToEndTest, ACheapVideoIsBoughtWithTheAccountsCoinsAndThenPlays) {
    const int64_t vid = catalogueVideo(Price::Cheap);
    ASSERT_GT(vid, 0);
    open(vid);
    auto mask = screen->viedomaskView();
    // The screen's record is held here because the purchase changes it in place; the sign is
    // checked on the same object later.
    auto video = screen->infoViedo();
    // Copied before the purchase, which turns it negative. It also shows that the load filled the
    // record, as open() set nothing but the id.
    const int64_t price = video->price;
    ASSERT_GT(price, 0);
    EXPECT_FALSE(mask->viewBasePay()->isHidden());
    // Autoplay is on here, so it is the price that keeps the player out of the mask.
    EXPECT_FALSE(playerInMask()) << "a priced video does not play by itself";

    // The price check refreshes the balance and leads to the confirm step without taking coins.
    tap(mask->viewBasePay()->buttonGoPlay());
    EXPECT_TRUE(mask->viewBasePay()->isConfirmShown());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, Catalogue::kStartingCoins);

    // This tap sends the purchase. The paying view shows its success text after one second and is
    // gone after the next, when the mask changes back to the play holder with the paid label.
    tap(mask->viewBasePay()->buttonSurePlay());
    advance(1);
    ASSERT_TRUE(mask->viewPaying());
    EXPECT_EQ(mask->viewPaying()->labelDesc()->text(), ZUVPlayViedoMaskView::kPaySuccessText);
    advance(1);
    EXPECT_FALSE(mask->viewPaying());
    EXPECT_FALSE(mask->viewBaseHolder()->isHidden());
    EXPECT_TRUE(mask->viewBasePay()->isHidden());
    EXPECT_FALSE(mask->labelHasPayed()->isHidden());
    // A negative price marks a video as bought and keeps what it cost: 30 becomes -30, and the
    // balance goes down by 30.
    EXPECT_EQ(video->price, -price);
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, Catalogue::kStartingCoins - price);
    EXPECT_TRUE(playerInMask()) << "autoplay starts the bought video";
    // The balance-change card shows the spend, then goes by itself.
    std::shared_ptr<ZUVPaySuceessView> card;
    // Finds the card by type among the window's direct subviews. Holding the pointer keeps the
    // card alive for the check that it has left its superview.
    for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<ZUVPaySuceessView>(view)) card = found;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->valueFrom(), Catalogue::kStartingCoins);
    EXPECT_EQ(card->valueTo(), Catalogue::kStartingCoins - price);
    advance(2.1);
    EXPECT_FALSE(card->superview());
    // The catalogue is read last to show that the server recorded the sale and charged the price
    // once.
    server->withCatalogue([&](Catalogue& catalogue) {
        EXPECT_TRUE(catalogue.bought(account, vid));
        EXPECT_EQ(catalogue.coins(account), Catalogue::kStartingCoins - price);
    });
}

TEST_F(PlayScreenEndToEndTest, ADearVideoLeadsToTheBalanceLowPopUp) {
    const int64_t vid = catalogueVideo(Price::Dear);
    ASSERT_GT(vid, 0);
    open(vid);
    auto mask = screen->viedomaskView();
    tap(mask->viewBasePay()->buttonGoPlay());
    // The price check fails, so the pop-up takes the place of the confirm step and no purchase is
    // sent.
    EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
    EXPECT_TRUE(ZUVPaymentLessView::shown());
    EXPECT_FALSE(mask->viewPaying());
    EXPECT_FALSE(playerInMask());
    server->withCatalogue([&](Catalogue& catalogue) { EXPECT_FALSE(catalogue.bought(account, vid)); });
}

TEST_F(PlayScreenEndToEndTest, TheRewardStripShowsTheVideosRewardersAndTheirCount) {
    int64_t vid = 0;
    std::vector<PlayScreenReplies::VideoReward> rewards;
    // Looks for a free video with at least four rewards, one more than the strip lists singly. The
    // rewards are overwritten on each turn, so after an early return they belong to the chosen
    // video. Without a match vid stays 0, which the assertion below catches before the leftover
    // rewards are used.
    server->withCatalogue([&](Catalogue& catalogue) {
        for (const CatalogueVideo& video : catalogue.videos()) {
            rewards = PlayScreenReplies::rewardsOf(catalogue, video.vid);
            if (rewards.size() >= 4 && video.price == 0) {
                vid = video.vid;
                return;
            }
        }
    });
    ASSERT_GT(vid, 0);
    open(vid);
    // The info section has one row for the video itself and a second when there are rewards.
    ASSERT_EQ(screen->numberOfRowsInSection(screen->tableView(), ZUVPlayController::SectionInfo), 2) << "the strip row";
    EXPECT_EQ(screen->rewardVideoView()->totalReawardPerson(), static_cast<int64_t>(rewards.size()));
    // The list mixes two shapes: entry 0 is itself a list with the heads, and entries 1 to 3 are
    // single rewards. That is why the first rewarder is read from index 1.
    ASSERT_EQ(screen->rewardInfos.size(), 4u) << "the heads, then the first three";
    const auto& heads = screen->rewardInfos.front().list();
    // The heads stop at six: four rewards give four heads, nine give six.
    EXPECT_EQ(heads.size(), std::min<std::size_t>(rewards.size(), 6));
    auto first = screen->rewardInfos[1].objectAs<ZUVRewardInfo>();
    ASSERT_TRUE(first && first->rewardPersonInfo);
    EXPECT_EQ(first->vid, vid);
    EXPECT_EQ(first->rewardPersonInfo->uid, rewards.front().uid);
    EXPECT_EQ(first->rewardPersonInfo->price, rewards.front().price);

    // A video nobody tipped shows no strip.
    int64_t untipped = server->withCatalogue([&](Catalogue& catalogue) {
        for (const CatalogueVideo& video : catalogue.videos())
            if (PlayScreenReplies::rewardsOf(catalogue, video.vid).empty() && video.price == 0) return video.vid;
        return int64_t{0};
    });
    ASSERT_GT(untipped, 0);
    // This pushes a second play screen, and screen now means that one, so the checks below don't
    // read the tipped video's strip.
    open(untipped);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), ZUVPlayController::SectionInfo), 1);
    EXPECT_TRUE(screen->rewardInfos.empty());
}

TEST_F(PlayScreenEndToEndTest, TheUploaderDeletesAVideoForGoodAndTheScreenGoes) {
    const int64_t vid = catalogueVideo(Price::Free);
    // The account becomes the uploader before the screen opens, because the loaded record decides
    // whether the panel offers deletion.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.video(vid)->uploader = account; });
    open(vid);
    int64_t deleted = 0;
    // The callback must be in place before the deletion is confirmed. It captures a local by
    // reference, so it must not be called after the test body ends.
    screen->DeleteVideoCompletion = [&](int64_t gone) { deleted = gone; };
    auto types = screen->reportPanelTypes();
    // The size is asserted first because the next line reads index 1, where the uploader's delete
    // entry stands.
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[1], ZUVShareTypeDelete);

    // Calls the handler of the confirm button directly, skipping the panel and its question. The
    // wait covers the request and the screen's leaving.
    screen->deleteVideoSureClick();
    advance(1);
    EXPECT_EQ(deleted, vid);
    EXPECT_NE(navigation->topViewController(), screen);
    // The lookup gives a null pointer for an id the catalogue no longer has.
    server->withCatalogue([&](Catalogue& catalogue) { EXPECT_FALSE(catalogue.video(vid)); });
}

TEST_F(PlayScreenEndToEndTest, OnlyTheUploaderDeletesAndRewardsPageByOffset) {
    const int64_t vid = catalogueVideo(Price::Free);
    // The two refusals differ: a signed-in account that isn't the uploader gets kNotYours, and a
    // request without a token gets kSignInNeeded. The video must survive both.
    auto refused = callKey("DeleteViedo", {{"vids", Json::array({vid})}, {"token", ZUVLoginToken::getToken().value_or("")}});
    EXPECT_EQ(refused.result->errcode, PlayScreenReplies::kNotYours);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    auto visitor = callKey("DeleteViedo", {{"vids", Json::array({vid})}});
    EXPECT_EQ(visitor.result->errcode, PlayScreenReplies::kSignInNeeded);
    server->withCatalogue([&](Catalogue& catalogue) { EXPECT_TRUE(catalogue.video(vid)); });

    // Five rewards are enough for a page of two from offset 2 to have others before and after it,
    // so a wrong offset or count shows.
    int64_t tipped = server->withCatalogue([&](Catalogue& catalogue) {
        for (const CatalogueVideo& video : catalogue.videos())
            if (PlayScreenReplies::rewardsOf(catalogue, video.vid).size() >= 5) return video.vid;
        return int64_t{0};
    });
    ASSERT_GT(tipped, 0);
    auto all = server->withCatalogue([&](Catalogue& catalogue) { return PlayScreenReplies::rewardsOf(catalogue, tipped); });
    auto page = callKey("GetVideoRewards", {{"vid", tipped}, {"from", 2}, {"cnt", 2}});
    ASSERT_TRUE(page.result->success);
    // The total counts all of the video's rewards, not the two on this page, so a client can tell
    // how many remain.
    EXPECT_EQ(page.result->dataOriginal()["total"], static_cast<int64_t>(all.size()));
    ASSERT_TRUE(page.result->data.isList());
    ASSERT_EQ(page.result->data.list().size(), 2u);
    // With offset 2, the page's first entry is the third reward of the full list.
    EXPECT_EQ(page.result->data.list()[0].objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid, all[2].uid);
}

}  // namespace
