// The category panel on a real window: its rows and footer, taps, the
// long-press drag that reorders and stores the order at once, fixed items
// that neither move nor take a drop, and the tip shown once per run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "SortBarTest.h"
#include "UI/Home/Sort/ZUVSortSubView.h"
#include "UI/Home/Sort/ZUVSortView.h"
#include "UI/Home/Sort/ZUVSortViewCell.h"

namespace {

class TapRecorder : public ZUVSortViewDelegate {
public:
    void sortViewClickItem(const std::shared_ptr<ZUVBarItem>& item, const std::shared_ptr<ZUVSortView>&) override {
        tapped.push_back(item);
    }
    std::vector<std::shared_ptr<ZUVBarItem>> tapped;
};

class SortViewTest : public SortBarTest {
protected:
    void SetUp() override {
        SortBarTest::SetUp();
        openDatabase();
        panel = ZUVSortView::create(CGRectMake(0, 64, 375, 667 - 64));
        window->addSubview(panel);
    }

    void show(const Items& list) {
        items = list;
        panel->configItems(items);
        window->layoutIfNeeded();
        runUntilIdle();
    }

    std::shared_ptr<ZUVSortViewCell> cell(int64_t index) {
        return std::dynamic_pointer_cast<ZUVSortViewCell>(
            panel->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
    CGPoint centreOf(int64_t index) { return Finger::centerOf(cell(index)); }

    // Presses on `from` until the press begins, then moves through `path`
    // and lifts; the copy settles back.
    void dragFrom(CGPoint from, const std::vector<CGPoint>& path) {
        finger.down(from);
        advance(0.6);
        // Straight to each point, over no cell in between.
        for (const CGPoint& point : path) finger.moveTo(point, 0.2, 1);
        finger.up();
        advance(0.35);
        window->layoutIfNeeded();
    }

    std::shared_ptr<ZUVSortView> panel;
    Items items;
};

TEST_F(SortViewTest, TheRowsAndTheFooterFillThePanel) {
    struct Case {
        size_t categories;
        double footer;
    };
    // 667 - 64 - 40 - rows x 90 + 1, never below 1.
    for (const Case& c : {Case{24, 1}, Case{5, 384}, Case{0, 474}, Case{2, 474}, Case{3, 384}}) {
        std::vector<std::string> names(c.categories, "类");
        show(barItems(names));
        EXPECT_DOUBLE_EQ(panel->heightFoot(), c.footer) << c.categories + 1 << " items";
    }

    show(barItems({"风景", "萌宠", "美食", "体育"}));
    EXPECT_EQ(cell(0)->frame(), CGRectMake(0, 0, 125, 90));
    EXPECT_EQ(cell(2)->frame(), CGRectMake(250, 0, 125, 90));
    EXPECT_EQ(cell(3)->frame(), CGRectMake(0, 90, 125, 90));
    // The fixed first item: its own picture and a red name.
    const auto& first = cell(0)->sortSubView();
    ASSERT_TRUE(first->imageView()->image());
    EXPECT_EQ(first->imageView()->image()->name(), "type_tuijian");
    EXPECT_EQ(hexOf(first->labelItem()->textColor()), "E6453C");
    EXPECT_EQ(first->labelItem()->text(), "精选");
    EXPECT_EQ(first->imageView()->frame(), CGRectMake(47.5, 22, 30, 30));
    EXPECT_EQ(hexOf(cell(1)->sortSubView()->labelItem()->textColor()), "666666");
    EXPECT_EQ(cell(1)->sortSubView()->labelItem()->text(), "风景");
}

TEST_F(SortViewTest, ATapOnAnyCategoryTellsTheDelegate) {
    show(barItems({"风景", "萌宠"}));
    auto recorder = std::make_shared<TapRecorder>();
    panel->setDelegate(recorder);
    finger.tap(centreOf(2));
    finger.tap(centreOf(0));
    ASSERT_EQ(recorder->tapped.size(), 2u);
    EXPECT_EQ(recorder->tapped[0], items[2]);
    EXPECT_EQ(recorder->tapped[1], items[0]) << "fixed items are tapped like the others";
}

TEST_F(SortViewTest, ADragMovesACategoryAndStoresTheOrderAsTheUsers) {
    show(barItems({"风景", "萌宠", "美食", "体育", "音乐"}));
    ASSERT_FALSE(ZUVDbBarItem::hasSortByUser());

    // Picked up: a copy follows the finger, the item's own cell is empty.
    finger.down(centreOf(2));
    advance(0.6);
    ASSERT_TRUE(panel->viewGestureMove());
    EXPECT_EQ(panel->viewGestureMove()->item(), items[2]);
    EXPECT_TRUE(items[2]->isMovingSelected);
    EXPECT_TRUE(cell(2)->sortSubView()->isHidden());
    EXPECT_EQ(hexOf(panel->viewGestureMove()->backgroundColor()), "D9D9D9");

    // Over 音乐: the items between shift back by one.
    const CGPoint target = CGPointMake(centreOf(5).x + 20, centreOf(5).y + 15);
    finger.moveTo(target, 0.3, 6);
    EXPECT_EQ(namesOf(panel->items()), "精选 风景 美食 体育 音乐 萌宠");
    const CGPoint onPanel = panel->convertPointFromView(target, window);
    EXPECT_EQ(panel->viewGestureMove()->center(), onPanel);
    EXPECT_EQ(ZUVDbBarItem::allSortItemsFromDB().size(), 0u) << "stored when the press ends";

    finger.up();
    // Stored at once, while the copy settles.
    EXPECT_EQ(storedOrder(), "风景:1 美食:2 体育:3 音乐:4 萌宠:5");
    EXPECT_TRUE(ZUVDbBarItem::hasSortByUser());
    EXPECT_TRUE(panel->hasChangedSort());
    ASSERT_TRUE(panel->viewGestureMove());
    advance(0.35);
    EXPECT_FALSE(panel->viewGestureMove());
    for (const auto& item : panel->items()) EXPECT_FALSE(item->isMovingSelected) << item->name;
    EXPECT_FALSE(cell(5)->sortSubView()->isHidden());
    EXPECT_EQ(cell(5)->sortSubView()->labelItem()->text(), "萌宠");
    EXPECT_EQ(namesOf(items), "精选 风景 萌宠 美食 体育 音乐") << "the bar's own list is not touched";
}

TEST_F(SortViewTest, FixedItemsNeitherMoveNorTakeADrop) {
    show(barItems({"风景", "萌宠", "美食"}));

    // A press on 精选 is cancelled at once, yet its end rewrites the order
    // and claims it.
    dragFrom(centreOf(0), {centreOf(2)});
    EXPECT_FALSE(panel->viewGestureMove());
    EXPECT_EQ(namesOf(panel->items()), "精选 风景 萌宠 美食");
    EXPECT_EQ(storedOrder(), "风景:1 萌宠:2 美食:3");
    EXPECT_TRUE(ZUVDbBarItem::hasSortByUser());
    EXPECT_TRUE(panel->hasChangedSort());

    // Neither is a press on the empty area under the last row.
    dragFrom(CGPointMake(300, 64 + 400), {centreOf(1)});
    EXPECT_EQ(namesOf(panel->items()), "精选 风景 萌宠 美食");

    // 萌宠 dragged onto 精选, then under the rows: it stays where it was.
    dragFrom(centreOf(2), {centreOf(0), CGPointMake(300, 64 + 400)});
    EXPECT_EQ(namesOf(panel->items()), "精选 风景 萌宠 美食");
    // Carried past 精选 to 风景's place, it lands there.
    dragFrom(centreOf(2), {centreOf(0), centreOf(1)});
    EXPECT_EQ(namesOf(panel->items()), "精选 萌宠 风景 美食");
    EXPECT_EQ(storedOrder(), "萌宠:1 风景:2 美食:3");
}

TEST_F(SortViewTest, AnOrderThatCannotBeStoredLeavesTheUsersFlag) {
    show(barItems({"风景", "萌宠", "美食"}));
    ASSERT_TRUE(ZUVDbBarItem::insertBarItems(items));
    ZUVDatabaseManager::currentManager()->databaseQueue()->inDatabase([](SQLiteDatabase& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TRIGGER refuse_12 BEFORE INSERT ON ZUVDbBarItem WHEN NEW.vtid = 12 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    dragFrom(centreOf(3), {centreOf(1)});
    EXPECT_EQ(namesOf(panel->items()), "精选 美食 风景 萌宠");
    EXPECT_EQ(storedOrder(), "风景:1 萌宠:2 美食:3") << "the old order stays whole";
    EXPECT_FALSE(ZUVDbBarItem::hasSortByUser());
    EXPECT_TRUE(panel->hasChangedSort());
}

TEST_F(SortViewTest, TheTipShowsOncePerRunAndDismissesItself) {
    show(barItems({"风景", "萌宠"}));
    panel->beginSortTipAnimate();
    ASSERT_TRUE(panel->viewTip());
    EXPECT_EQ(panel->viewTip()->superview(), panel);
    EXPECT_EQ(panel->labelTip()->text(), "长按拖动排序");
    EXPECT_EQ(panel->viewTip()->image()->name(), "sort_tipalert");
    advance(0.3);
    EXPECT_EQ(panel->viewTip()->frame(), CGRectMake(120.5, 603 - 15 - 66, 134, 66));
    EXPECT_FALSE(panel->viewTip()->isHidden());
    advance(2.9);
    EXPECT_FALSE(panel->viewTip()->isHidden());
    advance(0.1);
    EXPECT_EQ(panel->viewTip()->frame(), CGRectMake(120.5, 603 + 50 - 66, 134, 66)) << "on its way down";
    advance(0.3);
    EXPECT_TRUE(panel->viewTip()->isHidden());

    // The next panel of this run shows none.
    auto next = ZUVSortView::create(CGRectMake(0, 64, 375, 603));
    window->addSubview(next);
    next->beginSortTipAnimate();
    EXPECT_FALSE(next->viewTip());
    EXPECT_TRUE(ZUVDataManager::sharedDataManager()->isShowSortTip);
}

TEST_F(SortViewTest, EndingTheTipEarlyDropsItsDismissal) {
    show(barItems({"风景"}));
    panel->beginSortTipAnimate();
    advance(0.1);
    // Ended while still rising: nothing is left waiting.
    panel->endSortTipAnimate();
    EXPECT_TRUE(panel->viewTip()->isHidden());
    EXPECT_FALSE(panel->viewTip()->layer()->hasAnimations());

    ZUVDataManager::sharedDataManager()->isShowSortTip = false;
    panel->beginSortTipAnimate();
    advance(1.5);
    panel->endSortTipAnimate();
    EXPECT_TRUE(panel->viewTip()->isHidden());
    // No pending dismissal keeps the closed panel alive.
    std::weak_ptr<ZUVSortView> closed = panel;
    panel->removeFromSuperview();
    panel = nullptr;
    runUntilIdle();
    EXPECT_TRUE(closed.expired());
}

}  // namespace
