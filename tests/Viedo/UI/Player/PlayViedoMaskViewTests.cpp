// The play screen's header: the play layer or the pay view for a video, and
// paid viewing from the go-play tap to each ending, with the price check
// and the purchase answered by stubs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/PopView/ZUVPopTool.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UI/Player/ZUVPlayImageLoadingView.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Wallet/ZUVRechargeController.h"

namespace {

constexpr int64_t kViewer = 501;
constexpr int64_t kUploader = 777;
// The balances in the tests are chosen around this price: 5 falls short of it, 50 and 100 cover
// it.
constexpr int64_t kPrice = 20;

// The play screen's side of a purchase: it answers the mask as the test says.
class MaskHost : public ZUVBaseViewController, public ZUVPlayViedoMaskViewDelegate {
public:
    // Stands in for the play screen as both the controller that holds the mask and the mask's
    // delegate. It records the calls it gets and leaves the purchase's answer to the test.
    static std::shared_ptr<MaskHost> create() { return createObject<MaskHost>(); }

    // Keeps the order as well as the number of calls: a complete purchase gives true, then false.
    void payingViewEventAppear(bool appear) override { appears.push_back(appear); }
    void payingViewEventBeginLoad() override {
        ++beginLoads;
        // The answer comes from inside the call, so the mask gets its outcome before this returns.
        // With no answer set the purchase stays pending.
        if (answerPurchase) answerPurchase();
    }

    std::vector<bool> appears;
    int beginLoads = 0;
    std::function<void()> answerPurchase;
};

class PlayViedoMaskViewTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        host = MaskHost::create();
        // The low-balance pop-up leads to a recharge screen, and the test looks for that screen on
        // top of this navigation stack.
        navigation = ZUVBaseNavigationController::createWithRootViewController(host);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        mask = ZUVPlayViedoMaskView::create();
        // The mask gets a weak pointer, so the fixture's own pointer is what keeps the host alive.
        mask->setDelegate(std::weak_ptr<ZUVPlayViedoMaskViewDelegate>(host));
        // The overlay is measured in the window, so the 64 points above the mask and its height of
        // 211 return in the purchase test.
        mask->setFrame(CGRectMake(0, 64, 375, 211));
        host->view()->addSubview(mask);
        window->layoutIfNeeded();
        // Each test starts signed out and signs in for itself when it needs a viewer.
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    }

    void TearDown() override {
        // The pop-up and the shared pop tool are reached through static calls, not through the
        // mask, so whatever a test left open is closed here before the next one.
        if (auto popUp = ZUVPaymentLessView::shown()) popUp->removeFromSuperview();
        ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
        LoginServiceTestFixture::TearDown();
    }

    // Gives the token and the person record the same uid, so both agree on the viewer, and stores
    // the balance that the paid flow reads and updates.
    void signIn(int64_t uid, int64_t balance) {
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(uid), uid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = uid;
        myself->biAmount = balance;
        ZUVPersonInfo::setMyself(myself);
    }

    // The uploader is fixed, so whether the viewer owns the video depends on the uid a test signs
    // in with.
    static std::shared_ptr<ZUVViedoInfo> video(int64_t price, int64_t timelen = 75) {
        auto info = ZUVViedoInfo::create();
        info->vid = 9001;
        info->uid = kUploader;
        info->price = price;
        info->timelen = timelen;
        return info;
    }

    void tap(const std::shared_ptr<UIButton>& button) {
        // Fires the button's action without a touch, so it works even when another view lies on
        // top. Running the loop afterwards lets stubbed replies arrive.
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }

    bool playLayerShown() const { return !mask->viewBaseHolder()->isHidden(); }
    bool payViewShown() const { return !mask->viewBasePay()->isHidden(); }
    bool playImageIs(const std::string& name) const {
        // Compares image objects, not pixels. The null check comes first, so a picture that cannot
        // be found does not pass as null equal to null.
        return mask->imageViewPlay()->image() && mask->imageViewPlay()->image() == UIImage::imageNamed(name);
    }

    // The analytics events sent so far, as "event pos route" lines.
    std::vector<std::string> events() {
        std::vector<std::string> lines;
        // A parameter that a query lacks reads as "<missing>", which is why some of the expected
        // lines end that way.
        for (const auto& query : statisticsQueries())
            lines.push_back(queryValue(query, "e") + " " + queryValue(query, "pos") + " " +
                            queryValue(query, "route"));
        return lines;
    }
    bool sent(const std::string& line) {
        auto all = events();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    // The go-play tap answered by `priceCheck`, up to the step it leads to.
    void goPlay(const StubbedReply& priceCheck) {
        // The stub has to be in place before the tap, because the tap sends the request and waits
        // for its reply.
        answer("GetRechargeMoneyToPlayVideo", priceCheck);
        tap(mask->viewBasePay()->buttonGoPlay());
    }

    // Confirm, and let the overlay come up (the host then gets its calls).
    void confirm() {
        tap(mask->viewBasePay()->buttonSurePlay());
        // The host is called once the overlay's animation is over, so the clock goes slightly past
        // its end before the loop runs.
        advance(ZUVPlayViedoMaskView::kOverlayAnimation + 0.05);
        runUntilIdle();
    }

    // The pause before the ending's fade, the fade, and what follows.
    void finishEnding() {
        // The pause and the fade follow each other, so both durations are added, with a margin to
        // get past the end.
        advance(ZUVPlayViedoMaskView::kEndingPause + ZUVPlayViedoMaskView::kEndingFade + 0.1);
        runUntilIdle();
    }

    std::shared_ptr<MaskHost> host;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
    std::shared_ptr<ZUVPlayViedoMaskView> mask;
};

