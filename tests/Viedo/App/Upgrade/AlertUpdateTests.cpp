// The optional-upgrade card: its layout with one or two choices, the tags
// its choices report, the pop-in and pop-out, and bringing it back to the
// front over a new screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/Upgrade/ZUVAlertUpdate.h"
#include "Finger.h"
#include "NavigationFrames.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// Gives each test a visible key window with a root screen, because the card attaches itself to the
// key window and its geometry is checked in that window's coordinates.
class AlertUpdateTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->setRootViewController(UIViewController::create());
        window->makeKeyAndVisible();
    }

    // A card shown over the key window, settled, reporting into `chosen`.
    std::shared_ptr<ZUVAlertUpdate> showCard(const std::optional<std::string>& market) {
        auto card = ZUVAlertUpdate::create("发现新版本", "立即更新", market);
        EXPECT_TRUE(card);
        // Choices are appended, not overwritten, so a choice reported twice shows up as two
        // entries.
        card->show([this](int64_t index) { chosen.push_back(index); });
        // The pop-in takes 0.35 s (0.2 up to the overshoot, 0.15 back), so after half a second the
        // frames are final.
        advance(0.5);
        return card;
    }

    // The buttons of the card carrying `tag`: the picture, then the title.
    static std::vector<std::shared_ptr<UIButton>> buttonsTagged(const UIViewPtr& root, int64_t tag) {
        std::vector<std::shared_ptr<UIButton>> found;
        // A std::function is used because the walk calls itself. It visits a view before its
        // children and siblings in subview order, which is what puts the picture at index 0 and
        // the title at index 1.
        std::function<void(const UIViewPtr&)> walk = [&](const UIViewPtr& view) {
            if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->tag() == tag)
                found.push_back(button);
            for (const auto& child : view->subviews()) walk(child);
        };
        walk(root);
        return found;
    }

    std::shared_ptr<UIWindow> window;
    std::vector<int64_t> chosen;
    Finger finger;
};

TEST_F(AlertUpdateTest, TheCardIsCentredWithTheCloseButtonOnItsCorner) {
    auto card = showCard(std::nullopt);
    EXPECT_EQ(card->superview(), window);
    EXPECT_EQ(card->tag(), ZUVAlertUpdate::kShownTag);
    EXPECT_EQ(shownInWindow(card), window->bounds());
    EXPECT_EQ(shownInWindow(card->bgView()), window->bounds());
    // The card of 270 x 302 is centred in 375 x 667: (375 - 270) / 2 = 52.5 and (667 - 302) / 2 =
    // 182.5. Its surrounding view reaches 22 further on each side, giving 30.5, 160.5 and 314 x
    // 346.
    EXPECT_EQ(shownInWindow(card->contentViewBg()), CGRectMake(30.5, 160.5, 314, 346));
    EXPECT_EQ(shownInWindow(card->contentView()), CGRectMake(52.5, 182.5, 270, 302));
    EXPECT_EQ(shownInWindow(card->bgImageView()), shownInWindow(card->contentView()));
    ASSERT_TRUE(card->bgImageView()->image()) << "update_background";

    auto close = buttonsTagged(card, ZUVAlertUpdate::kCloseTag);
    ASSERT_EQ(close.size(), 1u);
    // The middle of the 44-point button is at 300.5 + 22 = 322.5 and 160.5 + 22 = 182.5, exactly
    // the card's top right corner. The 22-point margin around the card keeps the whole button
    // inside its parent, so all of it can be touched.
    EXPECT_EQ(shownInWindow(close[0]), CGRectMake(300.5, 160.5, 44, 44));
    EXPECT_TRUE(close[0]->imageForState(UIControlStateNormal));

    CGRect message = shownInWindow(card->labelMsg());
    // The message starts 20 in from the card's left and 15 below its top; 20 on both sides leaves
    // 270 - 40 = 230 for its width.
    EXPECT_EQ(message.origin, CGPointMake(72.5, 197.5));
    EXPECT_EQ(message.size.width, 230);
    EXPECT_EQ(card->labelMsg()->text(), "发现新版本");
}

