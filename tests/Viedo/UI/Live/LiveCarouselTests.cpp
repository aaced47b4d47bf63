// The live header and its looping carousel on the virtual clock: the pages
// with their copies at both ends, automatic paging and its interval, no
// steps while a finger is down or once the carousel left the window, the
// dots (only those that fit) and the few items kept of many, the tap's
// item and record, and the header's heights.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LivePageTest.h"
#include "NSRunLoop.h"
#include "UI/Live/Views/ZUVLiveHeaderView.h"
#include "UIScreen.h"

namespace {

class LiveCarouselTest : public LivePageTest {
protected:
    void SetUp() override {
        LivePageTest::SetUp();
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        carousel = UICarouselLoopView::create(CGRectMake(0, 0, 375, ZUVLiveHeaderView::heightCarousel()));
        window->addSubview(carousel);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        carousel = nullptr;
        LivePageTest::TearDown();
    }

    static std::shared_ptr<ZUVLiveRollPageInfo> item(uint64_t type, int64_t id) {
        auto info = ZUVLiveRollPageInfo::create();
        info->type = type;
        info->tid = info->vid = info->adid = id;
        info->memberid = std::to_string(id);
        return info;
    }
    // The page under the offset, counting the copies.
    double page() const { return carousel->collectionView()->contentOffset().x / 375; }
    // Lets the step at a tick finish (its animation takes 0.3 s).
    void tick(double seconds) { advance(seconds + 0.35); }

    std::shared_ptr<UICarouselLoopView> carousel;
};

TEST_F(LiveCarouselTest, TwoItemsLoopAsBABAStartingOnTheRealFirst) {
    auto a = item(ZUVRollTypeTopic, 1), b = item(ZUVRollTypeVideo, 2);
    carousel->setArrayInfos({a, b});
    carousel->setDuration(5);
    EXPECT_EQ(carousel->arrayShowInfos(), (std::vector<UICarouselLoopView::Item>{b, a, b, a}));
    EXPECT_EQ(carousel->collectionView()->numberOfItemsInSection(0), 4);
    EXPECT_DOUBLE_EQ(page(), 1);
    EXPECT_EQ(carousel->pageControl()->numberOfPage(), 2u);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 0u);

    tick(5);
    EXPECT_DOUBLE_EQ(page(), 2) << "one step after the interval";
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1u);
    advance(4.65 + 0.1);
    EXPECT_GT(page(), 2) << "moving onto the copy of the first item";
    advance(0.15);
    EXPECT_DOUBLE_EQ(page(), 1) << "0.2 s after the step, back on the real first item without animation";
    EXPECT_EQ(carousel->pageControl()->currentPage(), 0u);

    // A swipe back from the first item lands on the real last one.
    carousel->scrollToItemIndex(0, false);
    carousel->scrollViewDidEndDecelerating(carousel->collectionView());
    EXPECT_DOUBLE_EQ(page(), 2);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1u);

    // One item: one page, no copies, no dots, no timer.
    carousel->setArrayInfos({a});
    EXPECT_EQ(carousel->arrayShowInfos().size(), 1u);
    EXPECT_DOUBLE_EQ(page(), 0);
    EXPECT_FALSE(carousel->timerImage());
    EXPECT_EQ(carousel->pageControl()->numberOfPage(), 1u);
}

TEST_F(LiveCarouselTest, ManyItemsBuildAFewPagesAndOnlyTheDotsThatFit) {
    std::vector<UICarouselLoopView::Item> many;
    for (int64_t id = 1; id <= 1000; ++id) many.push_back(item(ZUVRollTypeVideo, id));
    carousel->setArrayInfos(many);
    carousel->setDuration(5);
    window->layoutIfNeeded();
    const std::size_t kept = UICarouselLoopView::kMostItems;
    ASSERT_EQ(carousel->arrayInfos(), std::vector<UICarouselLoopView::Item>(many.begin(), many.begin() + kept))
        << "the first few";
    EXPECT_EQ(carousel->collectionView()->numberOfItemsInSection(0), static_cast<int64_t>(kept + 2));
    EXPECT_LE(carousel->collectionView()->visibleCells().size(), 2u);
    EXPECT_EQ(carousel->pageControl()->numberOfPage(), kept);
    carousel->pageControl()->collectionView()->layoutIfNeeded();
    EXPECT_EQ(carousel->pageControl()->collectionView()->visibleCells().size(), kept);
    tick(5);
    EXPECT_DOUBLE_EQ(page(), 2) << "a page turn";
    EXPECT_EQ(carousel->pageControl()->currentPage(), 1u);

    // Too narrow for every dot: those that fit (five dots of 5 points with
    // 5 between them take 45), the last marking the items beyond.
    carousel->setFrame(CGRectMake(0, 0, 48, 95));
    window->layoutIfNeeded();
    EXPECT_EQ(carousel->pageControl()->numberOfPage(), 5u);
    carousel->scrollToItemIndex(8, false);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 4u);
    carousel->scrollToItemIndex(3, false);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 2u);
}

