// The wallet's shared views: the recharge button cell's VIP line and its
// service tip with the call confirmation, the result page in both modes
// with its placement, and the VIP level-up pop-up's text, sizes and end.
#include <gtest/gtest.h>

#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Model/ZUVBaseModel.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSTextAttachment.h"
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPayChargeTipView.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/Views/ZUVVIPLevelUpView.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "CGImage.h"
#include "TextAttributes.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UTF16.h"
#include "WalletPageTest.h"

namespace {

class WalletViewsTest : public WalletPageTest {
protected:
    // Turns a colour attribute into "RRGGBB" and drops its alpha. A value that holds no UIColor
    // reads as "none", so a missing attribute fails the comparison instead of dereferencing null.
    static std::string hex(const Value& color) {
        auto made = std::dynamic_pointer_cast<UIColor>(color.object());
        if (!made) return "none";
        double r = 0, g = 0, b = 0, a = 0;
        made->getRed(r, g, b, a);
        char text[8];
        // Adding 0.5 rounds to the nearest step, since the cast alone would cut 50.9999 down to
        // 50; a full channel gives 255.5 and still ends as FF.
        std::snprintf(text, sizeof text, "%02X%02X%02X", int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5));
        return text;
    }
};

TEST_F(WalletViewsTest, TheVipLineTellsHowFarTheNextLevelIs) {
    struct Case {
        int32_t growth;
        const char* text;
        const char* coins;  // the amount run, empty at the top level
        int32_t badgeLevel;
    };
    // The badge is that of the level to be reached, except at the top, where it is the user's own.
    // Growth 0 needs 1 coin for level 1; 700 needs 1100 for level 3.
    for (Case c : {Case{10000, "已达到最高等级", "", 6}, Case{0, "再充值1个Pivra币就可以成为", "1个Pivra币", 1},
                   Case{kVip2Growth, "再充值1100个Pivra币就可以成为", "1100个Pivra币", 3}}) {
        SCOPED_TRACE(c.growth);
        ZUVPersonInfo::getMyself()->growValue = c.growth;
        auto cell = ZUVChargeActionItemCell::create(CGRectMake(0, 0, 375, 150));
        cell->setShowVip(true);
        cell->refreshVipBalanceText();
        auto text = cell->labelVip()->attributedText();
        ASSERT_TRUE(text);
        // The three bytes are U+FFFC in UTF-8, the object replacement character that stands in the
        // string where an attachment is drawn.
        EXPECT_EQ(text->string(), std::string(c.text) + "\xEF\xBF\xBC");
        // Attribute positions count UTF-16 units, not the bytes of the UTF-8 literal: the seven
        // characters of the top-level text take 21 bytes, yet the badge is at index 7.
        const std::size_t badgeAt = UTF16::length(c.text);
        auto badge = TextAttributes::attachment(text->attributesAtIndex(badgeAt));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->image, ZUVBaseModel::imageUserVipLevel(c.badgeLevel));
        // The negative y lowers the badge two points below the text's baseline.
        EXPECT_EQ(badge->bounds, CGRectMake(0, -2, 39, 15));
        EXPECT_EQ(hex(text->attributeAtIndex(NSForegroundColorAttributeName, 0)), "666666");
        if (*c.coins) {
            // The highlighted amount starts at unit 3, right after the three characters of "再充值".
            EXPECT_EQ(hex(text->attributeAtIndex(NSForegroundColorAttributeName, UTF16::length("再充值"))), "FFAB31");
        }
    }
}

TEST_F(WalletViewsTest, HidingTheVipLineTakesItAwayAndMovesTheButtonUp) {
    auto cell = ZUVChargeActionItemCell::create(CGRectMake(0, 0, 375, 150));
    cell->setShowVip(true);
    cell->refreshVipBalanceText();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->chargeButton()->frame().origin.y, 40);
    EXPECT_TRUE(cell->labelVip()->superview());
    // Turning the line off has to take the label out of its superview, not just hide it, and give
    // back the 40 points above the button. The frame is read after a layout pass because that is
    // when the cell has placed its button.
    cell->setShowVip(false);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->chargeButton()->frame().origin.y, 0);
    EXPECT_FALSE(cell->labelVip()->superview());
    EXPECT_EQ(cell->chargeButton()->currentTitle(), "充值");
}