TEST_F(PlayViedoMaskViewTest, FreeBoughtAndUploaderVideosShowThePlayLayerAndPricedOnesThePayView) {
    struct Case {
        const char* name;
        int64_t price;
        int64_t signedInAs;  // 0: signed out
        bool playLayer;
        const char* playImage;  // null: left as it was
        bool boughtLabel;
    };
    // The price's sign carries the state: 0 is free, negative is already bought, positive has to
    // be paid for. The one exception is the uploader, for whom a positive price counts as bought.
    for (const Case& c : {Case{"free", 0, 0, true, "play_hud", false},
                          Case{"bought", -kPrice, kViewer, true, "play_hud_pivrabi", true},
                          Case{"uploader", kPrice, kUploader, true, "play_hud_pivrabi", true},
                          Case{"priced, signed out", kPrice, 0, false, nullptr, false},
                          Case{"priced, another viewer", kPrice, kViewer, false, nullptr, false}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new mask. Otherwise the play picture of an earlier case would remain
        // and the null entries could not show that none was set.
        mask = ZUVPlayViedoMaskView::create(CGRectMake(0, 0, 375, 211));
        if (c.signedInAs)
            signIn(c.signedInAs, 0);
        else
            ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
        mask->setItem(video(c.price));
        EXPECT_EQ(playLayerShown(), c.playLayer);
        EXPECT_EQ(payViewShown(), !c.playLayer);
        if (c.playImage)
            EXPECT_TRUE(playImageIs(c.playImage));
        else
            EXPECT_FALSE(mask->imageViewPlay()->image());
        EXPECT_EQ(mask->labelHasPayed()->isHidden(), !c.boughtLabel);
        // The pay view is given the video's id and price even when the play layer is the one on
        // show.
        EXPECT_EQ(mask->viewBasePay()->vid(), 9001);
        EXPECT_EQ(mask->viewBasePay()->price(), c.price);
    }

    // The duration badge, and none for a video without a length.
    mask->setItem(video(0, 75));
    // The badge pads the formatted time with two spaces on each side.
    EXPECT_EQ(mask->labelViedoDuration()->text(), "  " + ZUVCommonDefine::stringForTimeShow(75) + "  ");
    EXPECT_FALSE(mask->labelViedoDuration()->isHidden());
    mask->setItem(video(0, 0));
    EXPECT_TRUE(mask->labelViedoDuration()->isHidden());

    // Anything but a video is ignored.
    auto shown = mask->item();
    // Null is ignored here just like a wrong type, so the mask keeps its last video; the info cell
    // clears itself on null instead.
    mask->setItem(nullptr);
    mask->setItem(ZUVPersonInfo::create());
    EXPECT_EQ(mask->item(), shown);
}

TEST_F(PlayViedoMaskViewTest, ThePricePanelIsMadeForTheFirstPricedVideoInItsPlaceAboveTheHolder) {
    // Counts the panels among the mask's children without calling viewBasePay(), so looking for
    // the panel cannot affect the result.
    auto pricePanels = [&] {
        auto views = mask->subviews();
        return std::count_if(views.begin(), views.end(), [](const UIViewPtr& view) {
            return std::dynamic_pointer_cast<ZUVPlayPayView>(view) != nullptr;
        });
    };
    mask->setItem(video(0));
    EXPECT_EQ(pricePanels(), 0) << "a free video needs no price panel";

    // A view laid over the mask later (the player back from its small
    // window) stays above the panel.
    auto player = UIView::create();
    mask->addSubview(player);
    mask->setItem(video(kPrice));
    ASSERT_EQ(pricePanels(), 1);
    const auto views = mask->subviews();
    // Subviews are ordered from back to front, so the entry right after the holder is the view
    // directly above it and the last entry is the topmost. The two assertions keep the iterator
    // valid for the read.
    auto holder = std::find(views.begin(), views.end(), mask->viewBaseHolder());
    ASSERT_NE(holder, views.end());
    ASSERT_NE(holder + 1, views.end());
    EXPECT_EQ(*(holder + 1), mask->viewBasePay());
    EXPECT_EQ(views.back(), player);
    EXPECT_EQ(mask->viewBasePay()->price(), kPrice);
    window->layoutIfNeeded();
    // The panel's frame is in the mask's coordinates, so it starts at 0 and not at the mask's own
    // 64.
    EXPECT_EQ(mask->viewBasePay()->frame(), CGRectMake(0, 0, 375, 211)) << "placed over the whole mask";

    // A free video after a priced one keeps the panel but hides it, and its price must follow to 0
    // so that no old price remains.
    mask->setItem(video(0));
    EXPECT_EQ(pricePanels(), 1);
    EXPECT_FALSE(payViewShown());
    EXPECT_EQ(mask->viewBasePay()->price(), 0);
}

TEST_F(PlayViedoMaskViewTest, LoadingHidesThePlayButtonAndCentresTheIndicator) {
    mask->setItem(video(0));
    // Stopping first makes the start below begin from a known state.
    mask->stopAnimate();
    mask->startAnimate();
    EXPECT_TRUE(mask->buttonPlay()->isHidden());
    EXPECT_TRUE(mask->imageViewPlay()->isHidden());
    EXPECT_FALSE(mask->imageViewLoading()->isHidden());
    EXPECT_TRUE(mask->imageViewLoading()->isLoading());
    mask->layoutIfNeeded();
    CGRect frame = mask->imageViewLoading()->frame();
    // The indicator is a square whose side is the smallest of 112.5, 63.3 and 70, so the mask's
    // height decides: 63.3, placed at x = 155.85 and y = 73.85.
    double side = std::min({0.3 * 375, 0.3 * 211, 70.0});
    EXPECT_NEAR(frame.size.width, side, 0.01);
    EXPECT_NEAR(frame.origin.x, (375 - side) / 2, 0.01);
    EXPECT_NEAR(frame.origin.y, (211 - side) / 2, 0.01);

    mask->stopAnimate();
    EXPECT_FALSE(mask->buttonPlay()->isHidden());
    EXPECT_FALSE(mask->imageViewPlay()->isHidden());
    EXPECT_TRUE(mask->imageViewLoading()->isHidden());
    EXPECT_FALSE(mask->imageViewLoading()->isLoading());
}

TEST_F(PlayViedoMaskViewTest, SignedOutGoPlayOpensTheSignInPopUpAndSendsNothing) {
    mask->setItem(video(kPrice));
    // A successful reply is ready on purpose: if the signed-out check let the request through, the
    // confirm step would appear and the checks below would fail.
    goPlay(StubbedReply::json({{"errcode", 0}}));
    EXPECT_TRUE(bodiesSentTo("GetRechargeMoneyToPlayVideo").empty());
    bool cardShown = false;
    // The container may be null when no pop-up is open. The sign-in card is recognised by its type
    // among the container's children.
    if (auto container = ZUVPopTool::shareInstance()->containerView())
        for (const auto& view : container->subviews())
            cardShown = cardShown || std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
    EXPECT_TRUE(cardShown);
    EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());

    // Signed in as the uploader, the screen's setItem shows the play layer.
    signIn(kUploader, 0);
    // Setting the same video again is what makes the mask look anew at who is signed in.
    mask->setItem(mask->item());
    EXPECT_TRUE(playLayerShown());
}

