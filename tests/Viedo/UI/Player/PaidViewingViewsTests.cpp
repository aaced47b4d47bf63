// The views of paid viewing on their own: the price overlay with its two
// sliding pages, the paying overlay's spinner, the balance-low pop-up and
// the balance-change card, each on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "CABasicAnimation.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSString+Drawing.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIWindow.h"

namespace {

// Beyond 32 bits: such amounts must print in full.
constexpr int64_t kLargeAmount = (int64_t{1} << 31) + 5;

// Helpers and tests share the window that the base fixture provides: onScreen() converts into its
// coordinates and inWindow() searches its children. Animations move only as a test calls
// advance(), so the positions in between can be checked exactly.
class PaidViewingViewsTest : public LoginServiceTestFixture {
protected:
    // Several tests end with a view still attached. The views go before the base class tears down,
    // because this loop still needs its window.
    void TearDown() override {
        for (const auto& view : window->subviews()) view->removeFromSuperview();
        LoginServiceTestFixture::TearDown();
    }

    // The 375 x 211 frame is what the numbers in the layout and slide tests derive from. Laying
    // out here makes the frames readable at once.
    std::shared_ptr<ZUVPlayPayView> payView() {
        auto view = ZUVPlayPayView::create(CGRectMake(0, 0, 375, 211));
        window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }

    // Where a view stands in the window, as on screen now.
    CGRect onScreen(const std::shared_ptr<UIView>& view) {
        // The model frame jumps to the end value when an animation starts; the presentation layer
        // holds the value in flight. Its frame is in the superview's coordinates, hence the
        // conversion through the superview, which must exist.
        CGRect frame = view->layer()->presentationLayer()->frame();
        return view->superview()->convertRectToView(frame, window);
    }

    // Finds direct children of the window only, in subview order; a T nested deeper is not
    // reported.
    template <class T>
    std::vector<std::shared_ptr<T>> inWindow() {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& view : window->subviews())
            if (auto match = std::dynamic_pointer_cast<T>(view)) found.push_back(match);
        return found;
    }

    // A missing colour counts as a mismatch, so a failed check does not dereference null.
    static bool colourIs(const UIColorPtr& colour, uint32_t rgb) {
        return colour && colour->isEqual(*UIColor_Extend::colorWithRGBHex(rgb));
    }

    // The event, position and route must all match within one query. Matches spread over several
    // queries do not count.
    bool sent(const std::string& event, const std::string& position, const std::string& route) {
        for (const auto& query : statisticsQueries())
            if (queryValue(query, "e") == event && queryValue(query, "pos") == position &&
                queryValue(query, "route") == route)
                return true;
        return false;
    }
};

// One view takes both prices in turn, so the second must replace the first in both labels as well
// as print in full.
TEST_F(PaidViewingViewsTest, ThePayViewWritesThePriceInFullOnBothPages) {
    auto view = payView();
    for (int64_t price : {int64_t{5}, kLargeAmount}) {
        view->configShowMoneyCount(price);
        EXPECT_EQ(view->price(), price);
        EXPECT_EQ(view->labelMoneyShow()->text(), std::to_string(price) + "Pivra币");
        EXPECT_EQ(view->labelTitleTipSure()->text(), "确定消耗" + std::to_string(price) + "Pivra币观看该视频吗？");
    }
    // The literal checks the digits without relying on std::to_string. A price cut to 32 signed
    // bits would read -2147483643 here.
    EXPECT_EQ(view->labelMoneyShow()->text(), "2147483653Pivra币");
    EXPECT_EQ(view->labelTitleTip()->text(), "观看本视频需要消耗");
    EXPECT_EQ(view->buttonGoPlay()->currentTitle(), "我要观看");
    EXPECT_EQ(view->buttonSureError()->currentTitle(), "取消");
    EXPECT_EQ(view->buttonSurePlay()->currentTitle(), "确定");
    EXPECT_TRUE(colourIs(view->buttonGoPlay()->backgroundColor(), 0xE6453C));
    EXPECT_TRUE(colourIs(view->buttonSureError()->backgroundColor(), 0x333333));
    // The second page waits one width to the right of the first. Without clipping it would be
    // drawn beside the overlay wherever there is room.
    EXPECT_TRUE(view->clipsToBounds());
}

