// The recommend page's carousel cell (its size, the counters on every page
// and across the wrap, the delegate's calls) and its topic strip (sizes,
// odd counts trimmed, paging with the dots, taps).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/Carousel/UIPageItemView.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Finger.h"
#include "RecommendCellTest.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/Recommend/ZUVHorizontalViewCell.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/Recommend/ZUVRecommendThemeCell.h"
#include "UIApplication.h"

namespace {

using Texts = std::vector<std::string>;

// The page's side of the carousel cell: what it was told.
class CarouselListener : public ZUVRecommendHeaderCellDelegate {
public:
    void scrollPageDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info,
                                     const std::shared_ptr<ZUVRecommendHeaderCell>& cell) override {
        // The caption stands for the item in what the tests compare, so a list of items with
        // distinct captions keeps the expectations readable.
        tapped.push_back(info->desc);
        cells.push_back(cell);
    }
    void scrollPageToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView,
                          const std::shared_ptr<ZUVRecommendHeaderCell>& cell) override {
        auto itemView = std::dynamic_pointer_cast<UIPageItemView>(pageItemView);
        // Caption and counter are read together at the moment of the call, so "B 2/3" proves that
        // the item and the page view handed over belong together. A view of another type gives "?"
        // and fails the comparison instead of crashing.
        current.push_back(info->desc + " " + (itemView ? itemView->labelCountIndex()->text() : "?"));
        cells.push_back(cell);
    }
    Texts tapped;
    Texts current;
    // Kept for taps and page changes alike, so one loop can check the sender of both kinds of
    // call.
    std::vector<std::shared_ptr<ZUVRecommendHeaderCell>> cells;
};

class RecommendCarouselTest : public RecommendCellTest {
protected:
    void SetUp() override {
        RecommendCellTest::SetUp();
        ZUVDataManager::sharedDataManager()->isShowControllerRecommend = true;
        UIApplication::sharedApplication()->becomeActive();
        cell = ZUVRecommendHeaderCell::create();
        show(cell, CGRectMake(0, 0, 375, ZUVRecommendHeaderCell::heightAll()));
        listener = std::make_shared<CarouselListener>();
        // Set before a test hands over its items, so a report made while the pages are being
        // filled would be recorded too.
        cell->setDelegate(listener);
    }
    void TearDown() override {
        cell = nullptr;
        RecommendCellTest::TearDown();
    }

    // Makes new records on each call: two calls with the same caption give equal texts but
    // different objects, which the countText check relies on.
    static std::vector<std::shared_ptr<ZUVRollModel>> items(const Texts& captions) {
        std::vector<std::shared_ptr<ZUVRollModel>> list;
        for (const auto& caption : captions) {
            auto item = ZUVRollModel::create();
            item->desc = caption;
            item->type = ZUVRollTypeTopic;
            list.push_back(item);
        }
        return list;
    }
    // The counter of every page, the looping copies included.
    Texts counters() const {
        Texts texts;
        for (std::size_t i = 0; i < cell->viewPage()->numberOfPages(); ++i) {
            // Page i is tagged 10 + i; its content is tagged 10 too, so look
            // at the page's own subviews.
            auto page = cell->viewPage()->viewWithTag(UIPageCollectionView::kPageTagBase + static_cast<int64_t>(i));
            std::shared_ptr<UIPageItemView> content;
            if (page)
                for (const auto& subview : page->subviews())
                    if (auto found = std::dynamic_pointer_cast<UIPageItemView>(subview)) content = found;
            // A missing page or one without a UIPageItemView still takes its place as "?", so the
            // positions in the result stay equal to the page indexes.
            texts.push_back(content ? content->labelCountIndex()->text() : "?");
        }
        return texts;
    }

    std::shared_ptr<ZUVRecommendHeaderCell> cell;
    std::shared_ptr<CarouselListener> listener;
};