TEST_F(PlayViedoMaskViewTest, APurchaseRunsFromThePriceCheckThroughTheOverlayToThePlayLayer) {
    // A balance of 5 would not cover the price of 20. The price check's reply carries 50, which
    // must replace the stored balance before the confirm step.
    signIn(kViewer, 5);
    auto item = video(kPrice);
    mask->setItem(item);
    goPlay(StubbedReply::json({{"errcode", 0}, {"data", {{"biAmount", 50}}}}));
    auto sentCheck = bodiesSentTo("GetRechargeMoneyToPlayVideo");
    ASSERT_EQ(sentCheck.size(), 1u);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->biAmount, 50);
    EXPECT_TRUE(mask->viewBasePay()->isConfirmShown());
    EXPECT_TRUE(sent("e3001 A10:110 <missing>"));

    bool blockRan = false;
    host->answerPurchase = [&] {
        mask->payingViewEventSuccess([&] {
            blockRan = true;
            // Taking the absolute value first gives -20 whatever the sign was, so the block cannot
            // turn a bought video back into a priced one.
            item->price = -std::llabs(item->price);
            mask->setItem(item);
        });
    };
    confirm();
    EXPECT_TRUE(sent("e3028 A10:111 <missing>"));
    // The host heard that the overlay appeared, but not yet that it left; that call comes with the
    // ending.
    EXPECT_EQ(host->appears, std::vector<bool>{true});
    EXPECT_EQ(host->beginLoads, 1);

    // The overlay covers the mask in the key window with the outcome.
    auto paying = mask->viewPaying();
    ASSERT_TRUE(paying);
    // The overlay belongs to the window and not to the mask, so its frame is in window
    // coordinates: y = 64, with a height of 211 + 20 - 64 = 167.
    EXPECT_EQ(paying->superview(), window);
    EXPECT_NEAR(paying->frame().origin.y, 64, 0.01);
    EXPECT_NEAR(paying->frame().size.width, 375, 0.01);
    EXPECT_NEAR(paying->frame().size.height, 211 + 20 - 64, 0.01);
    // The host answered while it was being told to begin, so the overlay already shows the outcome
    // instead of loading.
    EXPECT_FALSE(paying->isLoading());
    EXPECT_EQ(paying->labelDesc()->text(), ZUVPlayViedoMaskView::kPaySuccessText);
    EXPECT_EQ(paying->imageViewLoad()->image(), UIImage::imageNamed("paysuccess"));
    EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
    // The block waits for the ending, so the price changes and the play layer appears after the
    // viewer has seen the outcome.
    EXPECT_FALSE(blockRan);

    finishEnding();
    EXPECT_TRUE(blockRan);
    EXPECT_FALSE(mask->viewPaying());
    EXPECT_FALSE(paying->superview());
    // The fade brings the overlay to transparent, and its alpha is back at 1 once it has been
    // removed.
    EXPECT_DOUBLE_EQ(paying->alpha(), 1);
    EXPECT_TRUE(playLayerShown());
    EXPECT_FALSE(payViewShown());
    EXPECT_TRUE(playImageIs("play_hud_pivrabi"));
    EXPECT_FALSE(mask->labelHasPayed()->isHidden());
    EXPECT_EQ(host->appears, (std::vector<bool>{true, false}));
}

