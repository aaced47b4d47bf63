// The looping picture carousel on a real window: its pages, wrapping both
// ways, automatic paging on the virtual clock and when it pauses, taps, and
// the timer's lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Carousel/UIPageCollectionView.h"
#include "Common/Carousel/UIPageItemView.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Finger.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UIApplication.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

// Also the width of one page, so page() divides by it to turn an offset into a page number.
constexpr double kCarouselTestWidth = 375;
constexpr double kCarouselTestHeight = 187.5;

// Fills each page with an item view and writes down what it is told.
class CarouselTestSource : public UIPageCollectionViewDataSource {
public:
    // Called once for each page, copies included, so the order of the captions in filled is the
    // order of the pages from left to right.
    void scrollImagesFromView(const UIViewPtr& page, const std::shared_ptr<ZUVRollModel>& info) override {
        filled.push_back(info->desc);
        auto content = UIPageItemView::create(page->bounds());
        // The carousel finds the content of a page by this tag. Page views are tagged from the
        // same base, base + 0 for page 0, base + 1 for page 1 and so on, so page 0 and the content
        // inside a page share a tag.
        content->setTag(UIPageCollectionView::kPageTagBase);
        content->setInfo(info);
        page->addSubview(content);
    }
    void scrollImagesToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView) override {
        // A report without an item is written down as "(none)" instead of being dropped, so an
        // unexpected one still shows up in a comparison.
        current.push_back(info ? info->desc : "(none)");
        currentViews.push_back(pageItemView);
    }
    void scrollImagesDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info) override {
        tapped.push_back(info->desc);
    }

    std::vector<std::string> filled;
    std::vector<std::string> current;
    std::vector<UIViewPtr> currentViews;
    std::vector<std::string> tapped;
};

// Puts an empty carousel on a window with the conditions for automatic paging met. Tests supply
// the items and, where they want a timer, the interval; time moves only through advance().
class CarouselTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // This flag and the active state below live in shared objects that outlast a test. Paging
        // is skipped unless both allow it, so they are set afresh here.
        ZUVDataManager::sharedDataManager()->isShowControllerRecommend = true;
        UIApplication::sharedApplication()->becomeActive();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        carousel = UIPageCollectionView::create(CGRectMake(0, 100, kCarouselTestWidth, kCarouselTestHeight));
        source = std::make_shared<CarouselTestSource>();
        // The data source has to be in place before a test sets the items, because setImageInfos
        // fills the pages through it.
        carousel->setDataSource(source);
        window->addSubview(carousel);
        window->layoutIfNeeded();
    }

    // Builds records whose caption serves as their identity in the expected lists.
    static std::vector<std::shared_ptr<ZUVRollModel>> items(const std::vector<std::string>& captions) {
        std::vector<std::shared_ptr<ZUVRollModel>> list;
        for (const auto& caption : captions) {
            auto item = ZUVRollModel::create();
            item->desc = caption;
            item->type = ZUVRollTypeTopic;
            list.push_back(item);
        }
        return list;
    }

    // Fractional while a step is animating, and negative when the offset lies left of the first
    // page. With several items page 0 is a copy, so the first real item is on page 1.
    double page() const { return carousel->contentOffset().x / kCarouselTestWidth; }
    std::string currentCaption() const {
        auto info = carousel->currentPageInfoCenter();
        return info ? info->desc : "(none)";
    }
    // In window coordinates, as the finger needs: the carousel starts 100 points down, so this is
    // (187.5, 193.75).
    CGPoint middleOfCarousel() const { return CGPointMake(kCarouselTestWidth / 2, 100 + kCarouselTestHeight / 2); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIPageCollectionView> carousel;
    std::shared_ptr<CarouselTestSource> source;
    Finger finger;
};

