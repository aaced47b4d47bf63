// The home tab's category bar with its open button: the panel dropped over
// the application's window and lifted again, what the owner hears when it
// closes, and a panel reopened while the last one still rises.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DataCenter/Network/ZUVDataManager.h"
#include "SortBarTest.h"
#include "UI/Home/Sort/ZUVSortTopView.h"
#include "UI/Home/Sort/ZUVSortViewCell.h"
#include "UI/Home/Sort/ZUVToolBarView.h"

namespace {

// One record per call of the bar's completion. The list is copied, but its items stay shared with
// the bar, so identity can be compared; clicked stays null when no category was chosen.
struct SortEvent {
    bool changed = false;
    std::vector<std::shared_ptr<ZUVBarItem>> items;
    std::shared_ptr<ZUVBarItem> clicked;
};

// Puts a tool bar on the window at y 20 with height 44, so its lower edge is at 64, where the
// panel has to begin. Completions are gathered in events.
class ToolBarViewTest : public SortBarTest {
protected:
    void SetUp() override {
        SortBarTest::SetUp();
        toolBar = ZUVToolBarView::create(CGRectMake(0, 20, 375, 44));
        window->addSubview(toolBar);
        items = barItems({"风景", "萌宠", "美食"});
        toolBar->bar()->setItems(items);
        // The callback writes into the fixture through this, and it is set before any tap so that
        // no closing goes unrecorded.
        toolBar->bar()->sortEventCompletion = [this](bool changed, const Items& list,
                                                     const std::shared_ptr<ZUVBarItem>& clicked) {
            events.push_back({changed, list, clicked});
        };
        window->layoutIfNeeded();
    }

    // The same button opens and closes, so what a tap does depends on the state the test has
    // reached.
    void tapOpenButton() { finger.tap(toolBar->bar()->buttonOpen()); }
    // Only a direct child of the window counts: a panel placed inside the bar, or a null one,
    // gives false.
    bool onWindow(const std::shared_ptr<ZUVSortView>& panel) { return panel && panel->superview() == window; }

    std::shared_ptr<ZUVToolBarView> toolBar;
    Items items;
    std::vector<SortEvent> events;
};

TEST_F(ToolBarViewTest, TheBarIsDressedForADarkNavigationBar) {
    const auto& bar = toolBar->bar();
    EXPECT_TRUE(bar->showOpenCloseButton());
    EXPECT_EQ(hexOf(bar->colorNormal()), "979797");
    EXPECT_EQ(hexOf(bar->colorSelected()), "FFFFFF");
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 375, 44));
    EXPECT_EQ(bar->sortTopView()->alpha(), 0);
    EXPECT_EQ(bar->sortTopView()->labelLeft()->text(), "全部频道");
}

TEST_F(ToolBarViewTest, TheOpenButtonDropsThePanelAndLiftsItAgain) {
    auto manager = ZUVDataManager::sharedDataManager();
    // Set to true first, so the check after the tap proves that opening the panel clears it.
    manager->isShowControllerRecommend = true;
    tapOpenButton();

    // Holding the panel here lets the test look at it after the tool bar has let go of its own
    // reference.
    auto panel = toolBar->sortView();
    ASSERT_TRUE(onWindow(panel)) << "over every screen, not inside the bar";
    EXPECT_FALSE(manager->isShowControllerRecommend);
    // 64 + 603 = 667, so the panel reaches from the bar's lower edge down to 667. The frame
    // already has its final value before any time has passed.
    EXPECT_EQ(panel->frame(), CGRectMake(0, 64, 375, 603));
    EXPECT_EQ(namesOf(panel->items()), "精选 风景 萌宠 美食");
    EXPECT_TRUE(toolBar->bar()->openSort);
    advance(0.3);
    EXPECT_EQ(toolBar->bar()->collectionView()->alpha(), 0);
    EXPECT_EQ(toolBar->bar()->sortTopView()->alpha(), 1);
    // A half turn may be read back as plus or minus pi, hence the absolute value.
    EXPECT_NEAR(std::fabs(angleOf(toolBar->bar()->buttonOpen()->transform())), M_PI, 1e-9);
    ASSERT_TRUE(panel->viewTip()) << "the tip starts once the panel has dropped";
    EXPECT_FALSE(panel->viewTip()->isHidden());

    tapOpenButton();
    // The completion runs during the tap, before the closing animation. The count is asserted
    // because the next lines index events[0].
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].changed);
    EXPECT_EQ(events[0].items, items);
    EXPECT_FALSE(events[0].clicked) << "closed with the button";
    EXPECT_FALSE(toolBar->bar()->openSort);
    EXPECT_TRUE(panel->viewTip()->isHidden());
    EXPECT_TRUE(onWindow(panel)) << "until the panel has risen";
    advance(0.3);
    EXPECT_FALSE(onWindow(panel));
    EXPECT_FALSE(toolBar->sortView());
    EXPECT_EQ(toolBar->bar()->collectionView()->alpha(), 1);
    EXPECT_EQ(toolBar->bar()->sortTopView()->alpha(), 0);
    // The button returns to the exact identity, not to a full turn made of two halves.
    EXPECT_EQ(toolBar->bar()->buttonOpen()->transform(), CGAffineTransformIdentity);
}

TEST_F(ToolBarViewTest, ATapOnACategoryClosesThePanelWithIt) {
    tapOpenButton();
    advance(0.3);
    auto panel = toolBar->sortView();
    ASSERT_TRUE(panel);
    // Cells exist only after a layout pass; without it the lookup below could return null.
    window->layoutIfNeeded();
    auto cell = panel->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0));
    ASSERT_TRUE(cell);
    // The flag is set on an item other than the tapped one, so clearing only the clicked item
    // would not pass.
    items[1]->isMovingSelected = true;
    finger.tap(cell);

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].clicked, items[2]);
    EXPECT_FALSE(toolBar->bar()->openSort);
    EXPECT_FALSE(items[1]->isMovingSelected) << "cleared on every bar item";
    advance(0.3);
    EXPECT_FALSE(onWindow(panel));

    // The next tap on the button opens again.
    advance(0.2);
    tapOpenButton();
    EXPECT_TRUE(onWindow(toolBar->sortView()));
}

TEST_F(ToolBarViewTest, APanelOpenedWhileTheLastOneRisesStays) {
    tapOpenButton();
    advance(0.3);
    auto first = toolBar->sortView();
    tapOpenButton();
    // At 0.2 seconds the first panel is still on its way up, as the closing is given 0.3 seconds
    // elsewhere, so the next tap lands in the middle of the animation.
    advance(0.2);
    tapOpenButton();
    auto second = toolBar->sortView();
    ASSERT_TRUE(second);
    // first is still held here, so its address cannot be reused and the two pointers can be
    // compared reliably.
    EXPECT_NE(first, second);
    EXPECT_FALSE(onWindow(first)) << "the rising one went at once";
    // Waits well beyond the end of the first closing. Its late completion must not remove the
    // second panel, turn the button back or hide the top view.
    advance(0.5);
    EXPECT_EQ(toolBar->sortView(), second);
    EXPECT_TRUE(onWindow(second));
    EXPECT_EQ(second->frame(), CGRectMake(0, 64, 375, 603));
    EXPECT_NEAR(std::fabs(angleOf(toolBar->bar()->buttonOpen()->transform())), M_PI, 1e-9) << "still turned open";
    EXPECT_EQ(toolBar->bar()->sortTopView()->alpha(), 1);
}

}  // namespace