// A missing, an empty and a literal "<null>" market name all count as no second choice.
TEST_F(AlertUpdateTest, OneChoiceStandsInTheMiddleAndTwoStandLeftAndRight) {
    struct Case {
        std::optional<std::string> market;
        double storeX;  // the store picture's left edge in the window
        std::optional<double> marketX;
    };
    // The card spans 52.5 ... 322.5; pictures are 50 wide, 55 in from a side.
    const Case cases[] = {
        {std::nullopt, 162.5, std::nullopt},
        {"", 162.5, std::nullopt},
        {"<null>", 162.5, std::nullopt},
        {"应用市场", 107.5, 217.5},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.market.value_or("(none)"));
        auto card = showCard(testCase.market);
        auto store = buttonsTagged(card, ZUVAlertUpdate::kStoreTag);
        ASSERT_EQ(store.size(), 2u);
        // The card ends at 182.5 + 302 = 484.5, so the top is 484.5 - 40 - 50 = 394.5, and the
        // title follows directly below the picture at 444.5.
        EXPECT_EQ(shownInWindow(store[0]), CGRectMake(testCase.storeX, 394.5, 50, 50));  // bottom 40 above the card's
        EXPECT_TRUE(store[0]->imageForState(UIControlStateNormal)) << "update_store";
        CGRect title = shownInWindow(store[1]);
        // The middle is compared, not the left edge, so the check does not depend on how wide the
        // title is.
        EXPECT_EQ(CGRectGetMidX(title), testCase.storeX + 25);
        EXPECT_EQ(title.origin.y, 444.5);
        EXPECT_EQ(title.size.height, 28);
        EXPECT_EQ(store[1]->currentTitle(), "立即更新");

        auto market = buttonsTagged(card, ZUVAlertUpdate::kMarketTag);
        if (!testCase.marketX) {
            EXPECT_TRUE(market.empty());
            EXPECT_FALSE(card->itemXY());
        } else {
            ASSERT_EQ(market.size(), 2u);
            EXPECT_EQ(shownInWindow(market[0]), CGRectMake(*testCase.marketX, 394.5, 50, 50));
            EXPECT_TRUE(market[0]->imageForState(UIControlStateNormal)) << "update_mk";
            EXPECT_EQ(CGRectGetMidX(shownInWindow(market[1])), *testCase.marketX + 25);
            EXPECT_EQ(shownInWindow(market[1]).origin.y, 444.5);
            EXPECT_EQ(market[1]->currentTitle(), "应用市场");
        }
        // Takes this card away before the next one is shown, so cards do not pile up in the
        // window.
        card->removeFromSuperview();
    }
}

TEST_F(AlertUpdateTest, EachChoiceReportsItsTagLessOneHundredOnceAndTheCardGoes) {
    struct Case {
        int64_t tag;
        size_t button;  // 0 the picture, 1 the title
        int64_t index;
    };
    const Case cases[] = {
        {ZUVAlertUpdate::kStoreTag, 0, 1}, {ZUVAlertUpdate::kStoreTag, 1, 1},   {ZUVAlertUpdate::kMarketTag, 0, 2},
        {ZUVAlertUpdate::kMarketTag, 1, 2}, {ZUVAlertUpdate::kCloseTag, 0, 0},
    };
    for (const auto& testCase : cases) {
        // Makes one number of tag and button for the trace: tag 101 with the title, button 1,
        // reads 1011.
        SCOPED_TRACE(testCase.tag * 10 + static_cast<int64_t>(testCase.button));
        chosen.clear();
        auto card = showCard("应用市场");
        auto button = buttonsTagged(card, testCase.tag).at(testCase.button);
        finger.tap(button);
        // The card is still in the window while it animates out, so a second tap can reach it; the
        // choice must be reported once all the same.
        finger.tap(button);  // while it shrinks away
        EXPECT_EQ(chosen, std::vector<int64_t>{testCase.index});
        EXPECT_EQ(card->superview(), window) << "it shrinks away first";
        advance(0.3);
        EXPECT_EQ(card->superview(), nullptr);
        // Checked again after the card has gone, because a late report at the animation's end
        // would otherwise go unnoticed.
        EXPECT_EQ(chosen, std::vector<int64_t>{testCase.index});
    }
}

