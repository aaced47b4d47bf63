// Paid viewing against the local server: the screen that hosts the play
// mask shows a priced video's pay view and its related row, the price
// check and the purchase go over the wire, and the coins the server takes
// are the ones the user sees.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UI/Player/ZUVPlayerStandInController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIWindow.h"

namespace {

// Each test starts with a fresh account signed in and a window whose navigation controller has the
// screen as its root. A test hands the screen a record, taps buttons and then compares three
// places: the views, the signed-in person's record and the server's catalogue. The player and the
// balance-low pop-up are reached through static accessors, not through the fixture, so TearDown
// has to clear them by hand.
class PaidViewingEndToEndTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
        account = signInNewAccount();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, with
        // window and screen still null.
        ASSERT_GT(account, 0);

        window = UIWindow::create();
        window->makeKeyAndVisible();
        screen = ZUVPlayerStandInController::create();
        window->setRootViewController(ZUVBaseNavigationController::createWithRootViewController(screen));
        window->layoutIfNeeded();
        runUntilIdle();
    }

    void TearDown() override {
        // The pop-up is found through a static accessor, so one left on show could be taken by the
        // next test for its own. The shared player is stopped for the same reason.
        if (auto popUp = ZUVPaymentLessView::shown()) popUp->removeFromSuperview();
        ZUVPlayerView::sharedPlayerView()->stop();
        // The screen and window are let go before the queue is drained, so work set off by their
        // release runs while the base fixture is still up.
        screen = nullptr;
        window = nullptr;
        runUntilIdle();
        DevServerTest::TearDown();
    }

    // A video of the catalogue: free, cheap (within a new account's coins) or dear.
    enum class Price { Free, Cheap, Dear };
    // Picks the first catalogue video of the wanted kind, then fetches it through the client's
    // request code, so a test starts from a record built by the client's transform and not from
    // the server's own struct. The result is null when the reply holds no list or an empty one,
    // which is why callers assert it before use.
    std::shared_ptr<ZUVViedoInfo> catalogueVideo(Price kind) {
        int64_t vid = server->withCatalogue([&](Catalogue& catalogue) {
            for (const CatalogueVideo& video : catalogue.videos()) {
                // The upper bound of Cheap is inclusive: if a new account had 100 coins, a price
                // of 100 would be Cheap and 101 Dear, because a balance equal to the price is
                // enough to buy.
                Price price = video.price == 0                             ? Price::Free
                              : video.price <= Catalogue::kStartingCoins ? Price::Cheap
                                                                          : Price::Dear;
                if (price == kind) return video.vid;
            }
            // The explicit int64_t keeps both return statements of the lambda at the same deduced
            // type; a plain 0 would be an int and not compile.
            return int64_t{0};
        });
        // The ids travel as one string holding an array, so id 12 is sent as "[12]".
        auto call = callKey("GetVideoDetailsMore", {{"vids", "[" + std::to_string(vid) + "]"}});
        return call.result->data.isList() && !call.result->data.list().empty()
                   ? call.result->data.list().front().objectAs<ZUVViedoInfo>()
                   : nullptr;
    }

    // Fires the button's action as a finished touch would and drains the queue, so work that is
    // ready has run by the time this returns. Steps that wait on a timer need advance() as well.
    void tap(const std::shared_ptr<UIButton>& button) {
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }

    // The one shared player is moved between views, so its superview tells whether this screen has
    // it.
    bool playerInPlayArea() const { return ZUVPlayerView::sharedPlayerView()->superview() == screen->playArea(); }

    int64_t account = 0;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVPlayerStandInController> screen;
};

TEST_F(PaidViewingEndToEndTest, AFreeVideoWaitsUnderThePlayButtonAndItsRelatedRowShowsOthers) {
    auto video = catalogueVideo(Price::Free);
    ASSERT_TRUE(video);
    screen->showVideo(video);
    runUntilIdle();
    auto mask = screen->maskView();
    EXPECT_FALSE(mask->viewBaseHolder()->isHidden());
    EXPECT_TRUE(mask->viewBasePay()->isHidden());
    EXPECT_FALSE(playerInPlayArea());

    // Under the mask the video's uploader and comment count, below it the foot bar.
    ASSERT_TRUE(screen->infoCell()->item());
    // These are assertions and not expectations because the next lines dereference both items.
    ASSERT_TRUE(screen->footView()->item());
    EXPECT_EQ(screen->infoCell()->item()->vid, video->vid);
    EXPECT_EQ(screen->footView()->item()->vid, video->vid);
    EXPECT_EQ(screen->infoCell()->infoPersonView()->labelName()->text(), video->userNick);
    // The expected title is built from the server's count with the cell's own function, so the
    // check depends on the number and not on the wording.
    std::size_t comments = server->withCatalogue([&](Catalogue& catalogue) { return catalogue.commentCount(video->vid); });
    EXPECT_EQ(screen->discussTitle()->labelTitle()->text(),
              ZUVPlayDiscussTitleCell::titleForCommentCount(static_cast<int64_t>(comments)));
    EXPECT_FALSE(screen->footView()->isHidden());

    tap(mask->buttonPlay());
    EXPECT_TRUE(playerInPlayArea());
    // This compares pointers: the player must hold the very record given to the screen, not
    // another one with the same id.
    EXPECT_EQ(ZUVPlayerView::sharedPlayerView()->infoPlay(), video);

    // A related video takes the mask's place and stops the player.
    auto row = screen->relatedRow();
    ASSERT_FALSE(row->infos().empty());
    // The first entry is kept before the selection, so the checks below don't depend on what the
    // row holds afterwards.
    auto related = row->infos().front();
    // The delegate method is called directly, without tap(), so the queue has to be drained by
    // hand.
    row->didSelectItemAtIndexPath(row->collectionView(), NSIndexPath::indexPathForItem(0, 0));
    runUntilIdle();
    EXPECT_EQ(screen->shownVideo(), related);
    EXPECT_EQ(mask->item(), related);
    EXPECT_FALSE(playerInPlayArea());
}