TEST_F(PaidViewingViewsTest, ThePayViewLaysOutIconPriceTipAndRowsAroundItsCentre) {
    auto view = payView();
    view->configShowMoneyCount(5);
    // The price text changes the label's width, so the first layout made in payView() no longer
    // holds.
    view->layoutIfNeeded();
    CGRect price = view->labelMoneyShow()->frame();
    CGRect icon = view->imageViewMoneyIcon()->frame();
    EXPECT_DOUBLE_EQ(CGRectGetMidY(price), 211.0 / 2);
    // Icon and price are centred as a pair: the icon's 20 pt and the 8 pt gap add 28 pt on the
    // left, so the price alone sits 28 / 2 = 14 pt right of the middle.
    EXPECT_DOUBLE_EQ(CGRectGetMidX(price), 375.0 / 2 + 14);
    EXPECT_DOUBLE_EQ(icon.size.width, 20);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(icon), price.origin.x - 8);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(icon), CGRectGetMidY(price));
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(view->viewBgTip()->frame()), icon.origin.y - 25);
    // The strip spans both pages, 2 * 375, so it still covers the overlay after sliding left by
    // one width.
    EXPECT_DOUBLE_EQ(view->viewBgTip()->frame().size.width, 750);
    // Both rows share the same top and height, so changing pages is a purely horizontal move.
    for (const auto& row : {view->viewGoPlay(), view->viewSurePlay()}) {
        EXPECT_DOUBLE_EQ(row->frame().origin.y, CGRectGetMaxY(icon) + 25);
        EXPECT_DOUBLE_EQ(row->frame().size.height, 40);
    }
    CGRect goPlay = view->buttonGoPlay()->frame();
    EXPECT_DOUBLE_EQ(goPlay.size.width, 140);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(goPlay), 375.0 / 2);
    // Three equal gaps around the confirm buttons on a 375 pt screen.
    EXPECT_NEAR(view->buttonSureError()->frame().origin.x, 31.67, 0.01);
    // Two 140 pt buttons leave 375 - 280 = 95 pt, or 31.67 pt per gap. The second button starts
    // after two gaps and one button: 63.33 + 140 = 203.33.
    EXPECT_NEAR(view->buttonSurePlay()->frame().origin.x, 203.33, 0.01);
    EXPECT_DOUBLE_EQ(view->buttonSurePlay()->frame().size.width, 140);
}

TEST_F(PaidViewingViewsTest, ThePagesSlideByOneScreenWidthInPointThreeSeconds) {
    auto view = payView();
    EXPECT_DOUBLE_EQ(onScreen(view->viewGoPlay()).origin.x, 0);
    EXPECT_DOUBLE_EQ(onScreen(view->viewSurePlay()).origin.x, 375);

    view->showConfirmView(true, true);
    // The flag tells which page was asked for, so it flips at once and does not wait for the slide
    // to end.
    EXPECT_TRUE(view->isConfirmShown());
    // Half of the 0.3 s slide. Only a position strictly between the ends is required, so the test
    // does not depend on the timing curve.
    advance(0.15);
    double halfway = onScreen(view->viewSurePlay()).origin.x;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 375);
    // The strip and both rows move together.
    EXPECT_DOUBLE_EQ(onScreen(view->viewGoPlay()).origin.x, halfway - 375);
    EXPECT_DOUBLE_EQ(onScreen(view->viewBgTip()).origin.x, halfway - 375);
    // Now 0.35 s in all, just past the end of the slide.
    advance(0.2);
    EXPECT_DOUBLE_EQ(onScreen(view->viewSurePlay()).origin.x, 0);
    EXPECT_DOUBLE_EQ(onScreen(view->viewGoPlay()).origin.x, -375);
    EXPECT_DOUBLE_EQ(onScreen(view->viewBgTip()).origin.x, -375);

    // Without animation the first page is back at once.
    view->showConfirmView(false, false);
    EXPECT_FALSE(view->isConfirmShown());
    EXPECT_DOUBLE_EQ(onScreen(view->viewGoPlay()).origin.x, 0);
    EXPECT_DOUBLE_EQ(onScreen(view->viewSurePlay()).origin.x, 375);
    EXPECT_DOUBLE_EQ(onScreen(view->viewBgTip()).origin.x, 0);
}

