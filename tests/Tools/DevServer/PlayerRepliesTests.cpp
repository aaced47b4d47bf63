// The play screen's replies from the local server's catalogue, reached by
// the client's own request code and read through the play screen's
// transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DevServerTest.h"
#include "PlayerReplies.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UIWindow.h"

namespace {

// The tests send requests by key and compare the replies with the catalogue behind them. The two
// helpers pick videos by their properties and not by fixed ids, so the tests hold for any
// catalogue that has such videos; both give 0 when there is none.
class PlayerRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
    }

    // A video of the catalogue with at least `comments` comments and a price
    // when `priced`.
    int64_t catalogueVideo(std::size_t comments, bool priced) {
        // The flag has to match exactly: with priced false a video that costs something is passed
        // over, not merely allowed.
        return server->withCatalogue([&](Catalogue& catalogue) {
            for (const CatalogueVideo& video : catalogue.videos())
                if (catalogue.commentCount(video.vid) >= comments && (video.price > 0) == priced) return video.vid;
            return int64_t{0};
        });
    }

    // The first priced video that costs more (or not more) than a new
    // account's coins.
    int64_t pricedVideo(bool dearerThanStartingCoins) {
        // A price equal to the starting coins counts as not dearer, in line with the price check,
        // which lets an equal balance pass.
        return server->withCatalogue([&](Catalogue& catalogue) {
            for (const CatalogueVideo& video : catalogue.videos())
                if (video.price > 0 && (video.price > Catalogue::kStartingCoins) == dearerThanStartingCoins)
                    return video.vid;
            return int64_t{0};
        });
    }
};

TEST_F(PlayerRepliesTest, TheVideoComesWithItsNewestCommentsAndItsCategorysOtherVideos) {
    // Two comments are the least this test needs, since it reads the second one when it checks the
    // next page.
    const int64_t vid = catalogueVideo(2, false);
    ASSERT_GT(vid, 0);
    auto call = callKey("GetVideoInfoWithFirstPage", {{"vid", vid}});
    ASSERT_TRUE(call.result->success) << call.result->dataResponse().dump();
    auto video = call.result->data.objectAs<ZUVViedoInfo>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->vid, vid);

    server->withCatalogue([&](Catalogue& catalogue) {
        // The catalogue keeps comments oldest first and the reply turns them round, so the reply's
        // front is the catalogue's back. An ASSERT that fails in here leaves just the lambda; the
        // test goes on after it.
        auto comments = catalogue.commentsOf(vid);
        // The reply holds one page at most: a video with fewer comments than the page size gives
        // all of them.
        ASSERT_EQ(video->commentList.size(), std::min(comments.size(), PlayerReplies::kFirstCommentPage));
        EXPECT_EQ(video->commentList.front()->cid, comments.back()->cid);  // newest first
        EXPECT_LE(video->hotCommentList.size(), PlayerReplies::kHotComments);

        const CatalogueVideo* record = catalogue.video(vid);
        ASSERT_FALSE(video->relatedVideos.empty());
        EXPECT_LE(video->relatedVideos.size(), PlayerReplies::kRelatedVideos);
        for (const auto& related : video->relatedVideos) {
            // The video itself is left out of its own related list, though it shares the category.
            EXPECT_NE(related->vid, vid);
            EXPECT_EQ(catalogue.video(related->vid)->category, record->category);
        }
    });

    // The next comment page, and the related list left out on request.
    auto page = callKey("GetVideoCommentList", {{"vid", vid}, {"from", 1}, {"cnt", 1}});
    ASSERT_TRUE(page.result->data.isList());
    ASSERT_EQ(page.result->data.list().size(), 1u);
    EXPECT_EQ(page.result->data.list()[0].objectAs<ZUVViedoDiscuss>()->cid, video->commentList[1]->cid);
    // size shortens the comment page to one, and closeRV leaves the related list empty although
    // the first request showed that the video has related ones.
    auto closed = callKey("GetVideoInfoWithFirstPage", {{"vid", vid}, {"size", 1}, {"closeRV", 1}});
    auto reloaded = closed.result->data.objectAs<ZUVViedoInfo>();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->commentList.size(), 1u);
    EXPECT_TRUE(reloaded->relatedVideos.empty());

    // An unknown video gives no record.
    auto unknown = callKey("GetVideoInfoWithFirstPage", {{"vid", 999999999}});
    EXPECT_TRUE(unknown.result->success);
    EXPECT_TRUE(unknown.result->data.isNull());
}

