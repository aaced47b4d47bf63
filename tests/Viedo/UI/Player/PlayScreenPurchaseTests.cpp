// Buying a priced video on the play screen: every outcome of "BuyVideo"
// (success with or without the new balance, already bought, now free,
// balance too low with or without the missing money, another refusal and
// a failed exchange), what the record, the balance and the mask show
// afterwards, and the analytics of the purchase and of a low balance.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "PlayScreenTest.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Wallet/ZUVRechargeController.h"

namespace {

constexpr int64_t kPurchaseBuyer = 501;
// A successful purchase turns the sign of the price on the record, so 20 becomes -20: positive is
// for sale, negative is bought and 0 is free.
constexpr int64_t kPurchasePrice = 20;

class PlayScreenPurchaseTest : public PlayScreenTest {
protected:
    // The low-balance pop-up is found through a static call, so one left open by a test could be
    // taken by the next for its own. It goes before the base class takes down the rest.
    void TearDown() override {
        if (auto popUp = ZUVPaymentLessView::shown()) popUp->removeFromSuperview();
        PlayScreenTest::TearDown();
    }

    // A priced video's screen, signed in with `balance` coins, after the
    // confirm step; "BuyVideo" answers `reply`.
    std::shared_ptr<ZUVPlayController> buyWith(const StubbedReply& reply, int64_t balance) {
        // Signing in comes first, because the balance is then written to the record of the person
        // signed in.
        signInAccount(kPurchaseBuyer);
        ZUVPersonInfo::getMyself()->biAmount = balance;
        PlayScreenReply video;
        video.price = kPurchasePrice;
        auto play = openLoaded(video);
        stubs->stub(RequestStubs::pathIs("/qvapi/BuyVideo"), reply);
        // The confirm step belongs to the pay layer, so the layer has to be showing before the
        // next line confirms.
        EXPECT_FALSE(play->viedomaskView()->viewBasePay()->isHidden());
        play->viedomaskView()->buttonSurePlayClick();
        // Runs past the overlay's animation. A reply without delay has been handled when the
        // screen is returned, while one delayed by 2 s is still on its way, which the tests about
        // leaving the screen depend on.
        advance(ZUVPlayViedoMaskView::kOverlayAnimation + 0.05);
        runUntilIdle();
        return play;
    }

    // The happy endings' words, fade and bookkeeping.
    void finishEnding() { advance(ZUVPlayViedoMaskView::kEndingPause + ZUVPlayViedoMaskView::kEndingFade + 0.1); }

    // Null unless a purchase that spent coins has reached its end; the endings for already bought
    // and now free leave it null.
    std::shared_ptr<ZUVPaySuceessView> balanceCard() const { return shownInWindow<ZUVPaySuceessView>(); }

    // The first analytics record of `code` (at `position`, when given).
    struct Event {
        // Filled from the query's "v", "pos" and "route"; dimensions holds the parsed "custom_dim"
        // and stays a null value when the query has none.
        std::string value, position, route;
        Json dimensions;
    };
    // Runs queued work first, so that records still waiting to be sent are found too. Without a
    // position the code alone decides. With no match the result is empty, which a test can use to
    // show that nothing was recorded.
    std::optional<Event> event(const std::string& code, const std::optional<std::string>& position = std::nullopt) {
        runUntilIdle();
        for (const auto& query : statisticsQueries())
            if (queryValue(query, "e") == code && (!position || queryValue(query, "pos") == *position))
                return Event{queryValue(query, "v"), queryValue(query, "pos"), queryValue(query, "route"),
                             hasKey(query, "custom_dim") ? Json::parse(queryValue(query, "custom_dim")) : Json()};
        return std::nullopt;
    }
};

TEST_F(PlayScreenPurchaseTest, ASuccessWithTheNewBalanceTakesItAndShowsTheSpend) {
    // Taking the price off locally would give 50 - 20 = 30. The reply says 33, so the balance
    // checked below can only have come from the server.
    auto play = buyWith(StubbedReply::json({{"errcode", 0}, {"data", {{"biAmount", 33}}}}), 50);
    auto body = bodiesSentTo("BuyVideo");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["vid"], 3001);
    EXPECT_EQ(body[0]["token"], "tok-501");
    ASSERT_TRUE(play->viedomaskView()->viewPaying());
    EXPECT_EQ(play->viedomaskView()->viewPaying()->labelDesc()->text(), ZUVPlayViedoMaskView::kPaySuccessText);
    // Scrolling to the top and swiping back are both off while the overlay is up; the swipe is
    // checked again after the ending.
    EXPECT_FALSE(play->tableView()->scrollsToTop) << "no scroll to the top while paying";
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled()) << "no swipe back while paying";
    finishEnding();
    EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_EQ(play->infoViedo()->price, -kPurchasePrice);
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 33) << "the server's balance, not the price taken off";
    ASSERT_TRUE(balanceCard());
    // The card counts down from the new balance plus the price, 33 + 20 = 53, and not from the 50
    // held before.
    EXPECT_EQ(balanceCard()->valueFrom(), 33 + kPurchasePrice);
    EXPECT_EQ(balanceCard()->valueTo(), 33);
    EXPECT_TRUE(play->viedomaskView()->viewBasePay()->isHidden());
    EXPECT_FALSE(play->viedomaskView()->labelHasPayed()->isHidden());
    EXPECT_EQ(play->playerView()->superview(), play->viedomaskView()) << "autoplay starts it";
    auto bought = event("e3030");
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->value, "3001");
    // The event carries the price in its bought form, -20.
    EXPECT_EQ(bought->dimensions["s0014"], -kPurchasePrice);
}

