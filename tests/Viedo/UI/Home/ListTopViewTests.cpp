// The head of the lists tab: its layout on tall and short screens, the
// search button's title by the live switch read once, and the blur that is
// added only once, below the coin.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DataCenter/Network/ZUVDataManager.h"
#include "RecommendCellTest.h"
#include "UI/Home/ZUVListTopView.h"
#include "UIImage.h"
#include "UILabel.h"

namespace {

using ListTopViewTest = RecommendCellTest;

// Both cases use a width of 320, so differences between them come from the height alone. The
// screen is set before the head is created, so that the head is built for it.
TEST_F(ListTopViewTest, TheSearchButtonAndCoinFollowTheScreensHeight) {
    struct Case {
        double screenHeight;
        double searchTop;
        double coinHeight;
    };
    // The short screen takes 3.5 off the coin and moves the button up by as much. The gap between
    // them stays 8.5: 27.5 + 90 = 117.5 against 126, and 27.5 + 86.5 = 114 against 122.5.
    for (const Case& c : {Case{667, 126, 90}, Case{480, 122.5, 86.5}}) {
        SCOPED_TRACE(c.screenHeight);
        useScreen(320, c.screenHeight);
        auto head = ZUVListTopView::create(CGRectMake(0, 0, 320, 200));
        show(head, CGRectMake(0, 0, 320, 200));
        EXPECT_EQ(head->searchButton()->frame(), CGRectMake(15, c.searchTop, 290, 30));
        const CGRect coin = head->backIconView()->frame();
        EXPECT_EQ(coin.origin.y, 27.5);
        EXPECT_EQ(coin.size.height, c.coinHeight);
        const CGSize picture = head->backIconView()->image()->size();
        // The width is derived from the image's own size, so replacing the picture doesn't break
        // the test; the tolerance allows for rounding in the division.
        EXPECT_NEAR(coin.size.width, c.coinHeight * picture.width / picture.height, 1e-3);
        EXPECT_NEAR(coin.origin.x + coin.size.width / 2, 160, 1e-3) << "centred";
        // The picture spans the width at its own proportions.
        const CGSize background = head->backgroundImageView()->image()->size();
        const CGRect backgroundFrame = head->backgroundImageView()->frame();
        EXPECT_EQ(backgroundFrame.origin, CGPointMake(0, 0));
        EXPECT_EQ(backgroundFrame.size.width, 320);
        EXPECT_NEAR(backgroundFrame.size.height, 320 * background.height / background.width, 1e-3);
    }
}

TEST_F(ListTopViewTest, TheSearchTitleFollowsTheLiveSwitchAsReadAtCreation) {
    auto data = ZUVDataManager::sharedDataManager();
    data->setVersionInfo({{"showLive", 0}});
    auto head = ZUVListTopView::create(CGRectMake(0, 0, 375, 200));
    EXPECT_EQ(head->searchButton()->titleLabel()->text(), ZUVListTopView::kSearchTitle);
    // The switch changes before the head is shown, so neither the change nor the layout that
    // follows may replace the title. A head created afterwards gets the longer one.
    data->setVersionInfo({{"showLive", 1}});
    show(head, CGRectMake(0, 0, 375, 200));
    EXPECT_EQ(head->searchButton()->titleLabel()->text(), "搜索视频/作者") << "read once";
    EXPECT_EQ(ZUVListTopView::create(CGRectMake(0, 0, 375, 200))->searchButton()->titleLabel()->text(),
              "搜索视频/作者/直播");
    EXPECT_DOUBLE_EQ(head->searchButton()->alpha(), 0.4);
}

TEST_F(ListTopViewTest, TheBlurIsAddedOnceBelowTheCoinAlongTheBottom) {
    auto head = ZUVListTopView::create(CGRectMake(0, 0, 375, 200));
    show(head, CGRectMake(0, 0, 375, 200));
    EXPECT_FALSE(head->effectView());
    head->addBlurveEffect();
    auto blur = head->effectView();
    ASSERT_TRUE(blur);
    // A second call must keep the first view: the pointer comparison catches a replacement, the
    // count below a second insertion.
    head->addBlurveEffect();
    EXPECT_EQ(head->effectView(), blur);
    window->layoutIfNeeded();
    // The blur covers the lowest 64 of the head's 200, starting at 136.
    EXPECT_EQ(blur->frame(), CGRectMake(0, 136, 375, 64));
    const auto& views = head->subviews();
    // Subviews are ordered from back to front, so a lower index means further below; the blur's
    // index must be one less than the coin's.
    const auto position = [&](const UIViewPtr& view) { return std::find(views.begin(), views.end(), view) - views.begin(); };
    EXPECT_EQ(std::count(views.begin(), views.end(), UIViewPtr(blur)), 1);
    EXPECT_EQ(position(blur) + 1, position(head->backIconView())) << "directly below the coin";
}

}  // namespace