TEST_F(PaidViewingViewsTest, TheSpinnerIsAtMostSixtyPointsAndTurnsUntilStopped) {
    struct Case {
        CGSize size;
        double side;
    };
    // The expected sides fit 30 % of the shorter edge, capped at 60: 100 gives 30 whether it is
    // the height or the width, while 211 would give 63.3 and is held at 60.
    for (const Case& c : {Case{{375, 100}, 30}, Case{{375, 211}, 60}, Case{{100, 300}, 30}}) {
        auto paying = ZUVPlayPayingView::create(CGRectMake(0, 0, c.size.width, c.size.height));
        paying->layoutIfNeeded();
        CGRect image = paying->imageViewLoad()->frame();
        EXPECT_DOUBLE_EQ(image.size.width, c.side);
        EXPECT_DOUBLE_EQ(image.size.height, c.side);
        EXPECT_DOUBLE_EQ(CGRectGetMidX(image), c.size.width / 2);
        EXPECT_DOUBLE_EQ(CGRectGetMidY(image), c.size.height / 2);
        // A radius of half the side makes the image a circle, so it has to follow the computed
        // size.
        EXPECT_DOUBLE_EQ(paying->imageViewLoad()->layer()->cornerRadius(), c.side / 2);
        EXPECT_DOUBLE_EQ(paying->labelDesc()->frame().origin.y, CGRectGetMaxY(image) + 20);
        EXPECT_DOUBLE_EQ(paying->labelDesc()->frame().size.width, c.size.width);
    }

    auto paying = ZUVPlayPayingView::create(CGRectMake(0, 64, 375, 231));
    window->addSubview(paying);
    // The panel waits off the right edge; the dim layer fills the view.
    EXPECT_DOUBLE_EQ(paying->contentViewLoad()->frame().origin.x, 375);
    EXPECT_DOUBLE_EQ(paying->contentView()->frame().size.height, 231);
    paying->startLoading();
    EXPECT_EQ(paying->labelDesc()->text(), "支付中...");
    EXPECT_EQ(paying->imageViewLoad()->image(), UIImage::imageNamed("loading_pay"));
    auto turn = std::dynamic_pointer_cast<CABasicAnimation>(
        paying->imageViewLoad()->layer()->animationForKey(ZUVPlayPayingView::kAnimationKey));
    // The lines below dereference the cast result, so a missing animation or one of another class
    // must end the test here.
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->keyPath, "transform.rotation.z");
    EXPECT_DOUBLE_EQ(turn->duration, 0.8);
    // A cumulative animation starts each repeat from where the last one ended, so the turning does
    // not jump back.
    EXPECT_TRUE(turn->cumulative);
    // Starting again keeps one animation only.
    paying->startLoading();
    EXPECT_EQ(paying->imageViewLoad()->layer()->animationKeys().size(), 1u);
    // Ten seconds are 12.5 turns of 0.8 s, so an animation that ran just once would be long over.
    advance(10);
    EXPECT_TRUE(paying->isLoading());
    paying->stopLoading();
    EXPECT_FALSE(paying->isLoading());
}

