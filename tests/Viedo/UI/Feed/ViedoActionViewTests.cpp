// The feed action bar: what a new bar shows, its two layouts and the switch
// between them, and the filling rules every owner applies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "QuavelTest.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UIImage.h"
#include "UIWindow.h"

namespace {

// Holds one bar of 375 by 40 in a window of its own; the tests change it through its setters and
// read back texts, icon names, colours and frames. Setters only take effect on frames with the
// next layout pass, so the tests that compare frames call layoutIfNeeded() after a change. The
// look, the like state and the layout are set separately, and the tests switch them in turn on the
// same bar.
class ViedoActionViewTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        window = UIWindow::create(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        bar = ZUVViedoActionView::create(CGRectMake(0, 0, 375, 40));
        window->addSubview(bar);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        bar->removeFromSuperview();
        bar.reset();
        window.reset();
        QuavelTest::TearDown();
    }

    // The three buttons of one type, in bar order. The gift button is left out because it is read
    // by control state, through imageForState() and titleForState().
    std::vector<std::shared_ptr<ZUVButtonView>> buttons() const {
        return {bar->buttonNumberDiscuss(), bar->buttonNumberLove(), bar->buttonShare()};
    }

    // A missing image reads as an empty name, so a wrong icon shows up as a failed comparison and
    // not as a null access.
    static std::string iconName(const std::shared_ptr<ZUVButtonView>& button) {
        auto image = button->imageView()->image();
        return image ? image->name() : "";
    }

    static bool colourIs(const std::shared_ptr<ZUVButtonView>& button, uint32_t hex) {
        return button->label()->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(hex));
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVViedoActionView> bar;
};

TEST_F(ViedoActionViewTest, ANewBarShowsOnlyTheShareWordAndItsControlsInOrder) {
    // A bar that was never filled shows no count and no word; the words for comment and like come
    // only with fillCounts(), even for a count of 0.
    EXPECT_EQ(bar->buttonNumberDiscuss()->label()->text(), "");
    EXPECT_EQ(bar->buttonNumberLove()->label()->text(), "");
    EXPECT_EQ(bar->buttonShare()->label()->text(), ZUVViedoActionView::kShareTitle);
    EXPECT_EQ(iconName(bar->buttonNumberDiscuss()), "home_follow_pinglun");
    EXPECT_EQ(iconName(bar->buttonNumberLove()), "videolike_nor");
    EXPECT_EQ(iconName(bar->buttonShare()), "home_follow_share");
    for (const auto& button : buttons()) EXPECT_TRUE(button->lineSepView()->isHidden());

    // Back to front: comment, like, share, gift; the gift exists from the start.
    const auto& subviews = bar->subviews();
    ASSERT_EQ(subviews.size(), 4u);
    EXPECT_EQ(subviews[0], bar->buttonNumberDiscuss());
    EXPECT_EQ(subviews[1], bar->buttonNumberLove());
    EXPECT_EQ(subviews[2], bar->buttonShare());
    EXPECT_EQ(subviews[3], bar->rewardButton());
    EXPECT_FALSE(bar->rewardButton()->isHidden());
    ASSERT_TRUE(bar->rewardButton()->imageForState(UIControlStateNormal));
    EXPECT_EQ(bar->rewardButton()->imageForState(UIControlStateNormal)->name(), "reward_videolist");
    EXPECT_EQ(bar->rewardButton()->titleForState(UIControlStateNormal).value_or(""), "");
}

TEST_F(ViedoActionViewTest, OnlyTheLikeButtonPops) {
    ASSERT_TRUE(bar->buttonNumberLove()->imageAnimate);
    EXPECT_EQ(bar->buttonNumberLove()->imageAnimate->name(), "videolike_sel");
    // The pop is a view added straight to the window, so counting the window's subviews shows
    // whether one started. It is gone once kPopDuration has passed; the extra 0.1 s keeps the
    // check off the exact end.
    const std::size_t before = window->subviews().size();
    bar->buttonNumberDiscuss()->beginAnimate();
    bar->buttonShare()->beginAnimate();
    EXPECT_EQ(window->subviews().size(), before);
    bar->buttonNumberLove()->beginAnimate();
    EXPECT_EQ(window->subviews().size(), before + 1);
    advance(ZUVButtonView::kPopDuration + 0.1);
    EXPECT_EQ(window->subviews().size(), before);
}