TEST_F(WalletViewsTest, TheServiceTipAsksBeforeItDials) {
    setSetting(ZUVPayChargeTipView::kPhoneSetting, "400-000-0000");
    auto tip = ZUVPayChargeTipView::create(CGRectMake(0, 0, 375, 50));
    ASSERT_EQ(ZUVPayChargeTipView::servicePhoneNumber(), "400-000-0000");
    EXPECT_EQ(tip->label()->text(), "充值问题请联系客服: 400-000-0000");
    ASSERT_EQ(tip->label()->links().size(), 1u);
    auto& opener = UIApplication::sharedApplication()->urlOpener();
    // The opener may already hold earlier URLs, so the test compares against this count instead of
    // expecting an empty list.
    const auto openedBefore = opener.openedURLs().size();

    tip->didSelectLink(tip->label(), tip->label()->links()[0]);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleDesc(), "温馨提示");
    EXPECT_EQ(alert->message(), "确认拨打电话:400-000-0000?");
    // Runs the alert's completion directly with a button index, without a tap: 0 is cancel, and 1,
    // passed to confirmCall below, dials.
    alert->blockCompletion(0);
    EXPECT_EQ(opener.openedURLs().size(), openedBefore) << "取消 dials nothing";
    ZUVPayChargeTipView::confirmCall("400-000-0000", 1);
    ASSERT_EQ(opener.openedURLs().size(), openedBefore + 1);
    EXPECT_EQ(opener.openedURLs().back(), "tel://400-000-0000");

    setSetting(ZUVPayChargeTipView::kPhoneSetting, "");
    auto bare = ZUVPayChargeTipView::create(CGRectMake(0, 0, 375, 50));
    EXPECT_EQ(bare->label()->text(), "充值问题请联系客服: ");
    EXPECT_TRUE(bare->label()->links().empty());
}

TEST_F(WalletViewsTest, ThePriceShowsAsTheShortestNumber) {
    EXPECT_EQ(ZUVPriceListItemCell::moneyText(6), "6");
    EXPECT_EQ(ZUVPriceListItemCell::moneyText(0.99), "0.99");
    EXPECT_EQ(ZUVPriceListItemCell::moneyText(12.5), "12.5");
}

TEST_F(WalletViewsTest, TheResultPageReadsAsItsModeSays) {
    auto recharge = ZUVRechargeSuccessController::create();
    // The amounts and the mode are set before the view loads, and the labels are read straight
    // after it.
    recharge->rechargeMoney = 6;
    recharge->newAddPivraCoin = 60;
    recharge->loadViewIfNeeded();
    EXPECT_EQ(recharge->title(), "充值");
    EXPECT_EQ(recharge->rechargeFinishLabel()->text(), "充值成功");
    auto text = recharge->rechareCoinDesLabel()->attributedText();
    // The sentence keeps one decimal, so 6 reads "6.0" here although the price cell's moneyText
    // gives "6".
    EXPECT_EQ(text->string(), "本次充值金额为6.0元，+60Pivra币");
    EXPECT_EQ(hex(text->attributeAtIndex(NSForegroundColorAttributeName, 0)), "999999");
    // The text before the amount is 12 UTF-16 units long, so this reads the colour at the plus
    // sign of "+60".
    EXPECT_EQ(hex(text->attributeAtIndex(NSForegroundColorAttributeName, UTF16::length("本次充值金额为6.0元，"))),
              "FFAB31");

    auto trade = ZUVRechargeSuccessController::create();
    trade->isTradeGoldCoin = true;
    trade->pivraCoinAmount = 100;
    trade->goldCoinAmount = 1000;
    trade->loadViewIfNeeded();
    EXPECT_EQ(trade->title(), "充值");
    EXPECT_EQ(trade->rechargeFinishLabel()->text(), "兑换成功");
    EXPECT_EQ(trade->rechareCoinDesLabel()->text(), "本次消耗100Pivra币，兑换1000金币");
}

TEST_F(WalletViewsTest, OnANarrowScreenALongDescriptionPushesTheIconLeftButNotPast15Points) {
    // The screen is narrowed before changeWidth is called and the page is made, so the expected
    // margin and the page's own belong to the same width.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    const double standard = ZUVCommonDefine::changeWidth(70);
    // The margin is (320 - 50 - text width) / 2, held between 15 and the standard one. Width 60
    // would give 105 and stays at the standard, 200 gives 35, and 300 would give -15 and stops at
    // 15.
    EXPECT_EQ(ZUVRechargeSuccessController::iconMargin(320, 60), standard) << "a short text keeps the icon";
    EXPECT_EQ(ZUVRechargeSuccessController::iconMargin(320, 200), (320 - 50 - 200) / 2.0);
    EXPECT_EQ(ZUVRechargeSuccessController::iconMargin(320, 300), 15) << "never closer than 15";

    auto page = ZUVRechargeSuccessController::create();
    page->rechargeMoney = 123456.5;
    page->newAddPivraCoin = 1234560;
    page->loadViewIfNeeded();
    // The exact margin depends on the measured width of the text, so the page is held to the range
    // only.
    EXPECT_GE(page->successIcon()->frame().origin.x, 15);
    EXPECT_LE(page->successIcon()->frame().origin.x, standard);
    EXPECT_EQ(page->successIcon()->frame().size, CGSizeMake(40, 40));
}