TEST_F(PlayerRepliesTest, PricedVideosCarryTheirPriceAndTheHistoryReadsVideosById) {
    const int64_t priced = catalogueVideo(0, true);
    const int64_t free = catalogueVideo(0, false);
    ASSERT_GT(priced, 0);
    // Three ids go out and two records come back. The unknown one in the middle is dropped without
    // a gap, and the others keep the order of the request, so a caller must match by vid and not
    // by position.
    auto call = callKey("GetVideoDetailsMore", {{"vids", "[" + std::to_string(priced) + ",999999999," +
                                                             std::to_string(free) + "]"}});
    ASSERT_TRUE(call.result->data.isList());
    std::vector<int64_t> vids, prices;
    for (const Value& entry : call.result->data.list()) {
        auto video = entry.objectAs<ZUVViedoInfo>();
        ASSERT_TRUE(video);
        vids.push_back(video->vid);
        prices.push_back(video->price);
    }
    EXPECT_EQ(vids, (std::vector<int64_t>{priced, free}));
    EXPECT_GT(prices[0], 0);
    EXPECT_EQ(prices[1], 0);
}

TEST_F(PlayerRepliesTest, ThePriceCheckAnswersTheBalanceAndWhatIsMissing) {
    const int64_t cheap = pricedVideo(false);
    const int64_t dear = pricedVideo(true);
    ASSERT_GT(cheap, 0);
    ASSERT_GT(dear, 0);
    const int64_t account = signInNewAccount();
    ASSERT_GT(account, 0);
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // Read before the uploader and coins are changed below, as both the missing sum and the exact
    // balance are worked out from it.
    int64_t dearPrice = server->withCatalogue([&](Catalogue& catalogue) { return catalogue.video(dear)->price; });

    // The check answers the balance without charging, so the next call still finds the full
    // starting coins.
    auto enough = callKey("GetRechargeMoneyToPlayVideo", {{"vid", cheap}, {"token", token}});
    EXPECT_EQ(enough.result->errcode, 0);
    EXPECT_EQ(enough.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins);

    auto tooLow = callKey("GetRechargeMoneyToPlayVideo", {{"vid", dear}, {"token", token}});
    EXPECT_EQ(tooLow.result->errcode, PlayerReplies::kBalanceTooLow);
    EXPECT_EQ(tooLow.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins);
    // The missing coins are turned into money: with a price of 250, 100 coins and 10 coins to the
    // yuan it would be (250 - 100) / 10 = 15. The cast to double keeps the fraction that integer
    // division would drop.
    EXPECT_DOUBLE_EQ(tooLow.result->dataOriginal()["needMoney"].get<double>(),
                     static_cast<double>(dearPrice - Catalogue::kStartingCoins) / PlayerReplies::kCoinsPerYuan);

    // The uploader, a richer account, free and unknown videos pass; a visitor has no coins.
    server->withCatalogue([&](Catalogue& catalogue) { catalogue.video(dear)->uploader = account; });
    EXPECT_EQ(callKey("GetRechargeMoneyToPlayVideo", {{"vid", dear}, {"token", token}}).result->errcode, 0);
    server->withCatalogue([&](Catalogue& catalogue) {
        // The uploader is changed to someone else first; otherwise the next check would pass for
        // the earlier reason and say nothing about the coins. The balance is set to exactly the
        // price, which shows that equal is enough.
        catalogue.video(dear)->uploader = catalogue.people().front().uid;
        catalogue.setCoins(account, dearPrice);
    });
    EXPECT_EQ(callKey("GetRechargeMoneyToPlayVideo", {{"vid", dear}, {"token", token}}).result->errcode, 0);
    EXPECT_EQ(callKey("GetRechargeMoneyToPlayVideo", {{"vid", catalogueVideo(0, false)}, {"token", token}})
                  .result->errcode,
              0);
    EXPECT_EQ(callKey("GetRechargeMoneyToPlayVideo", {{"vid", 999999999}, {"token", token}}).result->errcode, 0);
    // Without a token the balance is 0, so even the cheap video is refused.
    auto visitor = callKey("GetRechargeMoneyToPlayVideo", {{"vid", cheap}});
    EXPECT_EQ(visitor.result->errcode, PlayerReplies::kBalanceTooLow);
    EXPECT_EQ(visitor.result->dataOriginal()["biAmount"], 0);
}