TEST_F(ViedoActionViewTest, TheLayoutsSwitchBackAndForth) {
    // Buttons 70 wide with gaps of 20 start at 10, 100 and 190. The gift keeps to the right edge
    // at its image's width plus 20: an image 30 wide would give a width of 50 and x = 325. Used
    // before and after the switch, so going back must restore the very same frames.
    auto expectRowLayout = [&] {
        window->layoutIfNeeded();
        EXPECT_EQ(bar->buttonNumberDiscuss()->frame(), CGRectMake(10, 0, 70, 40));
        EXPECT_EQ(bar->buttonNumberLove()->frame(), CGRectMake(100, 0, 70, 40));
        EXPECT_EQ(bar->buttonShare()->frame(), CGRectMake(190, 0, 70, 40));
        double giftWidth = UIImage::imageNamed("reward_videolist")->size().width + 20;
        EXPECT_EQ(bar->rewardButton()->frame(), CGRectMake(375 - giftWidth, 0, giftWidth, 40));
        EXPECT_FALSE(bar->rewardButton()->isHidden());
        for (const auto& button : buttons()) EXPECT_FALSE(button->specialList);
    };
    expectRowLayout();

    bar->setSpecialList(true);
    window->layoutIfNeeded();
    EXPECT_TRUE(bar->rewardButton()->isHidden());
    // With the gift hidden the three buttons share the whole width: 375 / 3 = 125 each.
    EXPECT_EQ(bar->buttonNumberDiscuss()->frame(), CGRectMake(0, 0, 125, 40));
    EXPECT_EQ(bar->buttonNumberLove()->frame(), CGRectMake(125, 0, 125, 40));
    EXPECT_EQ(bar->buttonShare()->frame(), CGRectMake(250, 0, 125, 40));
    for (const auto& button : buttons()) EXPECT_TRUE(button->specialList);
    // The list layout centres each button's icon and label as one group.
    auto share = bar->buttonShare();
    // Both edges are in the button's own coordinates. Centred in a width of 125, the space left of
    // the icon equals the space right of the label, so the edges add up to 125, for example 40 +
    // 85.
    double groupLeft = share->imageView()->frame().origin.x;
    double groupRight = CGRectGetMaxX(share->label()->frame());
    EXPECT_NEAR(groupLeft + groupRight, 125, 1e-6);

    bar->setSpecialList(false);
    expectRowLayout();
}

TEST_F(ViedoActionViewTest, CountsShowTheWordBelowOneAndTenThousandsAboveTenThousand) {
    struct Case {
        int64_t count;
        std::string comment, like, share;
    };
    // 10000 is the last count written out in full; 10001 / 10000 = 1.0001 is rounded to two
    // decimals, and 12.3456 becomes 12.35. Negative counts read like 0.
    const std::vector<Case> cases = {
        {-3, "评论", "点赞", "分享"},
        {0, "评论", "点赞", "分享"},
        {1, "1", "1", "1"},
        {10000, "10000", "10000", "10000"},
        {10001, "1.00万", "1.00万", "1.00万"},
        {123456, "12.35万", "12.35万", "12.35万"},
    };
    for (const auto& c : cases) {
        // The same bar is filled again for each case, so every text must replace the one before
        // it.
        bar->fillCounts(c.count, c.count, c.count);
        EXPECT_EQ(bar->buttonNumberDiscuss()->label()->text(), c.comment) << c.count;
        EXPECT_EQ(bar->buttonNumberLove()->label()->text(), c.like) << c.count;
        EXPECT_EQ(bar->buttonShare()->label()->text(), c.share) << c.count;
    }
}

TEST_F(ViedoActionViewTest, ALongCountNeverMovesTheNeighboursInTheRowLayout) {
    bar->fillCounts(123456789012, 1, 1);
    window->layoutIfNeeded();
    EXPECT_EQ(bar->buttonNumberDiscuss()->frame().size.width, 70);
    EXPECT_EQ(bar->buttonNumberLove()->frame().origin.x, 100);
    EXPECT_EQ(bar->buttonShare()->frame().origin.x, 190);
    // The tap area stays inside its own button.
    EXPECT_LE(bar->buttonNumberDiscuss()->buttonClick()->frame().size.width, 35);
}

TEST_F(ViedoActionViewTest, TheLikeStateAndTheWhiteLookPickIconsAndColours) {
    auto love = bar->buttonNumberLove();
    bar->showLikeState(true);
    EXPECT_EQ(iconName(love), "videolike_sel");
    EXPECT_TRUE(colourIs(love, ZUVViedoActionView::kLikedColor));
    bar->showLikeState(false);
    EXPECT_EQ(iconName(love), "videolike_nor");
    EXPECT_TRUE(colourIs(love, ZUVViedoActionView::kCountColor));

    // The bar is not liked at this point, so the white look reaches all three buttons. Liked wins
    // over white in either order, which needs the bar to remember both settings.
    bar->setWhiteIcons(true);
    EXPECT_EQ(iconName(bar->buttonNumberDiscuss()), "home_follow_pinglun_white");
    EXPECT_EQ(iconName(love), "videolike_nor_white");
    EXPECT_EQ(iconName(bar->buttonShare()), "home_follow_share_white");
    for (const auto& button : buttons()) EXPECT_TRUE(colourIs(button, ZUVViedoActionView::kWhiteColor));
    // Liked stays red in the white look.
    bar->showLikeState(true);
    EXPECT_EQ(iconName(love), "videolike_sel");
    EXPECT_TRUE(colourIs(love, ZUVViedoActionView::kLikedColor));
    bar->setWhiteIcons(false);
    EXPECT_EQ(iconName(love), "videolike_sel");
    EXPECT_TRUE(colourIs(bar->buttonShare(), ZUVViedoActionView::kCountColor));
    // With both settings off again, no white icon may be left over from the earlier look.
    bar->showLikeState(false);
    EXPECT_EQ(iconName(love), "videolike_nor");
}

}  // namespace