TEST_F(LiveCarouselTest, TheIntervalHasAFloorZeroStopsAndAFingerOrLeavingTheWindowPausesIt) {
    auto a = item(ZUVRollTypeTopic, 1), b = item(ZUVRollTypeVideo, 2), c = item(ZUVRollTypeAdWebPage, 3);
    carousel->setArrayInfos({a, b, c});
    carousel->setDuration(0.1);
    EXPECT_DOUBLE_EQ(carousel->duration(), 0.4);
    ASSERT_TRUE(carousel->timerImage());
    EXPECT_DOUBLE_EQ(carousel->timerImage()->timeInterval(), 0.4);

    carousel->setDuration(0);
    EXPECT_FALSE(carousel->timerImage());
    tick(20);
    EXPECT_DOUBLE_EQ(page(), 1) << "0 stops paging";

    carousel->setDuration(5);
    tick(5);
    EXPECT_DOUBLE_EQ(page(), 2) << "5 starts it again";

    // No steps while a finger is down: the timer waits in the default mode.
    NSRunLoop::mainRunLoop().beginTracking();
    advance(12);
    EXPECT_DOUBLE_EQ(page(), 2);
    NSRunLoop::mainRunLoop().endTracking();
    tick(5);
    EXPECT_NE(page(), 2) << "paging goes on once the finger is up";

    // Off the window: no timer and no steps; back on it, paging resumes.
    carousel->scrollToItemIndex(1, false);
    carousel->removeFromSuperview();
    EXPECT_FALSE(carousel->timerImage());
    tick(15);
    EXPECT_DOUBLE_EQ(page(), 1);
    window->addSubview(carousel);
    tick(5);
    EXPECT_DOUBLE_EQ(page(), 2);

    // Gone: its timer goes with it.
    std::weak_ptr<NSTimer> timer = carousel->timerImage();
    std::weak_ptr<UICarouselLoopView> gone = carousel;
    carousel->removeFromSuperview();
    carousel = nullptr;
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    tick(10);
}

TEST_F(LiveCarouselTest, ATapGivesTheOwnerTheRealItemAndRecordsItsPlace) {
    auto a = item(ZUVRollTypeTopic, 12), b = item(ZUVRollTypeLiveRoom, 880001), other = item(9, 5);
    carousel->setArrayInfos({a, b, other});
    std::vector<UICarouselLoopView::Item> tapped;
    carousel->blockEventSelect = [&](const UICarouselLoopView::Item& chosen) { tapped.push_back(chosen); };
    const auto grid = carousel->collectionView();
    for (int64_t page : {4, 2, 3}) grid->delegate()->didSelectItemAtIndexPath(grid, NSIndexPath::indexPathForItem(page, 0));
    EXPECT_EQ(tapped, (std::vector<UICarouselLoopView::Item>{a, b, other})) << "the copy of the first item is the first";

    // Each record goes out as a request of its own, so they may arrive in
    // any order: the position tells them apart.
    auto taps = events("e3001");
    ASSERT_EQ(taps.size(), 3u);
    std::sort(taps.begin(), taps.end(), [](const Event& x, const Event& y) { return x.position < y.position; });
    EXPECT_EQ(taps[0].position, "A26:102:105");
    EXPECT_EQ(taps[0].route, "A26:102:105");
    EXPECT_EQ(taps[0].dimensions, (Json{{"s0018", 12}, {"s0019", 1}}));
    EXPECT_EQ(taps[1].position, "A26:102:106");
    EXPECT_EQ(taps[1].dimensions, (Json{{"s0018", "880001"}, {"s0019", 4}}));
    EXPECT_EQ(taps[2].position, "A26:102:107");
    EXPECT_TRUE(taps[2].dimensions.is_null()) << "another kind goes without dimensions";
}

TEST_F(LiveCarouselTest, TheHeaderIsAsHighAsWhatItShows) {
    const double h = 95.0 * 375 / 375;
    EXPECT_DOUBLE_EQ(ZUVLiveHeaderView::heightCarousel(), h);
    EXPECT_DOUBLE_EQ(ZUVLiveHeaderView::heightForHeaderPages(true, true), h + 65);
    EXPECT_DOUBLE_EQ(ZUVLiveHeaderView::heightForHeaderPages(false, true), 65);
    EXPECT_DOUBLE_EQ(ZUVLiveHeaderView::heightForHeaderPages(true, false), h);
    EXPECT_DOUBLE_EQ(ZUVLiveHeaderView::heightForHeaderPages(false, false), 0);

    auto header = ZUVLiveHeaderView::create(CGRectMake(0, 0, 375, 65));
    header->configForHeaderPages(false, true);
    header->layoutIfNeeded();
    EXPECT_TRUE(header->viewLoop()->isHidden());
    EXPECT_FALSE(header->viewFollow()->isHidden());
    EXPECT_DOUBLE_EQ(header->viewFollow()->frame().origin.y, 0) << "the strip alone fills the header";
    header->setFrame(CGRectMake(0, 0, 375, h + 65));
    header->configForHeaderPages(true, true);
    header->layoutIfNeeded();
    EXPECT_FALSE(header->viewLoop()->isHidden());
    EXPECT_DOUBLE_EQ(header->viewLoop()->frame().size.height, h);
    EXPECT_DOUBLE_EQ(header->viewFollow()->frame().origin.y, h);
}

}  // namespace