TEST_F(PaidViewingEndToEndTest, ACheapVideoIsBoughtWithTheAccountsCoinsAndThenPlays) {
    auto video = catalogueVideo(Price::Cheap);
    ASSERT_TRUE(video);
    // The price is copied first because the purchase flips its sign in this same record: a price
    // of 30 reads -30 afterwards, and the later sums need the 30.
    const int64_t price = video->price;
    screen->showVideo(video);
    runUntilIdle();
    auto mask = screen->maskView();
    EXPECT_FALSE(mask->viewBasePay()->isHidden());
    EXPECT_TRUE(mask->viewBaseHolder()->isHidden());
    EXPECT_FALSE(playerInPlayArea());
    EXPECT_FALSE(screen->relatedRow()->infos().empty());

    // The first tap runs the price check and opens the confirm step; no coins have moved yet.
    tap(mask->viewBasePay()->buttonGoPlay());
    EXPECT_TRUE(mask->viewBasePay()->isConfirmShown());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, Catalogue::kStartingCoins);

    // The second tap buys. One second later the paying view still shows the success text, and
    // after another second it is gone and the video plays, so the two waits can't be merged
    // without losing the look at the text.
    tap(mask->viewBasePay()->buttonSurePlay());
    advance(1);
    ASSERT_TRUE(mask->viewPaying());
    EXPECT_EQ(mask->viewPaying()->labelDesc()->text(), ZUVPlayViedoMaskView::kPaySuccessText);
    advance(1);
    EXPECT_FALSE(mask->viewPaying());
    EXPECT_FALSE(mask->viewBaseHolder()->isHidden());
    EXPECT_TRUE(mask->viewBasePay()->isHidden());
    EXPECT_FALSE(mask->labelHasPayed()->isHidden());
    EXPECT_EQ(video->price, -price);
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, Catalogue::kStartingCoins - price);
    EXPECT_TRUE(playerInPlayArea());
    // The balance-change card shows the spend, then goes by itself.
    std::shared_ptr<ZUVPaySuceessView> card;
    // The card is searched by type among the window's direct subviews, as the screen offers no
    // accessor used here. The pointer also keeps it alive, so its superview can still be asked for
    // once it has left the window.
    for (const auto& view : window->subviews())
        if (auto found = std::dynamic_pointer_cast<ZUVPaySuceessView>(view)) card = found;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->valueFrom(), Catalogue::kStartingCoins);
    EXPECT_EQ(card->valueTo(), Catalogue::kStartingCoins - price);
    advance(2.1);
    EXPECT_FALSE(card->superview());
    // The views could agree with each other and still be wrong, so the purchase and the balance
    // are also read from the server's catalogue.
    server->withCatalogue([&](Catalogue& catalogue) {
        EXPECT_TRUE(catalogue.bought(account, video->vid));
        EXPECT_EQ(catalogue.coins(account), Catalogue::kStartingCoins - price);
    });
}

TEST_F(PaidViewingEndToEndTest, ADearVideoLeadsToTheBalanceLowPopUp) {
    auto video = catalogueVideo(Price::Dear);
    ASSERT_TRUE(video);
    screen->showVideo(video);
    runUntilIdle();
    auto mask = screen->maskView();
    tap(mask->viewBasePay()->buttonGoPlay());
    // With too few coins the same tap skips the confirm step, so no purchase is sent and the
    // catalogue must show none.
    EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
    EXPECT_TRUE(ZUVPaymentLessView::shown());
    EXPECT_FALSE(mask->viewPaying());
    EXPECT_FALSE(playerInPlayArea());
    server->withCatalogue([&](Catalogue& catalogue) { EXPECT_FALSE(catalogue.bought(account, video->vid)); });
}

}  // namespace