TEST_F(CarouselTest, ThreeItemsGiveFivePagesStartingOnTheFirstItem) {
    carousel->setImageInfos(items({"A", "B", "C"}));

    // The list is padded with a copy of the last item in front and a copy of the first one behind,
    // so n items make n + 2 pages. A swipe past either end then shows the right neighbour before
    // the offset jumps to the real page.
    EXPECT_EQ(source->filled, (std::vector<std::string>{"C", "A", "B", "C", "A"}));
    EXPECT_EQ(carousel->numberOfPages(), 5u);
    EXPECT_DOUBLE_EQ(carousel->contentSize().width, 5 * kCarouselTestWidth);
    // Starts on page 1, since page 0 holds the copy of C.
    EXPECT_DOUBLE_EQ(page(), 1);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_EQ(currentCaption(), "A");
    for (int64_t i = 0; i < 5; ++i) {
        auto pageView = carousel->viewWithTag(UIPageCollectionView::kPageTagBase + i);
        ASSERT_NE(pageView, nullptr);
        EXPECT_EQ(pageView->frame(), CGRectMake(static_cast<double>(i) * kCarouselTestWidth, 0, kCarouselTestWidth,
                                                kCarouselTestHeight));
    }
    // No interval yet: no timer.
    EXPECT_EQ(carousel->timerImage(), nullptr);

    // A new list replaces every page.
    source->filled.clear();
    carousel->setImageInfos(items({"D", "E"}));
    EXPECT_EQ(source->filled, (std::vector<std::string>{"E", "D", "E", "D"}));
    // Two items make 2 + 2 pages. The exact count shows that the five old pages were removed and
    // that nothing but pages sits in the carousel.
    EXPECT_EQ(carousel->subviews().size(), 4u);
}

TEST_F(CarouselTest, AnAutomaticStepWrapsAroundBothWays) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    struct Case {
        const char* name;
        // Positions and indexes count pages, not items: 1 is A, 3 is C, 0 and 4 are the copies.
        double startPage;       // where the offset stands before the step
        double animatedTo;      // the page the step animates to
        double restsOn;         // the page 0.2 s later
        int64_t newIndex;
        const char* reported;   // the current item the data source hears
    };
    const Case cases[] = {
        {"forward off the last real item", 3, 4, 1, 1, "A"},
        {"an ordinary step", 1, 2, 2, 2, "B"},
        {"backward from a whole page left of the start", -1, 0, 3, 3, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step starts from the offset, not from the index of the case before. The second case
        // ends on index 2, yet from page -1 the step goes to -1 + 1 = 0, the copy of C, and so
        // reports index 3.
        carousel->setContentOffset(CGPointMake(c.startPage * kCarouselTestWidth, 0));
        // Cleared after the offset is placed, so that a report caused by the placing itself is not
        // counted as one from the step.
        source->current.clear();
        carousel->scrollImageToNextPage();
        EXPECT_EQ(carousel->currentPageIndex(), c.newIndex) << "the index changes at once";
        EXPECT_EQ(source->current, (std::vector<std::string>{c.reported}));
        // Halfway through the 0.2 s animation the offset must lie strictly between the two pages;
        // a jump without animation would fail here.
        advance(0.1);
        EXPECT_GT(page(), c.startPage) << "the step animates towards page " << c.animatedTo;
        EXPECT_LT(page(), c.animatedTo);
        // 0.35 s after the step the animation is over and the offset has already moved from a copy
        // to the real page, for example from 4 to 1.
        advance(0.25);
        EXPECT_DOUBLE_EQ(page(), c.restsOn);
        // No interval is set in this test, so nothing may move the offset again after it has come
        // to rest.
        advance(0.5);
        EXPECT_DOUBLE_EQ(page(), c.restsOn);
    }
}

TEST_F(CarouselTest, ASwipeOntoTheCopyAtEitherEndJumpsToTheRealPage) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    // Right from A: the copy of C at page 0, then C's own page 3.
    finger.drag(middleOfCarousel(), CGPointMake(middleOfCarousel().x + 300, middleOfCarousel().y));
    advance(2);
    EXPECT_DOUBLE_EQ(page(), 3);
    EXPECT_EQ(carousel->currentPageIndex(), 3);
    EXPECT_EQ(currentCaption(), "C");
    // Has to stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(source->current.empty());
    EXPECT_EQ(source->current.back(), "C");

    // Left from C: the copy of A at page 4, then page 1.
    finger.drag(middleOfCarousel(), CGPointMake(middleOfCarousel().x - 300, middleOfCarousel().y));
    advance(2);
    EXPECT_DOUBLE_EQ(page(), 1);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_EQ(source->current.back(), "A");
    // The reported view is the content the data source put into the page, not the page view around
    // it, so the cast succeeds.
    EXPECT_EQ(std::dynamic_pointer_cast<UIPageItemView>(source->currentViews.back())->info()->desc, "A");
}

