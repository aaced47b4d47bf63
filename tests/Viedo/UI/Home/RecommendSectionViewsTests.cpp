// The recommend page's section views: the section header's title, its
// turning "换一批" icon across reuse and its "更多" rules; the further
// categories' tile, header and chip footer for 1 to 3 chips; the hairline
// footer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CABasicAnimation.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DeviceFacts.h"
#include "Finger.h"
#include "RecommendCellTest.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVRecommendAdThemeFootHolderView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeCell.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeFooterView.h"
#include "UI/Home/Recommend/ZUVRecommendMoreTypeHeaderView.h"
#include "UI/Home/Recommend/ZUVRecommendReusableHeaderView.h"

namespace {

// Builds the recommend page's section views, feeds them sections made by this helper and compares
// frames, texts, visibility and tap reports with literal figures for a 375 point wide screen.
// Positions that depend on a caption are checked relative to its measured frame, since the width
// of text is not a fixed number. After new items the window has to be laid out before frames or
// cells are read. Screen size, device idiom and version info are shared state, so the tests set
// them before the call that depends on them.
std::shared_ptr<ZUVHomeSort> section(const std::string& name, bool today = false, bool refreshing = false) {
    auto sort = ZUVHomeSort::create();
    sort->name = name;
    sort->isTodayFeatured = today;
    sort->isRefreshingMore = refreshing;
    return sort;
}

using RecommendSectionHeaderTest = RecommendCellTest;

TEST_F(RecommendSectionHeaderTest, TheTitleAndTheButtonsSitWhereTheDesignPutsThem) {
    auto header = ZUVRecommendReusableHeaderView::create();
    double height = ZUVRecommendReusableHeaderView::heightHeader();
    EXPECT_DOUBLE_EQ(height, 50);
    show(header, CGRectMake(0, 0, 375, height));
    header->setItem(section("搞笑"));
    window->layoutIfNeeded();

    EXPECT_EQ(header->labelTitle->text(), "搞笑");
    EXPECT_TRUE(RectNear(header->viewTitleSep->frame(), CGRectMake(6, 17, 2, 16)));
    // The title's width comes from its text, so just its left edge has a fixed figure; the change
    // button and its icon are placed from the title's right edge.
    CGRect title = header->labelTitle->frame();
    EXPECT_DOUBLE_EQ(title.origin.x, 13);
    EXPECT_TRUE(RectNear(header->buttonChange->frame(), CGRectMake(CGRectGetMaxX(title) + 10, 5, 60, 40)));
    EXPECT_EQ(header->labelChange->text(), "换一批");
    // The icon starts 6 points inside the button, and 19 + 12 / 2 puts its middle at 25, half of
    // the 50 point header.
    EXPECT_TRUE(RectNear(frameIn(header->imageViewChange, header), CGRectMake(CGRectGetMaxX(title) + 16, 19, 12, 12)));
    EXPECT_TRUE(RectNear(header->buttonMore->frame(), CGRectMake(255, 0, 120, height)));
    // The arrow ends at 369, 6 points from the right edge, and the caption ends at 356, 3 points
    // before the arrow.
    EXPECT_TRUE(RectNear(frameIn(header->imageViewButton, header), CGRectMake(359, 0, 10, height)));
    EXPECT_EQ(header->labelButton->text(), "更多");
    EXPECT_NEAR(CGRectGetMaxX(frameIn(header->labelButton, header)), 356, 1e-3);

    // A long name stops 185 points before the right edge.
    header->setItem(section("一个非常非常非常非常非常非常长的分类名字"));
    window->layoutIfNeeded();
    EXPECT_LE(CGRectGetMaxX(header->labelTitle->frame()), 375 - 185 + 1e-3);

    // The height keeps between 44 and 50 as the screen's height scales it.
    for (auto [screenHeight, expected] : {std::pair{480.0, 44.0}, std::pair{568.0, 44.0}, std::pair{600.0, 44.9775},
                                          std::pair{736.0, 50.0}}) {
        // The expected heights follow 50 * screenHeight / 667, held to 44 and 50. 600 gives
        // 44.9775 and passes through, 568 gives about 42.6 and is raised to 44, 736 gives about
        // 55.2 and is cut to 50.
        useScreen(375, screenHeight);
        EXPECT_NEAR(ZUVRecommendReusableHeaderView::heightHeader(), expected, 1e-3) << screenHeight;
    }
}

TEST_F(RecommendSectionHeaderTest, TheChangeIconTurnsExactlyWhileItsSectionFetches) {
    auto header = ZUVRecommendReusableHeaderView::create(CGRectMake(0, 0, 375, 50));
    auto layer = header->imageViewChange->layer();
    header->setItem(section("搞笑", false, true));
    auto turn = std::dynamic_pointer_cast<CABasicAnimation>(
        layer->animationForKey(ZUVRecommendReusableHeaderView::kTurnAnimationKey));
    // An assertion, not an expectation, because the next lines dereference the animation.
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->keyPath, "transform.rotation.z");
    EXPECT_DOUBLE_EQ(turn->duration, 1.0);
    EXPECT_TRUE(turn->cumulative);