TEST_F(PaidViewingViewsTest, ThePopUpPopsInCentredAndWithoutAHostShowsNothing) {
    int recharges = 0;
    auto lonely = ZUVPaymentLessView::create();
    // With no host there is nothing to tap, so the pop-up must not hold on to the completion
    // either.
    lonely->showInView(nullptr, [&] { ++recharges; });
    EXPECT_FALSE(lonely->superview());
    EXPECT_FALSE(lonely->completionToRecharge());

    auto popUp = ZUVPaymentLessView::create();
    popUp->show([&] { ++recharges; });
    EXPECT_EQ(popUp->superview(), window);
    // shown() gives the pop-up now on screen; the next test relies on it being empty as soon as
    // one is dismissed.
    EXPECT_EQ(ZUVPaymentLessView::shown(), popUp);
    advance(0.1);
    EXPECT_GT(popUp->contentViewBg()->layer()->presentationLayer()->opacity(), 0);
    EXPECT_LT(popUp->contentViewBg()->layer()->presentationLayer()->opacity(), 1);
    advance(0.35);
    // A view's frame includes its transform, so the card's size and centre below are only
    // meaningful once the scaling has returned to identity.
    EXPECT_TRUE(CGAffineTransformIsIdentity(popUp->contentViewBg()->transform()));
    CGRect card = popUp->contentViewBg()->frame();
    EXPECT_DOUBLE_EQ(card.size.width, 270);
    EXPECT_DOUBLE_EQ(card.size.height, 245);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(card), window->bounds().size.width / 2);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(card), window->bounds().size.height / 2);
    // The card's 245 pt are the 185 pt picture plus the 60 pt button row, and each button takes
    // half of the 270 pt width.
    EXPECT_DOUBLE_EQ(popUp->imageViewHolder()->frame().size.height, 185);
    EXPECT_DOUBLE_EQ(popUp->labelDesc()->frame().origin.y, 22);
    EXPECT_EQ(popUp->labelDesc()->text(), "余额不足,请充值");
    EXPECT_DOUBLE_EQ(popUp->buttonCancle()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(popUp->buttonRecharge()->frame().origin.x, 135);
    EXPECT_DOUBLE_EQ(popUp->buttonRecharge()->frame().origin.y, 185);
    EXPECT_DOUBLE_EQ(popUp->buttonRecharge()->frame().size.height, 60);
    EXPECT_TRUE(colourIs(popUp->buttonRecharge()->titleColorForState(UIControlStateNormal), 0xE6453C));
    EXPECT_TRUE(colourIs(popUp->buttonCancle()->titleColorForState(UIControlStateNormal), 0x999999));
    // Showing the pop-up and letting it settle must not run the completion; only the recharge
    // button may.
    EXPECT_EQ(recharges, 0);
}

TEST_F(PaidViewingViewsTest, LaterNeverRechargesAndRechargeRunsOnceAsThePopUpGoes) {
    int recharges = 0;
    auto later = ZUVPaymentLessView::create();
    later->show([&] { ++recharges; });
    advance(0.5);
    later->buttonCancle()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    // The pop-up stops being the shown one at the tap, although its view stays in the window until
    // the fade ends.
    EXPECT_FALSE(ZUVPaymentLessView::shown());
    EXPECT_TRUE(sent("e3001", "A33:102", "A10:111_A33:102"));
    advance(0.25);
    EXPECT_FALSE(later->superview());
    EXPECT_EQ(recharges, 0);

    auto now = ZUVPaymentLessView::create();
    bool stillFading = false;
    // The state is recorded inside the completion, because that is the only moment that proves it
    // runs while the pop-up is still fading and attached.
    now->show([&] {
        ++recharges;
        stillFading = now->isDismissing() && now->superview() != nullptr;
    });
    advance(0.5);
    now->buttonRecharge()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // No time has passed since the tap, so the completion ran within it.
    EXPECT_EQ(recharges, 1);
    EXPECT_TRUE(stillFading);
    advance(0.25);
    EXPECT_FALSE(now->superview());
    // The end of the fade must not call the completion a second time.
    EXPECT_EQ(recharges, 1);
}