TEST_F(CarouselTest, TheTimerPagesAtTheIntervalNeverFasterThanTheMinimum) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    carousel->setDuration(0.1);
    // The getter returns the raised value, not the 0.1 that was asked for, and the timer is built
    // with that same value.
    EXPECT_DOUBLE_EQ(carousel->duration(), 0.4);
    ASSERT_NE(carousel->timerImage(), nullptr);
    EXPECT_DOUBLE_EQ(carousel->timerImage()->timeInterval(), 0.4);

    // Just short of the first tick at 0.4 s; the next 0.01 s reaches it. The index changes on the
    // tick itself, before the animation has finished.
    advance(0.39);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    advance(0.01);
    EXPECT_EQ(carousel->currentPageIndex(), 2);
    advance(0.4);
    EXPECT_EQ(carousel->currentPageIndex(), 3);
    // Onto the copy of A and back to page 1.
    advance(0.4);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    // The third tick came at 1.2 s and its animation ends by 1.4 s, so at 1.5 s the offset is back
    // on page 1. The next tick, at 1.6 s, has not come yet.
    advance(0.3);
    EXPECT_DOUBLE_EQ(page(), 1);

    // Zero is not raised to the minimum: it means no automatic paging and takes the timer away.
    carousel->setDuration(0);
    EXPECT_EQ(carousel->timerImage(), nullptr);
    advance(2);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_DOUBLE_EQ(page(), 1);
}

TEST_F(CarouselTest, TicksAreSkippedInTheBackgroundAndOffTheRecommendPage) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    carousel->setDuration(1);

    UIApplication::sharedApplication()->enterBackground();
    // The ticks at 1, 2 and 3 s fall in the background. The odd half second keeps the later checks
    // away from the moment of a tick.
    advance(3.5);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_DOUBLE_EQ(page(), 1);
    UIApplication::sharedApplication()->becomeActive();

    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
    advance(3);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    // The page condition also holds for a direct call, so it belongs to the step itself and not
    // just to the timer.
    carousel->scrollImageToNextPage();
    EXPECT_EQ(carousel->currentPageIndex(), 1);

    // Skipped ticks are not made up: one step on the next tick.
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = true;
    // The clock goes from 6.5 to 7.5 s, which holds one tick, at 7 s. Six skipped ticks before it
    // must not add to the single step.
    advance(1);
    EXPECT_EQ(carousel->currentPageIndex(), 2);
}

TEST_F(CarouselTest, NoStepWhileAFingerDragsOrThePagesCoast) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    carousel->setDuration(0.5);

    // A finger held on the carousel: the run loop tracks, the timer waits.
    finger.down(middleOfCarousel());
    finger.moveTo(CGPointMake(middleOfCarousel().x - 40, middleOfCarousel().y), 0.1, 4);
    // Four intervals of 0.5 s pass under the finger without a step.
    advance(2);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    EXPECT_TRUE(carousel->isDragging());

    // Lifted with speed: while the pages coast there is no timer at all.
    finger.moveTo(CGPointMake(middleOfCarousel().x - 120, middleOfCarousel().y), 0.05, 2);
    finger.up();
    ASSERT_TRUE(carousel->isDecelerating());
    EXPECT_EQ(carousel->timerImage(), nullptr);
    // Moves in steps of 0.05 s, so when the loop ends the pages have been at rest for at most 0.05
    // s. The waits that follow allow for that uncertainty.
    while (carousel->isDecelerating()) {
        EXPECT_EQ(carousel->timerImage(), nullptr);
        advance(0.05);
    }
    EXPECT_DOUBLE_EQ(page(), 2);
    EXPECT_EQ(carousel->currentPageIndex(), 2);

    // At rest, paging resumes one interval later with an immediate step.
    advance(0.45);
    EXPECT_EQ(carousel->currentPageIndex(), 2);
    advance(0.1);
    EXPECT_EQ(carousel->currentPageIndex(), 3);
    ASSERT_NE(carousel->timerImage(), nullptr);
    advance(0.5);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
}