TEST_F(PlayScreenPurchaseTest, LeavingWhileItBuysTakesTheOverlayAlongAndTheReplyStillSettlesTheRecord) {
    struct Case {
        const char* what;
        bool pop;
    };
    for (Case c : {Case{"popped", true}, Case{"covered by a pushed screen", false}}) {
        SCOPED_TRACE(c.what);
        // The 2 s delay leaves room to leave the screen while the purchase is still open.
        StubbedReply slow = StubbedReply::json({{"errcode", 0}, {"data", {{"biAmount", 33}}}});
        slow.delay = 2;
        auto play = buyWith(slow, 50);
        ASSERT_TRUE(shownInWindow<ZUVPlayPayingView>());
        // The record is held on its own, because it is read after the screen may have been
        // destroyed.
        auto video = play->infoViedo();
        std::weak_ptr<ZUVPlayController> screen = play;
        if (c.pop) {
            navigation->popViewControllerAnimated(false);
            // The test's own reference has to go too, or the weak pointer could not expire after
            // the pop.
            play = nullptr;
        } else {
            navigation->pushViewController(UIViewController::create(), false);
        }
        advance(0.5);
        EXPECT_FALSE(shownInWindow<ZUVPlayPayingView>()) << "the overlay goes with its screen";
        // The popped screen must be freed even with its purchase still unanswered; the covered one
        // stays alive in the navigation stack.
        EXPECT_EQ(screen.expired(), c.pop);

        // With the 0.5 s above this passes the 2 s delay, so the reply has arrived and been
        // applied to the record and the balance.
        advance(3);
        EXPECT_EQ(video->price, -kPurchasePrice) << "bought, whatever became of the screen";
        EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 33) << "the balance the server charged";
        EXPECT_FALSE(shownInWindow<ZUVPlayPayingView>());
        EXPECT_FALSE(balanceCard()) << "nothing of the purchase shows over another screen";
        EXPECT_EQ(ZUVPlayerView::sharedPlayerView()->superview(), nullptr) << "nothing plays unseen";
        // Back to the root, so that the second case starts without the screens of the first.
        navigation->popToRootViewControllerAnimated(false);
        advance(0.5);
    }
}

TEST_F(PlayScreenPurchaseTest, ASuccessWithoutTheBalanceTakesThePriceOffButNeverBelowZero) {
    struct Case {
        int64_t before, after;
    };
    // 50 - 20 = 30, while 12 - 20 would be -8 and is held at 0.
    for (Case c : {Case{50, 30}, Case{12, 0}}) {
        SCOPED_TRACE(c.before);
        auto play = buyWith(StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}), c.before);
        finishEnding();
        EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, c.after);
        ASSERT_TRUE(balanceCard());
        // The start of the count is worked out from the new balance: 30 + 20 = 50 in the first
        // case, but 0 + 20 = 20 in the second, although that buyer held 12.
        EXPECT_EQ(balanceCard()->valueFrom(), c.after + kPurchasePrice);
        EXPECT_EQ(balanceCard()->valueTo(), c.after);
        // Removed by hand, so that the next round cannot find this card in the window.
        balanceCard()->removeFromSuperview();
        EXPECT_EQ(play->infoViedo()->price, -kPurchasePrice);
    }
}

TEST_F(PlayScreenPurchaseTest, AlreadyBoughtAndNowFreeEndHappilyWithoutSpending) {
    struct Case {
        int64_t errcode;
        const char* words;
        int64_t priceAfter;
    };
    // Both codes unlock the video but leave different records: already bought turns the price to
    // -20, now free sets it to 0.
    for (Case c : {Case{ZUVPlayController::kAlreadyBoughtErrcode, ZUVPlayViedoMaskView::kHasPayedText, -kPurchasePrice},
                   Case{ZUVPlayController::kBecameFreeErrcode, ZUVPlayViedoMaskView::kHasFreeText, 0}}) {
        SCOPED_TRACE(c.errcode);
        auto play = buyWith(StubbedReply::json({{"errcode", c.errcode}, {"data", nullptr}}), 50);
        ASSERT_TRUE(play->viedomaskView()->viewPaying());
        EXPECT_EQ(play->viedomaskView()->viewPaying()->labelDesc()->text(), c.words);
        finishEnding();
        EXPECT_EQ(play->infoViedo()->price, c.priceAfter);
        EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 50);
        EXPECT_TRUE(play->viedomaskView()->viewBasePay()->isHidden());
        EXPECT_FALSE(balanceCard());
        EXPECT_EQ(play->playerView()->superview(), play->viedomaskView());
    }
    // Asked once after both cases: neither ending counts as a purchase in the analytics.
    EXPECT_FALSE(event("e3030"));
}