TEST_F(PlayViedoMaskViewTest, AlreadyBoughtAndFreeAnswersEndLikeAPurchaseWithTheirOwnWords) {
    struct Case {
        const char* words;
        int64_t priceAfter;
        const char* playImage;
        bool boughtLabel;
    };
    for (const Case& c : {Case{ZUVPlayViedoMaskView::kHasPayedText, -kPrice, "play_hud_pivrabi", true},
                          Case{ZUVPlayViedoMaskView::kHasFreeText, 0, "play_hud", false}}) {
        SCOPED_TRACE(c.words);
        signIn(kViewer, 100);
        auto item = video(kPrice);
        mask->setItem(item);
        goPlay(StubbedReply::json({{"errcode", 0}}));
        host->answerPurchase = [&] {
            // The mask runs this block later, during the ending. It refers to the item and the
            // case, which is fine because finishEnding runs in the same pass while both still
            // exist.
            auto bookkeeping = [&] {
                item->price = c.priceAfter;
                mask->setItem(item);
            };
            // The price after the purchase picks the answer: 0 means the video has become free,
            // -20 that it was bought before.
            if (c.priceAfter == 0)
                mask->payingViewEventHasFree(bookkeeping);
            else
                mask->payingViewEventHasPayed(bookkeeping);
        };
        confirm();
        ASSERT_TRUE(mask->viewPaying());
        EXPECT_EQ(mask->viewPaying()->labelDesc()->text(), c.words);
        finishEnding();
        EXPECT_FALSE(mask->viewPaying());
        EXPECT_TRUE(playLayerShown());
        // A free video gets the ordinary play picture and no bought label, even though it went
        // through the purchase overlay.
        EXPECT_TRUE(playImageIs(c.playImage));
        EXPECT_EQ(mask->labelHasPayed()->isHidden(), !c.boughtLabel);
    }
}