TEST_F(CarouselTest, ARestartAfterADelayKeepsTheRunningTimerUntilThen) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    carousel->setDuration(10);
    // Keeps its own reference to the timer, so that its validity can still be checked after the
    // carousel has replaced it.
    auto running = carousel->timerImage();
    carousel->scrollImageToNextPageDelay(4);
    EXPECT_TRUE(running->isValid());
    advance(3.9);
    EXPECT_EQ(carousel->currentPageIndex(), 1);
    advance(0.1);
    EXPECT_FALSE(running->isValid());
    EXPECT_EQ(carousel->currentPageIndex(), 2) << "the first step comes at once";
    // The next step comes after 4 s although the interval was set to 10, so the delay passed in
    // also paces the restarted timer.
    advance(4);
    EXPECT_EQ(carousel->currentPageIndex(), 3);

    // Stopped: neither the timer nor a pending restart steps again.
    carousel->scrollImageToNextPageDelay(1);
    // One call has to cancel both the running timer and the restart still waiting; the 10 s after
    // it go well past the restart due at 1 s.
    carousel->removeTimerImage();
    advance(10);
    EXPECT_EQ(carousel->currentPageIndex(), 3);
}

TEST_F(CarouselTest, TheTimerStopsWhenTheCarouselGoesAway) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    carousel->setDuration(1);
    auto timer = carousel->timerImage();
    // Leaves a restart pending as well, so both things that could hold on to the carousel are
    // present when it is released.
    carousel->scrollImageToNextPageDelay(2);
    std::weak_ptr<UIPageCollectionView> gone = carousel;

    // The window and the fixture each own the carousel, so both have to let go before it can be
    // destroyed.
    carousel->removeFromSuperview();
    carousel = nullptr;
    EXPECT_TRUE(gone.expired()) << "neither the timer nor the restart keeps the carousel";
    EXPECT_FALSE(timer->isValid());
    // Runs past the timer's tick and the pending restart; neither may reach the destroyed
    // carousel.
    advance(5);
}

TEST_F(CarouselTest, OneItemOrNoneHasOnePageAndNoTimer) {
    // The interval is set before there are any items: it is remembered, and the timer runs once a
    // list with more than one item arrives.
    carousel->setDuration(1);
    carousel->setImageInfos(items({"A", "B", "C"}));
    ASSERT_NE(carousel->timerImage(), nullptr);

    source->filled.clear();
    // A single item gets no copies, so it sits on page 0 and there is nothing to page to. The
    // running timer has to be dropped as well, not just left idle.
    carousel->setImageInfos(items({"Solo"}));
    EXPECT_EQ(source->filled, (std::vector<std::string>{"Solo"}));
    EXPECT_EQ(carousel->timerImage(), nullptr);
    EXPECT_DOUBLE_EQ(carousel->contentSize().width, kCarouselTestWidth);
    EXPECT_DOUBLE_EQ(page(), 0) << "the lone page is the one on show";
    // Forgets reports made while the list was being installed, so that the check below concerns
    // the step alone.
    source->current.clear();
    carousel->scrollImageToNextPage();
    advance(2);
    EXPECT_TRUE(source->current.empty()) << "no page-change report";
    finger.tap(middleOfCarousel());
    advance(1);
    EXPECT_EQ(source->tapped, (std::vector<std::string>{"Solo"}));

    // No items: the default picture fills the carousel and takes no taps.
    auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(4, 2));
    carousel->setDefaultImage(picture);
    source->filled.clear();
    carousel->setImageInfos({});
    EXPECT_TRUE(source->filled.empty());
    // Checked before front(), and it also shows that the lone page was removed.
    ASSERT_EQ(carousel->subviews().size(), 1u);
    auto shown = std::dynamic_pointer_cast<UIImageView>(carousel->subviews().front());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->image(), picture);
    EXPECT_EQ(shown->frame(), CGRectMake(0, 0, kCarouselTestWidth, kCarouselTestHeight));
    finger.tap(middleOfCarousel());
    advance(1);
    // The one entry is the earlier tap on "Solo"; the tap on the default picture added nothing.
    EXPECT_EQ(source->tapped.size(), 1u);
}