TEST_F(AlertUpdateTest, ItFadesAndPopsInThenShrinksAway) {
    auto card = ZUVAlertUpdate::create("发现新版本", "立即更新", std::nullopt);
    card->show();
    EXPECT_EQ(card->bgView()->alpha(), 1) << "the model value is the animation's end";
    CGRect start = shownInWindow(card->contentViewBg());
    // The pop-in starts at a hundredth of full size, about 3.14 wide, grows to 1.1 times (345.4)
    // at 0.2 s and settles at 314 at 0.35 s.
    EXPECT_NEAR(start.size.width, 314 * 0.01, 0.01);
    advance(0.2);
    EXPECT_NEAR(shownInWindow(card->contentViewBg()).size.width, 314 * 1.1, 0.5);
    advance(0.15);
    EXPECT_EQ(shownInWindow(card->contentViewBg()), CGRectMake(30.5, 160.5, 314, 346));

    card->dismiss();
    // Read halfway, when the card is already smaller but still attached; at 0.25 s it has been
    // removed.
    advance(0.1);
    EXPECT_LT(shownInWindow(card->contentViewBg()).size.width, 314);
    EXPECT_EQ(card->superview(), window);
    advance(0.15);
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(AlertUpdateTest, UpdateShowBringsTheCardBackOverANewScreen) {
    ZUVAlertUpdate::updateShow();  // nothing shown: nothing happens

    auto card = showCard(std::nullopt);
    auto newScreen = UIViewController::create();
    // Replacing the root adds the new screen's view above the card, which is the situation
    // updateShow has to undo.
    window->setRootViewController(newScreen);  // as the launch's next screen takes the window
    EXPECT_EQ(window->subviews().back(), newScreen->view());

    ZUVAlertUpdate::updateShow();
    EXPECT_EQ(window->subviews().back(), card);
    ZUVAlertUpdate::updateShow();
    EXPECT_EQ(window->subviews().back(), card);

    // Another view with the same tag is not the card.
    card->removeFromSuperview();
    auto stranger = UIView::create();
    stranger->setTag(ZUVAlertUpdate::kShownTag);
    window->addSubview(stranger);
    // A further view on top keeps the stranger from being last; otherwise bringing it to the front
    // would leave the order unchanged and prove nothing.
    window->addSubview(UIView::create());
    auto order = window->subviews();
    ZUVAlertUpdate::updateShow();
    EXPECT_EQ(window->subviews(), order);
}

TEST_F(AlertUpdateTest, NullTextsShowEmptyAndALongMessageWrapsCentred) {
    auto empty = ZUVAlertUpdate::create(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(empty);
    empty->show();
    advance(0.5);
    EXPECT_EQ(empty->labelMsg()->text(), "");
    // An absent title and an empty one are both accepted, as they look the same on the button.
    EXPECT_EQ(buttonsTagged(empty, ZUVAlertUpdate::kStoreTag).at(1)->currentTitle().value_or(""), "");
    empty->removeFromSuperview();

    auto shortCard = showCard(std::nullopt);
    // The height of a one-line message serves as the measure, so the test does not fix any font
    // metrics.
    double oneLine = shownInWindow(shortCard->labelMsg()).size.height;
    shortCard->removeFromSuperview();

    std::string longMessage;
    for (int i = 0; i < 6; ++i) longMessage += "新版本修复了已知问题，播放更流畅。";
    auto card = ZUVAlertUpdate::create(longMessage, "立即更新", std::nullopt);
    card->show();
    advance(0.5);
    CGRect message = shownInWindow(card->labelMsg());
    // The sixfold text must take more than three lines while the width stays at 230; a line limit
    // of 0 means the label may use as many as it needs.
    EXPECT_GT(message.size.height, 3 * oneLine);
    EXPECT_EQ(message.size.width, 230);
    EXPECT_EQ(card->labelMsg()->numberOfLines(), 0);
}

}  // namespace