    // Reused for a section that is not fetching: still.
    header->setItem(section("音乐"));
    // Handing over an idle section has to remove the turn left by the previous one, or a reused
    // header would go on turning for a section that fetches nothing.
    EXPECT_TRUE(layer->animationKeys().empty());
    header->setItem(section("音乐", false, true));
    // This is a new object with the same values, so a header cannot pass by noticing that it was
    // given the same section again.
    header->setItem(section("音乐", false, true));
    EXPECT_EQ(layer->animationKeys().size(), 1u) << "one turn, not two";
    // Ends the turn by a direct call, although the section last handed over was marked as
    // fetching.
    header->endAnimation();
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(RecommendSectionHeaderTest, MoreIsHiddenForTodaysPicksOnAPadOrWhileTheSwitchIsOff) {
    auto header = ZUVRecommendReusableHeaderView::create(CGRectMake(0, 0, 375, 50));
    auto manager = ZUVDataManager::sharedDataManager();
    struct Case {
        DeviceFacts::Idiom idiom;
        int switchOn;
        bool today;
        bool hidden;
    };
    // The table amounts to: hidden when the section is today's picks and either the device is a
    // pad or the switch is 0. An ordinary section keeps the button even on a pad with the switch
    // at 0.
    for (const Case& c : {Case{DeviceFacts::IdiomPhone, 1, true, false}, Case{DeviceFacts::IdiomPhone, 0, true, true},
                          Case{DeviceFacts::IdiomPad, 1, true, true}, Case{DeviceFacts::IdiomPad, 0, false, false},
                          Case{DeviceFacts::IdiomPhone, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.idiom << " switch " << c.switchOn << " today " << c.today);
        DeviceFacts::shared()->setIdiom(c.idiom);
        manager->setVersionInfo({{"showMoreDayRecommend", c.switchOn}});
        // The same header goes through the whole table, so setItem must also show the views again:
        // the third case hides them and the fourth expects them back.
        header->setItem(section(c.today ? "今日精选" : "搞笑", c.today));
        // Button, caption and arrow have separate hidden flags; one left out would leave a stray
        // caption or a tap area with nothing to see.
        EXPECT_EQ(header->buttonMore->isHidden(), c.hidden);
        EXPECT_EQ(header->labelButton->isHidden(), c.hidden);
        EXPECT_EQ(header->imageViewButton->isHidden(), c.hidden);
    }
}

TEST_F(RecommendSectionHeaderTest, AnythingButASectionChangesNothing) {
    auto header = ZUVRecommendReusableHeaderView::create(CGRectMake(0, 0, 375, 50));
    // The section is fetching so that there is a running turn to lose, besides the title and the
    // item, when the wrong objects arrive.
    auto shown = section("搞笑", false, true);
    header->setItem(shown);
    header->setItem(ZUVRollModel::create());
    header->setItem(nullptr);
    EXPECT_EQ(header->item(), shown);
    EXPECT_EQ(header->labelTitle->text(), "搞笑");
    EXPECT_EQ(header->imageViewChange->layer()->animationKeys().size(), 1u);
}

// ---------------------------------------------------------------------------

using RecommendMoreTypesTest = RecommendCellTest;

TEST_F(RecommendMoreTypesTest, TileWidthAndTheCaptionsLines) {
    // Both widths fit (screen width - 30) / 4: 345 / 4 is 86.25 and 384 / 4 is 96.
    EXPECT_DOUBLE_EQ(ZUVRecommendMoreTypeCell::widthCell(), 86.25);
    useScreen(414, 736);
    EXPECT_DOUBLE_EQ(ZUVRecommendMoreTypeCell::widthCell(), 96);
    // The header's figures below assume 375 points again, with the caption's middle at 187.5.
    useScreen(375, 667);

    auto header = ZUVRecommendMoreTypeHeaderView::create();
    show(header, CGRectMake(0, 0, 375, ZUVRecommendMoreTypeHeaderView::kHeightHeader));
    EXPECT_EQ(header->labelTop->text(), "更多分类");
    CGRect caption = header->labelTop->frame();
    EXPECT_NEAR(CGRectGetMidX(caption), 187.5, 1e-3);
    // The two lines mirror each other, 75 long and 5 points clear of the caption. Half a point
    // thick from 22.25, they have their middle at 22.5.
    EXPECT_TRUE(RectNear(header->lineViewTopLeft->frame(), CGRectMake(caption.origin.x - 5 - 75, 22.25, 75, 0.5)));
    EXPECT_TRUE(RectNear(header->lineViewTopRight->frame(), CGRectMake(CGRectGetMaxX(caption) + 5, 22.25, 75, 0.5)));
}

TEST_F(RecommendMoreTypesTest, TheChipFooterCentresOneToThreeChipsWithSixPointGaps) {
    const double chip = 86.25;
    for (std::size_t count : {1u, 2u, 3u}) {
        SCOPED_TRACE(count);
        auto footer = ZUVRecommendMoreTypeFooterView::create();
        show(footer, CGRectMake(0, 0, 375, ZUVRecommendMoreTypeFooterView::heightMoreFoot()));
        std::vector<std::shared_ptr<ZUVHomeSort>> sorts;
        for (std::size_t i = 0; i < count; ++i) sorts.push_back(section("分类" + std::to_string(i + 1)));
        footer->setItems(sorts);
        window->layoutIfNeeded();

        double n = static_cast<double>(count);
        // n chips have n - 1 gaps of 6 points, and what is left over is halved. One chip starts at
        // 144.375, two at 98.25, three at 52.125.
        double left = (375 - (6 * n - 6) - chip * n) / 2;
        EXPECT_DOUBLE_EQ(ZUVRecommendMoreTypeFooterView::rowInset(count), left);
        EXPECT_TRUE(RectNear(footer->collectionView()->frame(), CGRectMake(0, 0, 375, 40)));
        for (std::size_t i = 0; i < count; ++i) {
            auto tile = std::dynamic_pointer_cast<ZUVRecommendMoreTypeCell>(footer->collectionView()->cellForItemAtIndexPath(
                NSIndexPath::indexPathForItem(static_cast<int64_t>(i), 0)));
            ASSERT_NE(tile, nullptr);
            // The step from chip to chip is 86.25 + 6 = 92.25. Of three chips the middle one
            // starts at 52.125 + 92.25 = 144.375, just where a lone chip starts.
            EXPECT_TRUE(RectNear(tile->frame(), CGRectMake(left + (chip + 6) * static_cast<double>(i), 0, chip, 40)));
            EXPECT_EQ(tile->labelDesc->text(), "分类" + std::to_string(i + 1));
        }
        // The row sits in the middle of the screen.
        auto last = footer->collectionView()->cellForItemAtIndexPath(
            NSIndexPath::indexPathForItem(static_cast<int64_t>(count - 1), 0));
        // Measured from the right edge, this catches a row that starts correctly but has wrong
        // widths or gaps. For three chips the last ends at 322.875, leaving 52.125.
        EXPECT_NEAR(375 - CGRectGetMaxX(last->frame()), left, 1e-6);
    }
}

TEST_F(RecommendMoreTypesTest, AChipWithoutANameStillReportsItsCategory) {
    auto footer = ZUVRecommendMoreTypeFooterView::create();
    show(footer, CGRectMake(0, 200, 375, ZUVRecommendMoreTypeFooterView::heightMoreFoot()));
    // This name is the literal text "<null>"; the tile must show an empty caption for it and not
    // the text itself.
    auto nameless = section("<null>");
    footer->setItems({section("音乐"), nameless});
    window->layoutIfNeeded();
    auto tile = std::dynamic_pointer_cast<ZUVRecommendMoreTypeCell>(
        footer->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->labelDesc->text(), "");

    Finger finger;
    finger.tap(tile);  // no block yet: nothing to report, nothing breaks
    std::vector<std::shared_ptr<ZUVHomeSort>> tapped;
    footer->clickHomeSortEvent = [&](const std::shared_ptr<ZUVHomeSort>& sort) { tapped.push_back(sort); };
    finger.tap(tile);
    // Lets queued work finish before counting, so a count of one also rules out a late report from
    // the tap made before the block was set.
    runUntilIdle();
    ASSERT_EQ(tapped.size(), 1u);
    // Compares pointers: the block must receive the very section that was handed in, since a name
    // could not identify this one.
    EXPECT_EQ(tapped[0], nameless);
}

TEST_F(RecommendMoreTypesTest, TheFootHolderDrawsOneHairlineAcrossItsMiddle) {
    auto holder = ZUVRecommendAdThemeFootHolderView::create();
    show(holder, CGRectMake(0, 0, 375, ZUVRecommendAdThemeFootHolderView::kHeightFoot));
    EXPECT_TRUE(RectNear(holder->lineView->frame(), CGRectMake(0, 0.25, 375, 0.5)));
    // At 4 pixels a point the half-point line covers two whole pixel rows.
    auto pixel = pixelAt(render(holder, 4), 100, 0.375);
    // The line from 0.25 to 0.75 covers pixel rows 1 and 2 at this scale, and 0.375 * 4 = 1.5
    // falls in row 1, so the colour read is the line's own and not a blend with the background.
    EXPECT_TRUE(PixelNear(pixel, CGPixel{0xE8, 0xE8, 0xE8, 255}));
}

}  // namespace
