// The full-screen vertical pager on a real window: its geometry, pages,
// paging by swipes anywhere on the screen, taps on neighbouring pages and
// the see-more button; and the one-call button makers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActionRecorder.h"
#include "Common/Helpers/UIButton+ButtonWith.h"
#include "Common/Pager/UIPageVerticalCollectionView.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

constexpr double kPagerTestPageHeight = 415;  // 375 + 40 on the 375 x 667 screen
// Half of what the page leaves free on the screen: (667 - 415) / 2 = 126. The current page
// therefore covers 126 to 541, and touches outside that band fall on its neighbours.
constexpr double kPagerTestTop = 126;

// Records what the pager asks for and reports, in order of arrival, so tests can compare whole
// sequences and catch repeated or missing calls as well as wrong ones.
class PagerTestSource : public UIPageVerticalCollectionViewDataSource {
public:
    // Both lists grow together, so in a first filling the view at position i belongs to the id at
    // position i.
    void configCollectionView(const UIViewPtr& page, const std::shared_ptr<ZUVViedoInfo>& info) override {
        filled.push_back(info->vid);
        pages.push_back(page);
    }
    void collectionViewDidClickIndex(int64_t index) override { clicked.push_back(index); }

    std::vector<int64_t> filled;
    std::vector<UIViewPtr> pages;
    std::vector<int64_t> clicked;
};

class VerticalPagerTest : public UIKitTest {
protected:
    // The pager fills the window, and layout is forced here because the tests read frames and send
    // touches straight away. The fixture keeps the source alive for the whole test.
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        pager = UIPageVerticalCollectionView::create(window->bounds());
        source = std::make_shared<PagerTestSource>();
        pager->setDataSource(source);
        window->addSubview(pager);
        window->layoutIfNeeded();
    }

    static std::vector<std::shared_ptr<ZUVViedoInfo>> videos(int count) {
        std::vector<std::shared_ptr<ZUVViedoInfo>> list;
        for (int i = 0; i < count; ++i) {
            auto video = ZUVViedoInfo::create();
            // Ids start at 100 so that they cannot be mistaken for page indexes in the recorded
            // lists.
            video->vid = 100 + i;
            list.push_back(video);
        }
        return list;
    }

    double offset() const { return pager->baseScrollView()->contentOffset().y; }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIPageVerticalCollectionView> pager;
    std::shared_ptr<PagerTestSource> source;
    Finger finger;
};

TEST_F(VerticalPagerTest, OnePageIsCentredInTheScreenAndTheButtonWaitsBelowIt) {
    auto scroll = pager->baseScrollView();
    EXPECT_EQ(scroll->frame(), CGRectMake(0, kPagerTestTop, 375, kPagerTestPageHeight));
    EXPECT_TRUE(scroll->isPagingEnabled());
    // The scroll view is only one page high, so the previous and next pages are visible above and
    // below it only while clipping is off.
    EXPECT_FALSE(scroll->clipsToBounds());
    EXPECT_EQ(pager->pageSize(), CGSizeMake(375, kPagerTestPageHeight));
    // Centred across the width, (375 - 140) / 2 = 117.5, with its top exactly at the bottom edge
    // of the screen, so it is out of sight until it is placed.
    EXPECT_EQ(pager->buttonMore()->frame(), CGRectMake(117.5, 667, 140, 40));
    EXPECT_EQ(pager->buttonMore()->titleForState(UIControlStateNormal), "查看更多");
}