TEST_F(CarouselTest, ATapReportsTheItemOfThePageUnderTheFinger) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    finger.tap(middleOfCarousel());
    advance(1);
    // The index counts pages, with the copy of C as page 0, so 3 is C. Without animation the page
    // is under the finger at once.
    carousel->scrollToItemIndex(3, false);
    finger.tap(middleOfCarousel());
    advance(1);
    EXPECT_EQ(source->tapped, (std::vector<std::string>{"A", "C"}));
}

TEST_F(CarouselTest, TheCurrentPageContentComesBackToRestOnAStep) {
    carousel->setImageInfos(items({"A", "B", "C"}));
    auto first = std::dynamic_pointer_cast<UIPageItemView>(carousel->currentPageItemViewCenter());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->info()->desc, "A");
    first->labelDesc()->setAlpha(0);
    first->imageViewMask()->setAlpha(0);
    carousel->scrollImageToNextPage();
    // Read without advancing the clock: the page being left is restored at the start of the step,
    // not when the animation ends.
    EXPECT_DOUBLE_EQ(first->labelDesc()->alpha(), 1);
    EXPECT_DOUBLE_EQ(first->imageViewMask()->alpha(), 1);

    // Page 0's own view carries tag 10, so it is its own content.
    carousel->setCurrentPageIndex(0);
    EXPECT_EQ(carousel->currentPageItemViewCenter(), carousel->viewWithTag(UIPageCollectionView::kPageTagBase));
}

TEST_F(CarouselTest, TheCarouselHeightFollowsTheScreenWidth) {
    EXPECT_NEAR(UIPageCollectionView::heightCarousel(), 187.5, 1e-4);
}

TEST_F(CarouselTest, AnItemViewShowsTheIconOfItsKindAndAnEmptyCaptionForNull) {
    auto view = UIPageItemView::create(CGRectMake(0, 0, 375, 187.5));
    EXPECT_EQ(view->imageViewToPlay()->image()->name(), "scrollpage_playicon");
    struct Case {
        uint64_t type;
        const char* icon;
    };
    // One view takes all the records in turn, so each setInfo has to replace the icon of the one
    // before. Type 7 is not among the handled kinds and falls back to the icon of type 1.
    for (const Case& c : {Case{4, "scrollpage_live"}, Case{1, "scrollpage_themeicon"}, Case{2, "scrollpage_playicon"},
                          Case{3, "scrollpage_ad"}, Case{7, "scrollpage_themeicon"}}) {
        auto item = ZUVRollModel::create();
        item->type = c.type;
        item->desc = "<null>";
        view->setInfo(item);
        ASSERT_NE(view->imageViewToPlay()->image(), nullptr);
        EXPECT_EQ(view->imageViewToPlay()->image()->name(), c.icon) << "type " << c.type;
        EXPECT_EQ(view->labelDesc()->text(), "");
    }
    auto item = ZUVRollModel::create();
    item->desc = "周末去哪";
    // Faded on purpose, to show that setting a record brings the caption back to full opacity as
    // well as changing its text.
    view->labelDesc()->setAlpha(0);
    view->setInfo(item);
    EXPECT_EQ(view->labelDesc()->text(), "周末去哪");
    EXPECT_DOUBLE_EQ(view->labelDesc()->alpha(), 1);
    // Anything else is ignored.
    view->setInfo(NSObject::create());
    EXPECT_EQ(view->info(), item);
}

}  // namespace