TEST_F(PaidViewingViewsTest, TheCardShowsTheSpendRisingAndThenTheNewBalanceBeforeItFades) {
    auto card = ZUVPaySuceessView::showFromValue(130, 100);
    ASSERT_EQ(inWindow<ZUVPaySuceessView>().size(), 1u);
    EXPECT_EQ(card->labelDesc()->text(), "130 Pivra币");
    // It rests 150 + 50 pt above the bottom of a 667 pt screen, after rising 30 pt.
    EXPECT_DOUBLE_EQ(card->frame().origin.y, 467);
    // The model frame already holds the resting place, while the screen still shows the start of
    // the rise, 467 + 30 = 497.
    EXPECT_DOUBLE_EQ(onScreen(card).origin.y, 497);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(card->frame()), window->bounds().size.width / 2);
    // The change label is created only after the rise, so nothing may show it yet.
    EXPECT_FALSE(card->labelChange());

    advance(0.26);
    EXPECT_DOUBLE_EQ(onScreen(card).origin.y, 467);
    auto rising = card->labelChange();
    ASSERT_TRUE(rising);
    EXPECT_EQ(rising->text(), "-30");
    EXPECT_TRUE(colourIs(rising->textColor(), 0xE6453C));
    double startBottom = CGRectGetMaxY(onScreen(rising));
    // Halfway up, the label has a smaller bottom edge, as y grows downwards, and the old balance
    // must still be showing.
    advance(0.5);
    double midBottom = CGRectGetMaxY(onScreen(rising));
    EXPECT_LT(midBottom, startBottom);
    EXPECT_EQ(card->labelDesc()->text(), "130 Pivra币");

    advance(0.55);
    EXPECT_FALSE(card->labelChange());
    // The test's own pointer keeps the label alive, so it can be seen to have left its superview
    // and not just been dropped by the card.
    EXPECT_FALSE(rising->superview());
    EXPECT_EQ(card->labelDesc()->text(), "100 Pivra币");
    EXPECT_EQ(card->superview(), window);
    // Still for half a second, then a 0.3 s fade.
    advance(0.4);
    EXPECT_DOUBLE_EQ(card->layer()->presentationLayer()->opacity(), 1);
    // The first wait of 0.4 s stayed inside the pause; this one ends during the fade, when the
    // card must still be attached. The next 0.2 s pass its end.
    advance(0.25);
    EXPECT_EQ(card->superview(), window);
    advance(0.2);
    EXPECT_FALSE(card->superview());
    EXPECT_TRUE(inWindow<ZUVPaySuceessView>().empty());
}

TEST_F(PaidViewingViewsTest, TheCardsNumberIsSignedAndItsWidthFitsTheWiderBalance) {
    struct Case {
        int64_t from;
        int64_t to;
        std::string change;
        uint32_t colour;
    };
    // No change counts as a gain, "+0" in the gain colour. The large values show that the
    // difference is taken in 64 bits: INT64_MAX to 0 gives -9223372036854775807, which still fits.
    for (const Case& c : {Case{130, 100, "-30", 0xE6453C}, Case{100, 130, "+30", 0xFAA830},
                          Case{100, 100, "+0", 0xFAA830}, Case{kLargeAmount + 30, kLargeAmount, "-30", 0xE6453C},
                          Case{0, kLargeAmount, "+2147483653", 0xFAA830},
                          Case{INT64_MAX, 0, "-9223372036854775807", 0xE6453C}}) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(ZUVPaySuceessView::changeText(c.from, c.to), c.change);
        auto card = ZUVPaySuceessView::create();
        CGSize size = card->configCalucateWidthFromValue(c.from, c.to);
        NSAttributes font{{NSFontAttributeName, Value(UIFont::systemFontOfSize(14))}};
        // The label changes from the old balance to the new one without a new layout, so the wider
        // of the two texts sets the width: from 100 to 130 or back gives the same card.
        double wider = std::max(NSString_Drawing::sizeWithAttributes(std::to_string(c.from) + " Pivra币", font).width,
                                NSString_Drawing::sizeWithAttributes(std::to_string(c.to) + " Pivra币", font).width);
        // The 58 pt are the 43 pt before the label, 1 pt of slack in its width and 14 pt after it.
        EXPECT_DOUBLE_EQ(size.width, wider + 58);
        EXPECT_DOUBLE_EQ(size.height, 50);
        EXPECT_EQ(card->labelDesc()->text(), std::to_string(c.from) + " Pivra币");
        EXPECT_DOUBLE_EQ(card->labelDesc()->frame().origin.x, 43);
        EXPECT_DOUBLE_EQ(card->labelDesc()->frame().size.width, wider + 1);
        window->addSubview(card);
        // Called directly, without the rise that showFromValue() plays first, so the change label
        // is there at once.
        card->beginAnimate();
        ASSERT_TRUE(card->labelChange());
        EXPECT_EQ(card->labelChange()->text(), c.change);
        EXPECT_TRUE(colourIs(card->labelChange()->textColor(), c.colour));
        // Two seconds cover the label's rise, the pause and the fade, so the card has removed
        // itself before the next case adds another.
        advance(2);
        EXPECT_FALSE(card->superview());
    }
}

}  // namespace