TEST_F(PlayerRepliesTest, APurchasePaysWithTheAccountsCoinsOnce) {
    const int64_t cheap = pricedVideo(false);
    const int64_t dear = pricedVideo(true);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // The price is read from the catalogue before the purchase. The replies below show it positive
    // or negative depending on who asks.
    const int64_t cheapPrice = server->withCatalogue([&](Catalogue& catalogue) { return catalogue.video(cheap)->price; });

    auto bought = callKey("BuyVideo", {{"vid", cheap}, {"token", token}});
    EXPECT_EQ(bought.result->errcode, 0) << bought.result->dataResponse().dump();
    EXPECT_EQ(bought.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - cheapPrice);
    // The next sign-in tells the same balance.
    auto login = callKey("LoginByToken", {{"token", token}});
    EXPECT_EQ(login.result->dataOriginal()["biAmount"], Catalogue::kStartingCoins - cheapPrice);
    // The buyer sees what it cost as a negative price; others still see the price.
    auto mine = callKey("GetVideoInfoWithFirstPage", {{"vid", cheap}, {"token", token}});
    auto others = callKey("GetVideoInfoWithFirstPage", {{"vid", cheap}});
    EXPECT_EQ(mine.result->data.objectAs<ZUVViedoInfo>()->price, -cheapPrice);
    EXPECT_EQ(others.result->data.objectAs<ZUVViedoInfo>()->price, cheapPrice);

    // The token field is a switch and not a token: any text sends the account's real one, and an
    // empty string sends none. The real token is known just at run time, so the table can't hold
    // it as a literal.
    struct Case {
        const char* what;
        int64_t vid;
        const char* token;
        int64_t errcode;
    } cases[] = {
        {"bought again", cheap, "mine", PlayerReplies::kAlreadyBought},
        {"free", catalogueVideo(0, false), "mine", PlayerReplies::kVideoIsFree},
        {"unknown", 999999999, "mine", PlayerReplies::kVideoIsFree},
        {"too dear", dear, "mine", PlayerReplies::kBalanceTooLow},
        {"by a visitor", cheap, "", PlayerReplies::kBalanceTooLow},
    };
    // The cases rely on the purchase above: the first needs the video to be bought already, and
    // each expects the balance it left. As refusals they must not charge, so their order doesn't
    // matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json parameters = {{"vid", c.vid}};
        if (*c.token) parameters["token"] = token;
        auto call = callKey("BuyVideo", parameters);
        EXPECT_EQ(call.result->errcode, c.errcode);
        // Each refusal still tells the balance: what was left after the one purchase, or 0 for the
        // visitor.
        EXPECT_EQ(call.result->dataOriginal()["biAmount"],
                  *c.token ? Catalogue::kStartingCoins - cheapPrice : 0);
    }
}

// The play mask's go-play step against the server: the balance it answers
// becomes the user's, and the price decides between the confirm step and
// the balance-low pop-up.
TEST_F(PlayerRepliesTest, TheMaskChecksThePriceWithTheServer) {
    // The mask is driven here without a play screen around it. The same mask takes both videos in
    // turn, so the second round also shows that setItem clears the confirm step left by the first.
    const int64_t account = signInNewAccount();
    // The pop-up goes over the key window.
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    auto mask = ZUVPlayViedoMaskView::create(CGRectMake(0, 0, 375, 211));
    for (bool dear : {false, true}) {
        SCOPED_TRACE(dear ? "dearer than the balance" : "within the balance");
        auto load = callKey("GetVideoInfoWithFirstPage", {{"vid", pricedVideo(dear)}, {"closeRV", 1}});
        auto video = load.result->data.objectAs<ZUVViedoInfo>();
        ASSERT_TRUE(video);
        mask->setItem(video);
        ASSERT_FALSE(mask->viewBasePay()->isHidden());
        // A wrong local balance is planted first. If the mask decided by it, or kept it, the later
        // checks would fail, so finding the starting coins shows that the server's answer replaced
        // it.
        ZUVPersonInfo::getMyself()->biAmount = 999;

        mask->viewBasePay()->buttonGoPlay()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();

        EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, Catalogue::kStartingCoins);
        // The two outcomes exclude each other: within the balance the confirm step opens and no
        // pop-up shows, and for the dearer video it is the other way round.
        EXPECT_EQ(mask->viewBasePay()->isConfirmShown(), !dear);
        EXPECT_EQ(ZUVPaymentLessView::shown() != nullptr, dear);
        // The pop-up is found through a static accessor and this fixture has no TearDown for it,
        // so it is taken down here before it can reach another round or test.
        if (auto popUp = ZUVPaymentLessView::shown()) popUp->removeFromSuperview();
    }
    EXPECT_GT(account, 0);
}

}  // namespace