TEST_F(RecommendCarouselTest, TheCellsSizeAndPlaceOnA375PointScreen) {
    EXPECT_NEAR(ZUVRecommendHeaderCell::heightCarousel(), 187.5, 1e-4);
    // Holds only if the height survives a round trip through float, that is, if it was rounded to
    // single precision. The looser check above would let a double result through.
    EXPECT_EQ(ZUVRecommendHeaderCell::heightCarousel(),
              static_cast<double>(static_cast<float>(ZUVRecommendHeaderCell::heightCarousel())));
    // 16 more than the carousel: with the 6 above it, 10 are left below (203.5 - 6 - 187.5).
    EXPECT_NEAR(ZUVRecommendHeaderCell::heightAll(), 203.5, 1e-4);

    cell->viewPage()->setImageInfos(items({"A", "B"}));
    window->layoutIfNeeded();
    const UIViewPtr& content = cell->contentView();
    // The current page stands 20 in from each side; its picture 3 more.
    EXPECT_TRUE(RectNear(frameIn(cell->viewPage(), content),
                         CGRectMake(20, 6, 335, ZUVRecommendHeaderCell::heightCarousel())));
    EXPECT_FALSE(cell->viewPage()->clipsToBounds()) << "the neighbours show in the margins";
    auto itemView = cell->viewPage()->currentPageItemViewCenter();
    ASSERT_NE(itemView, nullptr);
    // 20 + 3 = 23 from the left, and 335 - 2 x 3 = 329 wide; top and height are those of the page.
    EXPECT_TRUE(RectNear(frameIn(itemView, content), CGRectMake(23, 6, 329, ZUVRecommendHeaderCell::heightCarousel())));
    // The content carries the bare base tag whatever its page's index, which is why counters()
    // can't find it by tag alone.
    EXPECT_EQ(itemView->tag(), UIPageCollectionView::kPageTagBase);
}

TEST_F(RecommendCarouselTest, CountersReadIndexOfCountAlsoOnTheLoopingCopies) {
    cell->viewPage()->setImageInfos(items({"A", "B", "C"}));
    // Three items make five pages: a copy of the last in front and a copy of the first at the end,
    // so C A B C A. The copies show their original's index and the count stays 3, not 5.
    EXPECT_EQ(counters(), (Texts{"3/3", "1/3", "2/3", "3/3", "1/3"}));

    cell->viewPage()->setImageInfos(items({"D"}));
    // A single item gets no copies, so there is one page and nothing to loop through.
    EXPECT_EQ(counters(), (Texts{"1/1"}));

    EXPECT_EQ(ZUVRecommendHeaderCell::countText(items({"A"}), nullptr), "");
    // The record is looked up by identity, not by caption: both lists hold an "A", but the second
    // is another object, so there is no index to show.
    EXPECT_EQ(ZUVRecommendHeaderCell::countText(items({"A"}), items({"A"}).front()), "") << "another record";
}

TEST_F(RecommendCarouselTest, PageChangesAcrossTheWrapAndTapsReachTheDelegate) {
    cell->viewPage()->setImageInfos(items({"A", "B", "C"}));
    // Four steps over three items pass the wrap once, from C to A, and go one further to show that
    // paging carries on after it. The second after each step lets the scroll end before the next
    // one starts.
    for (int step = 0; step < 4; ++step) {
        cell->viewPage()->scrollImageToNextPage();
        advance(1);
    }
    // Exactly one report a step: filling the carousel reports no "A 1/3", and the wrap does not
    // report A twice, once for the copy and once for the original.
    EXPECT_EQ(listener->current, (Texts{"B 2/3", "C 3/3", "A 1/3", "B 2/3"}));

    Finger finger;
    // The middle of the current page, which is B after the four steps; 100 lies within the
    // picture's height, 6 to 193.5.
    finger.tap(CGPointMake(187.5, 100));
    runUntilIdle();
    EXPECT_EQ(listener->tapped, (Texts{"B"}));
    for (const auto& reported : listener->cells) EXPECT_EQ(reported, cell);
}