TEST_F(PlayScreenPurchaseTest, ALowBalanceOffersRechargingForTheMissingMoney) {
    struct Case {
        Json data;
        double money;
    };
    // A needMoney in the reply is handed on to the recharge page, here 1.5. With null data the
    // page gets 0.1.
    for (const Case& c : {Case{Json(nullptr), 0.1}, Case{Json{{"needMoney", 1.5}}, 1.5}}) {
        SCOPED_TRACE(c.money);
        auto play = buyWith(StubbedReply::json({{"errcode", -23}, {"data", c.data}}), 5);
        advance(0.5);
        EXPECT_FALSE(play->viedomaskView()->viewPaying());
        EXPECT_EQ(play->infoViedo()->price, kPurchasePrice);
        auto popUp = ZUVPaymentLessView::shown();
        ASSERT_TRUE(popUp);
        advance(0.5);
        ASSERT_TRUE(tapTitled(popUp, ZUVPaymentLessView::kRechargeTitle));
        advance(1);
        auto recharge = top<ZUVRechargeController>();
        ASSERT_TRUE(recharge);
        EXPECT_DOUBLE_EQ(recharge->numberMoneyLess, c.money);
        // The missing coins are worked out from price and balance, 20 - 5 = 15, and are the same
        // whether or not the reply names the money.
        EXPECT_EQ(recharge->numberChargeLess, kPurchasePrice - 5);
        navigation->popToRootViewControllerAnimated(false);
        advance(0.5);
    }
    // Looks for the low-balance record at one position, so an "e3002" from elsewhere would not
    // satisfy the check.
    auto low = event("e3002", "A33");
    ASSERT_TRUE(low);
    EXPECT_EQ(low->position, "A33");
    EXPECT_EQ(low->route, "A10:111_A33");
}

TEST_F(PlayScreenPurchaseTest, AnotherRefusalOrAFailedExchangeSaysThePurchaseFailed) {
    // A refusal the server words itself and an exchange that times out must end alike: the same
    // toast, price and balance untouched, and the pay layer back for another try.
    for (const StubbedReply& reply : {StubbedReply::json({{"errcode", -9}, {"errmsg", "服务器忙"}, {"data", nullptr}}),
                                      StubbedReply::failure(URLErrorKind::TimedOut)}) {
        auto play = buyWith(reply, 50);
        advance(0.5);
        EXPECT_EQ(toast(), ZUVPlayViedoMaskView::kPayFailedText);
        EXPECT_FALSE(play->viedomaskView()->viewPaying());
        EXPECT_EQ(play->infoViedo()->price, kPurchasePrice);
        EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 50);
        EXPECT_FALSE(play->viedomaskView()->viewBasePay()->isHidden());
        EXPECT_FALSE(ZUVPaymentLessView::shown());
    }
}

TEST_F(PlayScreenPurchaseTest, AFailureWhileAnotherScreenCoversThePlayScreenShowsNothingThere) {
    for (const StubbedReply& refusal : {StubbedReply::json({{"errcode", -9}, {"data", nullptr}}),
                                        StubbedReply::json({{"errcode", -23}, {"data", nullptr}})}) {
        // A copy, because the loop's reply is const and the delay has to be set on it.
        StubbedReply slow = refusal;
        slow.delay = 2;
        auto play = buyWith(slow, 5);
        // The other screen is pushed before the 2 s are over, so the refusal arrives while the
        // play screen is covered.
        navigation->pushViewController(UIViewController::create(), false);
        advance(3);
        EXPECT_EQ(toast(), "") << "no failure toast over the other screen";
        EXPECT_FALSE(ZUVPaymentLessView::shown()) << "no recharge offer over the other screen";
        EXPECT_EQ(play->infoViedo()->price, kPurchasePrice) << "still locked";
        navigation->popViewControllerAnimated(false);
        advance(0.5);
        EXPECT_FALSE(play->viedomaskView()->viewBasePay()->isHidden()) << "back on the screen, it can be bought again";
        // Takes the play screen itself off as well, so the next refusal starts from the root.
        navigation->popToRootViewControllerAnimated(false);
        advance(0.5);
    }
}

}  // namespace
