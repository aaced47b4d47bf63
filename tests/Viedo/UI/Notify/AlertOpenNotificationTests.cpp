/*
 * Drives the notification prompt through its life on a test window: building the card, popping in,
 * taking a tap and fading out. Layout is checked straight after creation, before the prompt is
 * shown. The later tests show it, move the clock with advance and tap through finger, so the order
 * of those steps decides which moment of the animation is seen. Callbacks are collected in a list,
 * which catches a missing or repeated report as well as a wrong index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../Common/OverlayTest.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Notify/ZUVAlertOpenNotification.h"
#include "UIButton.h"
#include "UITextField.h"

namespace {

class AlertOpenNotificationTest : public OverlayTest {
protected:
    // The buttons of a prompt, in index order.
    static std::vector<std::shared_ptr<UIButton>> buttonsOf(const std::shared_ptr<ZUVAlertOpenNotification>& alert) {
        // Button tags must run without gaps from kButtonTagBase. The walk stops at the first tag
        // with no button, so a gap would hide the buttons after it and show up as a wrong count.
        std::vector<std::shared_ptr<UIButton>> buttons;
        for (int64_t tag = ZUVAlertOpenNotification::kButtonTagBase;; ++tag) {
            auto button = std::dynamic_pointer_cast<UIButton>(alert->contentView->viewWithTag(tag));
            if (!button) break;
            buttons.push_back(button);
        }
        return buttons;
    }

    // Looks at the window's direct subviews, so it turns false once the prompt itself has been
    // removed, not when it has merely become transparent.
    bool promptShown() const {
        for (const auto& view : window->subviews()) {
            if (std::dynamic_pointer_cast<ZUVAlertOpenNotification>(view)) return true;
        }
        return false;
    }
};

TEST_F(AlertOpenNotificationTest, ButtonsShareTheCardsWidthAndOnlyOpenNowIsRed) {
    struct Case {
        std::vector<std::string> titles;
        std::vector<std::string> shown;
        std::vector<double> lefts;
    };
    // No titles at all still gives one cancel button over the full 270 points. The third case puts
    // the open-now title first, so the red colour must follow the title and not the position.
    const std::vector<Case> cases = {
        {{}, {"取消"}, {0}},
        {{"下次再说", "现在开启"}, {"下次再说", "现在开启"}, {0, 135}},
        {{"现在开启", "b", "c"}, {"现在开启", "b", "c"}, {0, 90, 180}},
        // Whole points: 270 / 4 is 67.
        {{"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {0, 67, 134, 201}},
    };
    for (const auto& c : cases) {
        auto alert = ZUVAlertOpenNotification::create("开启推送通知", "每日推送爆笑视频，精彩不再错过", c.titles);
        ASSERT_TRUE(alert);
        auto buttons = buttonsOf(alert);
        ASSERT_EQ(buttons.size(), c.shown.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->currentTitle(), c.shown[i]);
            CGRect frame = buttons[i]->frame();
            EXPECT_DOUBLE_EQ(frame.origin.x, c.lefts[i]);
            // Widths are rounded down and the remainder is left over: four buttons of 67 cover 268
            // of the 270 points.
            EXPECT_DOUBLE_EQ(frame.size.width, std::floor(270.0 / static_cast<double>(c.shown.size())));
            EXPECT_DOUBLE_EQ(CGRectGetMaxY(frame), ZUVAlertOpenNotification::kCardHeight);
            uint32_t colour = c.shown[i] == "现在开启" ? 0xE6453C : 0x999999;
            EXPECT_TRUE(buttons[i]->titleColorForState(UIControlStateNormal)->isEqual(
                *UIColor_Extend::colorWithRGBHex(colour)))
                << c.shown[i];
        }
    }
}

TEST_F(AlertOpenNotificationTest, ATapReportsItsIndexThenThePromptGoes) {
    auto field = UITextField::create(CGRectMake(0, 0, 100, 30));
    // The field takes focus before the prompt is shown, so that losing it can be put down to show.
    window->addSubview(field);
    field->becomeFirstResponder();

    auto alert = ZUVAlertOpenNotification::create("开启推送通知", "每日推送爆笑视频，精彩不再错过",
                                                  {"下次再说", "现在开启"});
    std::vector<int64_t> taps;
    alert->show([&taps](int64_t index) { taps.push_back(index); });
    advance(0.3);
    EXPECT_TRUE(promptShown());
    EXPECT_FALSE(field->isFirstResponder());  // editing ended first
    EXPECT_EQ(alert->labelTitle->text(), "开启推送通知");

    // The shade does nothing.
    finger.tap(CGPointMake(5, 5));
    // Time passes before the check, since a prompt wrongly dismissed by the shade would still be
    // in the window while it faded.
    advance(0.3);
    EXPECT_TRUE(promptShown());

    finger.tap(buttonsOf(alert)[1]);
    // The index is expected straight after the tap, before the clock moves, so the report does not
    // wait for the fade.
    EXPECT_EQ(taps, (std::vector<int64_t>{1}));
    advance(0.2);
    EXPECT_FALSE(promptShown());
    // Neither the tap on the shade nor the one on the button may reach the screen beneath the
    // prompt.
    EXPECT_EQ(screenTaps->count("screenTapped:"), 0u);
}

TEST_F(AlertOpenNotificationTest, TheCardPopsInPastItsSizeAndFadesOutOnTheOnlyCancel) {
    auto alert = ZUVAlertOpenNotification::create("开启推送通知", "每日推送爆笑视频，精彩不再错过", {});
    std::vector<int64_t> taps;
    alert->show([&taps](int64_t index) { taps.push_back(index); });
    // The presentation layer holds the values at the current moment of an animation; the view's
    // own frame would already show the end value.
    auto shownWidth = [&] { return alert->contentView->layer()->presentationLayer()->frame().size.width; };
    EXPECT_NEAR(alert->contentView->layer()->presentationLayer()->opacity(), 0, 1e-6);
    advance(0.2);
    // At 0.2 seconds the card is at its widest, 270 * 1.1 = 297 points, and a further 0.1 seconds
    // brings it back to 270.
    EXPECT_NEAR(shownWidth(), 270 * 1.1, 0.5);
    EXPECT_NEAR(alert->bgView->alpha(), 1, 1e-9);
    advance(0.1);
    EXPECT_NEAR(shownWidth(), 270, 0.5);

    auto cancel = buttonsOf(alert);
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0]->currentTitle(), "取消");
    finger.tap(cancel[0]);
    EXPECT_EQ(taps, std::vector<int64_t>{0});
    // Checked twice during the exit: after 0.1 seconds the card is shrinking but still in the
    // window, and by 0.25 seconds it is gone.
    advance(0.1);
    EXPECT_TRUE(promptShown()) << "still fading";
    EXPECT_LT(shownWidth(), 270);
    advance(0.15);
    EXPECT_FALSE(promptShown());
}

TEST_F(AlertOpenNotificationTest, NoViewShowsNothing) {
    auto alert = ZUVAlertOpenNotification::create("t", "m", {});
    // With a null parent the call must return quietly and leave the prompt unattached.
    alert->showInView(nullptr);
    EXPECT_FALSE(alert->superview());
}

}  // namespace