TEST_F(RecommendCarouselTest, ACellWhoseDelegateIsGoneIgnoresTapsAndPageChanges) {
    cell->viewPage()->setImageInfos(items({"A", "B", "C"}));
    std::weak_ptr<CarouselListener> gone = listener;
    listener = nullptr;
    // The listener has to be really gone here. This also shows that the cell does not own its
    // delegate; if it did, the rest would run against a living one.
    ASSERT_TRUE(gone.expired());

    cell->viewPage()->scrollImageToNextPage();
    advance(1);
    Finger finger;
    finger.tap(CGPointMake(187.5, 100));
    runUntilIdle();
    auto current = cell->viewPage()->currentPageInfoCenter();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->desc, "B") << "the carousel pages on by itself";
}

// ---------------------------------------------------------------------------

class RecommendTopicStripTest : public RecommendCellTest {
protected:
    void SetUp() override {
        RecommendCellTest::SetUp();
        cell = ZUVRecommendThemeCell::create();
        show(cell, CGRectMake(0, 0, 375, ZUVRecommendThemeCell::heightCell()));
    }

    static std::vector<std::shared_ptr<ZUVHomeTopicModel>> topics(const Texts& names) {
        std::vector<std::shared_ptr<ZUVHomeTopicModel>> list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto topic = ZUVHomeTopicModel::create();
            // Ids run from 501 in the order of the names.
            topic->tid = 501 + static_cast<int64_t>(i);
            topic->name = names[i];
            list.push_back(topic);
        }
        return list;
    }
    // The names of the pictures on screen, left to right.
    Texts shownNames() const {
        Texts names;
        // Asked of the strip itself: the cells of the second page are not on screen.
        auto collection = cell->viewTheme->collectionView();
        // The count is the collection's own, so a topic trimmed by setItems is absent here, while
        // those of later pages are included.
        for (int64_t i = 0; i < collection->numberOfItemsInSection(0); ++i) {
            auto item = std::dynamic_pointer_cast<ZUVHorizontalViewCell>(
                cell->viewTheme->cellForItemAtIndexPath(collection, NSIndexPath::indexPathForItem(i, 0)));
            names.push_back(item ? item->labelDesc->text() : "-");
        }
        return names;
    }

    std::shared_ptr<ZUVRecommendThemeCell> cell;
};

TEST_F(RecommendTopicStripTest, SizesFollowTheScreenInSinglePrecision) {
    for (double screen : {375.0, 414.0}) {
        useScreen(screen, 700);
        // Compared exactly below, so the steps and their float constants must stay in this order.
        // For 375: (375 - 6) x 0.5 = 184.5, times 0.5555556 is about 102.5.
        float expected = ((static_cast<float>(screen) - 6.0f) * 0.5f) * 0.5555556f;
        EXPECT_EQ(ZUVRecommendThemeCell::heightTheme(), static_cast<double>(expected)) << screen;
        EXPECT_EQ(ZUVRecommendThemeCell::heightCell(), static_cast<double>(expected) + 30) << screen;
    }
    // Relies on the loop having ended with the 414 screen: (414 - 6) / 2 = 204.
    EXPECT_NEAR(ZUVRecommendThemeCell::heightTheme(), 113.333, 0.001);  // 414: 204 x 5/9
}