TEST_F(VerticalPagerTest, SettingVideosRebuildsThePagesAndKeepsTheOffset) {
    pager->setInfos(videos(10));
    EXPECT_EQ(source->filled, (std::vector<int64_t>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    ASSERT_EQ(source->pages.size(), 10u);
    EXPECT_EQ(source->pages[3]->frame(), CGRectMake(0, 3 * kPagerTestPageHeight, 375, kPagerTestPageHeight));
    // The tag is ten above the page index.
    EXPECT_EQ(source->pages[3]->tag(), 13);
    EXPECT_EQ(pager->baseScrollView()->contentSize(), CGSizeMake(375, 10 * kPagerTestPageHeight));

    // Without animation the offset is in place when the call returns: 2 * 415 = 830.
    pager->scrollToIndex(2, false);
    EXPECT_DOUBLE_EQ(offset(), 830);

    source->filled.clear();
    pager->setInfos(videos(3));
    EXPECT_EQ(source->filled.size(), 3u);
    EXPECT_EQ(pager->baseScrollView()->subviews().size(), 3u);
    EXPECT_DOUBLE_EQ(pager->baseScrollView()->contentSize().height, 3 * kPagerTestPageHeight);
    // Three pages are 1245 high, so the largest resting offset is 1245 - 415 = 830. The old offset
    // is still valid and must survive the rebuild, while the ten old pages are replaced by three
    // and not added to.
    EXPECT_DOUBLE_EQ(offset(), 830);

    pager->setInfos({});
    EXPECT_TRUE(pager->baseScrollView()->subviews().empty());
    EXPECT_DOUBLE_EQ(pager->baseScrollView()->contentSize().height, 0);
}

TEST_F(VerticalPagerTest, TheCurrentIndexFollowsTheOffset) {
    pager->setInfos(videos(20));
    struct Case {
        double offset;
        int64_t index;
    };
    // Offset 620 is about 1.49 pages and still counts as page 1. Offset -80, as when the list is
    // pulled past its start, gives page 0 and not a negative index.
    for (const Case& c : {Case{12 * kPagerTestPageHeight, 12}, Case{620, 1}, Case{0, 0}, Case{-80, 0}}) {
        pager->baseScrollView()->setContentOffset(CGPointMake(0, c.offset));
        EXPECT_EQ(pager->currentIndex(), c.index) << "offset " << c.offset;
    }
}

TEST_F(VerticalPagerTest, ASwipeAnywhereOnTheScreenPages) {
    pager->setInfos(videos(5));
    // Starting above the current page, where the previous page would show.
    finger.drag(CGPointMake(187, 60), CGPointMake(187, 20), 0.1, 5);
    // The finger stayed above 126, outside the scroll view's own frame, so the pager has to pass
    // such touches on. A quick drag of 40 points, under a tenth of a page, is enough to turn it;
    // the 2 seconds let the movement come to rest.
    advance(2);
    EXPECT_DOUBLE_EQ(offset(), kPagerTestPageHeight);
    EXPECT_EQ(pager->currentIndex(), 1);
    // And from below it, back down.
    finger.drag(CGPointMake(187, 600), CGPointMake(187, 660), 0.1, 5);
    advance(2);
    EXPECT_DOUBLE_EQ(offset(), 0);
}

TEST_F(VerticalPagerTest, ATapAboveOrBelowPicksTheNeighbouringPage) {
    pager->setInfos(videos(10));
    finger.tap(CGPointMake(187, 60));   // above page 0: nothing
    finger.tap(CGPointMake(187, 300));  // on page 0
    finger.tap(CGPointMake(187, 600));  // below: page 1
    pager->scrollToIndex(3, false);
    // Page 3 is current, so the point at 600, below the page's end at 541, reports page 4. The
    // same point reported page 1 before the scroll: the result depends on the current page as well
    // as on the place.
    finger.tap(CGPointMake(187, 600));
    pager->scrollToIndex(9, false);
    finger.tap(CGPointMake(187, 600));  // below the last page: nothing
    finger.tap(CGPointMake(187, 60));
    advance(1);
    // Six taps give four reports. The two beyond the ends of the list add nothing, rather than
    // reporting -1 or 10.
    EXPECT_EQ(source->clicked, (std::vector<int64_t>{0, 1, 4, 8}));
}

TEST_F(VerticalPagerTest, TheSeeMoreButtonFollowsTheEndOfTheListAndTakesItsTaps) {
    pager->setInfos(videos(2));
    auto taps = ActionRecorder::create();
    pager->buttonMore()->addTarget(taps, "moreTapped", UIControlEventTouchUpInside);

    // 61 points under the last page as it stands.
    pager->configBottomButtonMore();
    window->layoutIfNeeded();
    // Two pages end at 126 + 830 = 956, so the button goes to 1017, still below the 667 point
    // screen.
    double listEnd = kPagerTestTop + 2 * kPagerTestPageHeight;
    EXPECT_DOUBLE_EQ(pager->buttonMore()->frame().origin.y, listEnd + 61);
    pager->scrollToIndex(1, false);
    pager->configBottomButtonMore();
    window->layoutIfNeeded();
    // Scrolling by one page takes 415 off: 956 - 415 + 61 = 602. The 40 point button now fits on
    // the screen and can be tapped.
    double shown = listEnd - kPagerTestPageHeight + 61;
    EXPECT_DOUBLE_EQ(pager->buttonMore()->frame().origin.y, shown);

    // The point at 622 lies below the current page's band, in the area where touches otherwise go
    // to the pages, so the button has to win the hit test there.
    EXPECT_EQ(pager->hitTest(CGPointMake(187, shown + 20), nullptr), pager->buttonMore());
    finger.tap(CGPointMake(187, shown + 20));
    advance(1);
    EXPECT_EQ(taps->count("moreTapped"), 1u);
    EXPECT_TRUE(source->clicked.empty()) << "the button's tap is not a page's";
}

TEST_F(VerticalPagerTest, ButtonsAreMadeInOneCall) {
    auto taps = ActionRecorder::create();
    auto titled = UIButton_ButtonWith::buttonWithTitle("完成", 15, UIColor::redColor(), taps, "done");
    EXPECT_EQ(titled->titleForState(UIControlStateNormal), "完成");
    EXPECT_DOUBLE_EQ(titled->titleLabel()->font()->pointSize(), 15);
    EXPECT_TRUE(titled->titleColorForState(UIControlStateNormal)->isEqual(*UIColor::redColor()));

    auto enabling = UIButton_ButtonWith::buttonWithEnableImage("select_image", "unSelect_image", taps, "toggle");
    EXPECT_EQ(enabling->currentImage()->name(), "select_image");
    // The first image belongs to the enabled state and the second to the disabled one, so
    // switching the state is enough to change what is shown.
    enabling->setEnabled(false);
    EXPECT_EQ(enabling->currentImage()->name(), "unSelect_image");

    // Here the first image is for the normal state and the second for the selected one, so the two
    // names come in the opposite order from the call above.
    auto selecting = UIButton_ButtonWith::buttonWithNormalImage("unSelect_image", "select_image", taps, "pick");
    selecting->setSelected(true);
    EXPECT_EQ(selecting->currentImage()->name(), "select_image");

    // Each carries its action for touch-up-inside.
    titled->setFrame(CGRectMake(10, 10, 80, 40));
    selecting->setFrame(CGRectMake(10, 60, 80, 40));
    window->addSubview(titled);
    window->addSubview(selecting);
    finger.tap(titled);
    finger.tap(selecting);
    advance(1);
    EXPECT_EQ(taps->count("done"), 1u);
    EXPECT_EQ(taps->count("pick"), 1u);
}

}  // namespace