TEST_F(WalletViewsTest, TheLevelUpShowsTheNewLevelAndGoesByItself) {
    auto shown = ZUVVIPLevelUpView::showWithLevel(ZUVBaseModel::getUserVipLevel(1900));
    // Dropping the returned pointer shows that the window alone keeps the pop-up alive.
    shown = nullptr;
    ASSERT_TRUE(levelUp());
    EXPECT_EQ(levelUp()->labelTitle()->text(), "成功升级为VIP3");
    EXPECT_EQ(levelUp()->imageViewVip()->image(), ZUVBaseModel::imageUserVipLevel(3));
    EXPECT_TRUE(levelUp()->imageViewBgAnimate()->isAnimating());
    EXPECT_EQ(levelUp()->frame(), window->bounds());
    // The two steps bracket the end on the test's clock: still there at 1.5 s, gone by 1.8 s.
    advance(1.5);
    EXPECT_TRUE(levelUp()) << "still up after 1.5 s";
    advance(0.3);
    EXPECT_FALSE(levelUp()) << "gone after about 1.7 s";
}

TEST_F(WalletViewsTest, TheLevelUpsTitleAndBadgeLieOnAPlainPartOfTheCardPicture) {
    // The card picture leaves the room of the text and the badge free, so
    // nothing of its art shows through them.
    const auto layout = ZUVVIPLevelUpView::layoutForScreenWidth(375);
    auto card = UIImage::imageNamed("icon_vipup_popback");
    ASSERT_TRUE(card);
    ASSERT_EQ(card->size(), layout.background.size) << "drawn at the size it is shown";
    // Takes points within the card and multiplies by the picture's scale: at scale 2, point 10.5
    // is pixel 21.
    const auto pixelAt = [&](double x, double y) {
        return card->cgImage()->pixelAt(static_cast<int>(x * card->scale()), static_cast<int>(y * card->scale()));
    };
    // The reference colour comes from one point inside the card's left edge, level with the
    // title's top. It must be opaque, or a see-through area would pass as plain.
    const CGPixel plain = pixelAt(1, layout.title.origin.y - layout.background.origin.y);
    EXPECT_EQ(plain.alpha, 255);
    for (CGRect over : {layout.title, layout.badge}) {
        SCOPED_TRACE(over.origin.y);
        // The layout's frames share one coordinate space, so taking off the card's origin turns
        // them into positions in the picture. The containment check comes next because the loop
        // reads pixels without checking bounds.
        over = CGRectOffset(over, -layout.background.origin.x, -layout.background.origin.y);
        ASSERT_TRUE(CGRectContainsRect(CGRectMake(0, 0, card->size().width, card->size().height), over));
        int differing = 0;
        // Half-point steps visit every pixel of a picture at scale 2; a larger scale would need a
        // finer step to miss none.
        for (double y = CGRectGetMinY(over); y < CGRectGetMaxY(over); y += 0.5)
            for (double x = CGRectGetMinX(over); x < CGRectGetMaxX(over); x += 0.5) differing += !(pixelAt(x, y) == plain);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(WalletViewsTest, TheLevelUpCardScalesOnlyBelowTheDesignWidth) {
    auto wide = ZUVVIPLevelUpView::layoutForScreenWidth(375);
    EXPECT_EQ(wide.animated.size, CGSizeMake(375, 378.5));
    EXPECT_EQ(wide.background.size, CGSizeMake(183, 206));
    EXPECT_EQ(wide.badge.size, CGSizeMake(88, 34));
    // Set before the expected values are worked out, so that changeWidth and changeHeight are
    // called with the 320-point screen in place.
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 320, 568));
    auto narrow = ZUVVIPLevelUpView::layoutForScreenWidth(320);
    EXPECT_EQ(narrow.animated.size.width, ZUVCommonDefine::changeWidth(375));
    EXPECT_EQ(narrow.animated.size.height, ZUVCommonDefine::changeHeight(378.5));
    EXPECT_EQ(narrow.background.size, CGSizeMake(ZUVCommonDefine::changeWidth(183), ZUVCommonDefine::changeHeight(206)));
    EXPECT_EQ(narrow.animated.origin.y, ZUVCommonDefine::changeHeight(60));
    EXPECT_LT(narrow.badge.size.width, 88);
}

}  // namespace