TEST_F(PlayViedoMaskViewTest, ALowBalanceOpensThePopUpThatLeadsToRecharging) {
    struct Case {
        const char* name;
        Json data;
        int64_t balance;
        double money;
        int64_t coinsMissing;
    };
    // The missing coins are the price less the balance, 20 - 5 = 15. In the last case the reply
    // raises the balance to 30, which would give -10, so the count is held at 1. With no needMoney
    // in the data the default amount applies.
    for (const Case& c : {Case{"no needMoney", Json::object(), 5, ZUVPaidViewingReply::kDefaultNeedMoney, 15},
                          Case{"needMoney", Json{{"needMoney", 1.5}}, 5, 1.5, 15},
                          Case{"stale balance above the price", Json{{"biAmount", 30}}, 0, 0.1, 1}}) {
        SCOPED_TRACE(c.name);
        // The pass before left its recharge screen on the stack. Without going back to the root,
        // the check below could find the old screen.
        navigation->popToRootViewControllerAnimated(false);
        signIn(kViewer, c.balance);
        mask->setItem(video(kPrice));
        goPlay(StubbedReply::json({{"errcode", ZUVPaidViewingReply::kBalanceLessErrcode}, {"data", c.data}}));
        EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
        // The pop-up takes the place of an error toast for this errcode.
        EXPECT_EQ(toast(), "");
        EXPECT_TRUE(sent("e3002 A33 A10:111_A33"));
        auto popUp = ZUVPaymentLessView::shown();
        ASSERT_TRUE(popUp);

        popUp->buttonToRechargeClick();
        runUntilIdle();
        EXPECT_FALSE(ZUVPaymentLessView::shown());
        auto recharge = std::dynamic_pointer_cast<ZUVRechargeController>(navigation->topViewController());
        ASSERT_TRUE(recharge);
        // The route grows along the way: the pop-up's own route gets the recharge button's
        // position added, and the new screen and the analytics event both carry the result.
        EXPECT_EQ(recharge->route, "A10:111_A33:103");
        EXPECT_EQ(recharge->numberChargeLess, c.coinsMissing);
        EXPECT_DOUBLE_EQ(recharge->numberMoneyLess, c.money);
        EXPECT_TRUE(sent("e3001 A33:103 A10:111_A33:103"));
    }
}

TEST_F(PlayViedoMaskViewTest, AFailedPriceCheckStillConfirmsAndAFailedPurchaseEndsInTheToast) {
    signIn(kViewer, 100);
    auto item = video(kPrice);
    mask->setItem(item);
    // A price check that could not be made does not block the viewer; the confirm step still comes
    // and the purchase itself decides.
    goPlay(StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(mask->viewBasePay()->isConfirmShown());

    // Cancel returns to the go-play step.
    tap(mask->viewBasePay()->buttonSureError());
    EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
    EXPECT_TRUE(sent("e3029 A10:112 <missing>"));

    // A message given with the failure is shown as it is, and an empty one falls back to the fixed
    // text.
    for (const std::string& given : {std::string(), std::string("余额被冻结")}) {
        SCOPED_TRACE(given);
        goPlay(StubbedReply::json({{"errcode", 0}}));
        // The first argument says that the balance was not the cause, so the failure ends in a
        // toast and the recharge pop-up stays away.
        host->answerPurchase = [&] { mask->payingViewEventFailedBalanceLess(false, item->price, 0, given); };
        confirm();
        EXPECT_FALSE(mask->viewPaying());
        EXPECT_EQ(toast(), given.empty() ? ZUVPlayViedoMaskView::kPayFailedText : given);
        EXPECT_FALSE(ZUVPaymentLessView::shown());
        EXPECT_TRUE(payViewShown());
        EXPECT_FALSE(mask->viewBasePay()->isConfirmShown());
        // A failed purchase must leave the price positive, or the video would count as bought.
        EXPECT_EQ(item->price, kPrice);
        // Moves the clock on so that this pass's toast is not taken for the next one's.
        advance(3);
    }
}

// No answer is set on the host, so the purchase stays pending and the first overlay is still up
// when the second confirm comes.
TEST_F(PlayViedoMaskViewTest, ASecondConfirmReplacesTheOverlay) {
    signIn(kViewer, 100);
    mask->setItem(video(kPrice));
    goPlay(StubbedReply::json({{"errcode", 0}}));
    confirm();
    auto first = mask->viewPaying();
    ASSERT_TRUE(first);
    // The action is sent straight to the button, so it gets through although the overlay covers
    // it.
    confirm();
    EXPECT_NE(mask->viewPaying(), first);
    // The test's own pointer keeps the first overlay alive, which makes it possible to see that it
    // left the window.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(host->beginLoads, 2);
    // A single failure must clear the newer overlay too, with none of the first left behind.
    mask->payingViewEventFailedBalanceLess(false, kPrice, 0, "");
    EXPECT_FALSE(mask->viewPaying());
}

}  // namespace