TEST_F(RecommendTopicStripTest, OddCountsLoseTheirLastTopicAndTheDotsCountPages) {
    struct Case {
        Texts names;
        Texts shown;
        uint64_t pages;
        bool dotsHidden;
    };
    // Five topics become four, on two pages; three become two, on one. A lone topic is kept
    // although its count is odd, but makes 0 pages. The dots show only from two pages on. One cell
    // serves all the cases in turn, so shorter lists also have to clear what longer ones left.
    for (const Case& c : {Case{{"一", "二", "三", "四", "五"}, {"一", "二", "三", "四"}, 2, false},
                          Case{{"一", "二", "三"}, {"一", "二"}, 1, true},
                          Case{{"一"}, {"一"}, 0, true},
                          Case{{"一", "二"}, {"一", "二"}, 1, true},
                          Case{{}, {}, 0, true}}) {
        SCOPED_TRACE(c.names.size());
        cell->viewTheme->setItems(topics(c.names));
        window->layoutIfNeeded();
        EXPECT_EQ(shownNames(), c.shown);
        EXPECT_EQ(cell->pageControl->numberOfPage(), c.pages);
        EXPECT_EQ(cell->pageControl->collectionView()->isHidden(), c.dotsHidden);
    }

    // Two pictures a page, each inset 3 within its half.
    cell->viewTheme->setItems(topics({"一", "二", "三", "四"}));
    window->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<ZUVHorizontalViewCell>(
        cell->viewTheme->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_NE(first, nullptr);
    // Half of the strip's 369 is 184.5, so the second picture starts at 3 + 184.5 + 3 = 190.5 and
    // is 178.5 wide. Its top, 30, is the part of the cell's height above the pictures.
    double half = (375.0 - 6) / 2;
    EXPECT_TRUE(RectNear(frameIn(first->imageView, cell->contentView()),
                         CGRectMake(3 + half + 3, 30, half - 6, ZUVRecommendThemeCell::heightTheme())));
}

TEST_F(RecommendTopicStripTest, DraggingMoreThanHalfAPageMovesTheDotBeforeTheStripSettles) {
    cell->viewTheme->setItems(topics({"一", "二", "三", "四", "五"}));
    window->layoutIfNeeded();
    ASSERT_EQ(cell->pageControl->currentPage(), 0u);
    double middle = 30 + ZUVRecommendThemeCell::heightTheme() / 2;

    Finger finger;
    finger.down(CGPointMake(300, middle));
    // A page is 369 wide, so the dot changes at 184.5. This move drags 100 in all, the next one
    // brings it to 200.
    finger.moveTo(CGPointMake(200, middle), 0.1, 5);
    EXPECT_EQ(cell->pageControl->currentPage(), 0u) << "less than half a page";
    finger.moveTo(CGPointMake(100, middle), 0.1, 5);
    EXPECT_EQ(cell->pageControl->currentPage(), 1u) << "past half a page, the finger still down";
    finger.up();
    advance(2);
    EXPECT_EQ(cell->pageControl->currentPage(), 1u);
    // One full page, not the 200 dragged: after the release the strip settles on the page the dot
    // already showed.
    EXPECT_NEAR(cell->viewTheme->collectionView()->contentOffset().x, 375 - 6, 1e-6);
}

TEST_F(RecommendTopicStripTest, ATapHandsOverItsTopicAndANamelessTopicShowsNoName) {
    auto list = topics({"一", "<null>", "三", "四"});
    cell->viewTheme->setItems(list);
    window->layoutIfNeeded();
    EXPECT_EQ(shownNames(), (Texts{"一", "", "三", "四"}));

    std::vector<std::shared_ptr<ZUVHomeTopicModel>> selected;
    // Holds `selected` by reference, while the cell lives on in the fixture after this body ends,
    // so taps belong inside the body.
    cell->viewTheme->blockDidSelect = [&](const std::shared_ptr<ZUVHomeTopicModel>& topic) {
        selected.push_back(topic);
    };
    Finger finger;
    double middle = 30 + ZUVRecommendThemeCell::heightTheme() / 2;
    // 280 falls in the second picture, which spans 190.5 to 369: the nameless topic, which can
    // still be tapped.
    finger.tap(CGPointMake(280, middle));
    runUntilIdle();
    ASSERT_EQ(selected.size(), 1u);
    // Compares pointers: the very record given to setItems comes back, with its "<null>" name only
    // hidden on screen.
    EXPECT_EQ(selected[0], list[1]);
}

}  // namespace
