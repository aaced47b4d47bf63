// The lottery's pop-up content against a server on 127.0.0.1: the two
// pages under the tab bar, the page-show records of opening and of a tab
// tap, a tap on the shown tab doing nothing, and the pop-up closing 0.3 s
// after a tap on its shade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LotteryPageTest.h"
#include "UIButton.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureMainController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureView.h"

namespace snatch_main_page_tests {

using Page = ZUVSnatchTreasureMainController;

// Each test calls open() itself, because SetUp only prepares the window and the server. The pages
// are kept as members so that releasePages() can let go of them.
class SnatchMainPageTest : public LotteryPageTest {
protected:
    void SetUp() override {
        LotteryPageTest::SetUp();
        useAppWindow();
        // Both replies hold empty lists and stand ready before open() creates the page, so the two
        // pages load without rows.
        server.replyJson("GET", "/qvapi/GetAllDuobaoList", R"({"errcode":0,"data":{"list":[]}})");
        server.replyJson("GET", "/qvapi/GetUserDuobaoList", R"({"errcode":0,"data":{"curList":[],"hisList":[]}})");
    }
    void releasePages() override {
        page = nullptr;
        popUp = nullptr;
        LotteryPageTest::releasePages();
    }
    // The height of 476 is the 44 of the tab bar plus the 432 of the pages below it, which is what
    // the frame checks rely on.
    void open() {
        page = Page::create();
        embed(page, CGRectMake(0, 0, 345, 476));
    }

    std::shared_ptr<Page> page;
    std::shared_ptr<ZUVSnatchTreasureView> popUp;
};

TEST_F(SnatchMainPageTest, TabsScrollThePagesAndEachPageReportsItsShow) {
    open();
    EXPECT_EQ(eventRecords("e3002"), (std::vector<std::string>{"<missing> A45 A45"})) << "opening shows 全部";
    EXPECT_DOUBLE_EQ(page->selfWidth(), 345);
    EXPECT_EQ(page->titleView()->items(), (std::vector<std::string>{"全部", "我的"}));
    EXPECT_EQ(page->customNavibar()->frame(), CGRectMake(0, 0, 345, 44));
    EXPECT_EQ(page->allSnatchTreasureVc()->view()->frame(), CGRectMake(0, 0, 345, 432));
    // The second page starts one page width to the right, so a scroll offset of 345 brings exactly
    // this page into view.
    EXPECT_EQ(page->mySnatchTreasureVc()->view()->frame(), CGRectMake(345, 0, 345, 432));
    EXPECT_EQ(page->scrollView()->frame(), CGRectMake(0, 44, 345, 432));
    EXPECT_FALSE(page->mySnatchTreasureVc()->isPush);

    auto mine = page->titleView()->buttonItems()[1];
    mine->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The scroll to the other page needs time, so the clock moves on before the offset is read.
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollView()->contentOffset().x, 345);
    EXPECT_EQ(page->titleView()->selectIndex(), 1);
    EXPECT_EQ(eventRecords("e3002"), (std::vector<std::string>{"<missing> A45 A45", "<missing> A46 A46"}));

    mine->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollView()->contentOffset().x, 345);
    // The count is still the two from before: a tap that changes no page must not add a show
    // record either.
    EXPECT_EQ(eventRecords("e3002").size(), 2u) << "the shown tab does nothing";

    page->titleView()->buttonItems()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1);
    EXPECT_DOUBLE_EQ(page->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(eventRecords("e3002").back(), "<missing> A45 A45");
}

TEST_F(SnatchMainPageTest, AShadeTapClosesThePopUpAfterItsAnimation) {
    auto button = UIButton::create(CGRectMake(316, 554, 52, 52));
    host->view()->addSubview(button);
    open();
    // open() has put the page's view straight into the host. It is taken out again so that the
    // pop-up can place it in its own container, which is checked below.
    page->view()->removeFromSuperview();
    popUp = ZUVSnatchTreasureView::snatchTreasureView();
    popUp->setContentController(page);
    popUp->showFrom(button);
    advance(ZUVSnatchTreasureView::kAnimationDuration);
    ASSERT_EQ(popUp->superview(), host->view());
    EXPECT_EQ(page->view()->superview(), popUp->containerView());

    popUp->tapDismiss(nullptr);
    // With a duration of 0.3 this stops at 0.25, shortly before the end, and the next step goes to
    // 0.35, shortly after it. The two checks thus enclose the moment of removal.
    advance(ZUVSnatchTreasureView::kAnimationDuration - 0.05);
    EXPECT_TRUE(popUp->superview()) << "still shrinking";
    advance(0.1);
    EXPECT_FALSE(popUp->superview());
}

}  // namespace snatch_main_page_tests
