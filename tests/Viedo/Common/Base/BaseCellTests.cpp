/*
 * Exercises the reusable base cells for tables and collections by showing them in a window and
 * tapping them. Small data sources stand in for an app's lists: one makes table cells and records
 * their addresses, the other supplies a failed-page cell and a footer. Control runs from the
 * window's layout to the data source, then to a cell, and on a tap back through a block to the
 * test. Cells get their blocks when the data source is asked for them, so a changed block needs a
 * reload.
 */
#include <set>
#include <vector>

#include "Common/Base/ZUVBaseAccessoryIconCell.h"
#include "Common/Base/ZUVBaseCell.h"
#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Base/ZUVBaseCollectionFailedCell.h"
#include "Common/Base/ZUVNothingReusableFooterView.h"
#include "Finger.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewFlowLayout.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UITableViewDataSource.h"
#include "UIWindow.h"

namespace {

// A cell with a button that reports action 2 to its list.
class CellsTestFansCell : public ZUVBaseCell {
public:
    // The button is wired here and not in a constructor because shared_from_this() needs the cell
    // to be owned by a shared pointer already.
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override {
        if (!ZUVBaseCell::initWithStyle(style, reuseIdentifier)) return false;
        followButton = UIButton::create(CGRectMake(300, 10, 60, 30));
        // The action is registered by name, so the same string must appear in the table in
        // lookupAction.
        followButton->addTarget(shared_from_this(), "followTapped", UIControlEventTouchUpInside);
        contentView()->addSubview(followButton);
        return true;
    }
    // Being static, this hides the base's height and does not override it. Only code that names
    // this class gets 70; through ZUVBaseCell the answer is still 44.
    static double heightForCell() { return 70; }
    void followTapped() { sendCellAction(2); }

    std::shared_ptr<UIButton> followButton;

protected:
    // The cell's own actions are tried first and unknown names go on to the base, so actions
    // handled there keep working.
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<CellsTestFansCell> actions{{"followTapped", &CellsTestFansCell::followTapped}};
        return actions.find(this, name, handler) || ZUVBaseCell::lookupAction(name, handler);
    }
};

class CellsTestFansList : public UITableViewDataSource {
public:
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return 3; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath) override {
        auto cell = ZUVBaseCell::cellFromTableView<CellsTestFansCell>(tableView);
        // A set keeps one entry per address, so its size counts distinct cells however often the
        // table asks.
        made.insert(cell.get());
        // This runs for reused cells too, so every cell handed out carries the block held at that
        // moment, even an empty one.
        cell->CellAction = onAction;
        return cell;
    }
    std::set<const void*> made;
    ZUVBaseCell::CellActionBlock onAction;
};

class CellsTestPageSource : public UICollectionViewDataSource {
public:
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) override { return 1; }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override {
        // The identifier must equal the one the class was registered under. A cell of another
        // class would turn into null in the cast.
        auto cell = std::dynamic_pointer_cast<ZUVBaseCollectionFailedCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
            ZUVBaseCollectionCell::cellBaseIdentifier<ZUVBaseCollectionFailedCell>(), indexPath));
        // The block holds a bare pointer to this source, so it may fire only while the source is
        // alive.
        if (cell) cell->loadFailedView->blockButtonEvent = [this] { ++reloads; };
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) override {
        return collectionView->dequeueReusableSupplementaryViewOfKind(
            kind, ZUVBaseCollectionCell::cellBaseIdentifier<ZUVNothingReusableFooterView>(), indexPath);
    }
    int reloads = 0;
};

class BaseCellTest : public UIKitTest {
protected:
    // Layout is forced before returning, so the data source has been asked and the cells can be
    // looked up straight away.
    std::shared_ptr<UIWindow> showView(const UIViewPtr& view) {
        auto window = UIWindow::create();
        window->makeKeyAndVisible();
        window->addSubview(view);
        window->layoutIfNeeded();
        return window;
    }
};

TEST_F(BaseCellTest, ReuseIdentifiersAreNamedAfterTheClassAsked) {
    EXPECT_EQ(ZUVBaseCell::cellBaseIdentifier(), "_cellID_ZUVBaseCell");
    EXPECT_EQ(ZUVBaseCell::cellBaseIdentifier<CellsTestFansCell>(), "_cellID_CellsTestFansCell");
    EXPECT_EQ(ZUVBaseCell::cellBaseIdentifier<ZUVBaseAccessoryIconCell>(), "_cellID_ZUVBaseAccessoryIconCell");
    EXPECT_EQ(ZUVBaseCollectionCell::cellBaseIdentifier(), "_cellID_ZUVBaseCollectionCell");
    EXPECT_EQ(ZUVBaseCollectionCell::cellBaseIdentifier<ZUVBaseCollectionFailedCell>(),
              "_cellID_ZUVBaseCollectionFailedCell");
    EXPECT_DOUBLE_EQ(ZUVBaseCell::heightForCell(), 44);
    EXPECT_DOUBLE_EQ(CellsTestFansCell::heightForCell(), 70);
}

TEST_F(BaseCellTest, TheCellFromATableIsMadeOnceAndThenReused) {
    auto table = UITableView::create(CGRectMake(0, 0, 375, 600));
    // This table has no data source yet, so the cell comes from the helper alone and is not
    // counted in the list's set.
    auto fresh = ZUVBaseCell::cellFromTableView<CellsTestFansCell>(table);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->reuseIdentifier(), "_cellID_CellsTestFansCell");

    auto list = std::make_shared<CellsTestFansList>();
    table->setDataSource(list);
    auto window = showView(table);
    EXPECT_EQ(table->visibleCells().size(), 3u);
    EXPECT_EQ(list->made.size(), 3u);
    // Holding the row keeps its address from being given to another cell, which would spoil the
    // comparison after the reload.
    auto firstRow = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));

    // Reloading hands the same cells back through the reuse queue.
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(list->made.size(), 3u) << "no new cell was made";
    std::set<const void*> shown;
    for (const auto& cell : table->visibleCells()) shown.insert(cell.get());
    // Equal sets show that the visible cells are exactly those made first; the rows may have
    // swapped cells among themselves.
    EXPECT_EQ(shown, list->made);
    EXPECT_TRUE(shown.count(firstRow.get()));
}

TEST_F(BaseCellTest, ACellReportsTapsThroughItsBlockOnlyWhenOneIsSet) {
    auto table = UITableView::create(CGRectMake(0, 0, 375, 600));
    auto list = std::make_shared<CellsTestFansList>();
    table->setDataSource(list);
    auto window = showView(table);
    auto row = std::dynamic_pointer_cast<CellsTestFansCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_NE(row, nullptr);

    Finger finger;
    finger.tap(row->followButton);  // no block: nothing to report to

    std::vector<std::pair<int64_t, std::shared_ptr<ZUVBaseCell>>> reported;
    // Cells already on screen still hold the old empty block. The reload below passes them through
    // the data source again, which hands over this one.
    list->onAction = [&](int64_t action, const std::shared_ptr<ZUVBaseCell>& cell) { reported.emplace_back(action, cell); };
    table->reloadData();
    table->layoutIfNeeded();
    // The row is looked up again because the reload may have put a different cell at index 1.
    row = std::dynamic_pointer_cast<CellsTestFansCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    finger.tap(row->followButton);
    // One entry shows that the earlier tap was not kept for later and that reuse did not attach
    // the button's action twice.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, 2);
    EXPECT_EQ(reported[0].second, row);
}

TEST_F(BaseCellTest, TheFailedPageCellFillsThePageAndLoadsAgain) {
    EXPECT_DOUBLE_EQ(ZUVBaseCollectionFailedCell::heightCell(), 563);

    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize(CGSizeMake(375, ZUVBaseCollectionFailedCell::heightCell()));
    // The cell takes 563 of the 667 points and the footer starts right below it, so 104 of its 300
    // points are in view and the collection creates it.
    layout->setFooterReferenceSize(CGSizeMake(375, 300));
    auto collection = UICollectionView::create(CGRectMake(0, 0, 375, 667), layout);
    // The identifier is spelled out here while the data source computes it, so the dequeue works
    // only if both give the same string.
    collection->registerClassForCellWithReuseIdentifier<ZUVBaseCollectionFailedCell>(
        "_cellID_ZUVBaseCollectionFailedCell");
    collection->registerClassForSupplementaryViewOfKind<ZUVNothingReusableFooterView>(
        UICollectionElementKindSectionFooter, ZUVBaseCollectionCell::cellBaseIdentifier<ZUVNothingReusableFooterView>());
    auto source = std::make_shared<CellsTestPageSource>();
    collection->setDataSource(source);
    auto window = showView(collection);

    auto cell = std::dynamic_pointer_cast<ZUVBaseCollectionFailedCell>(
        collection->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->loadFailedView->frame(), CGRectMake(0, 0, 375, 563));
    EXPECT_EQ(cell->loadFailedView->labelDesc->text(), "找不到网络呢(T＿T)");
    Finger().tap(cell->loadFailedView->buttonClick);
    EXPECT_EQ(source->reloads, 1);

    // The empty-state footer covers the footer's area.
    auto footer = std::dynamic_pointer_cast<ZUVNothingReusableFooterView>(
        collection->supplementaryViewForElementKind(UICollectionElementKindSectionFooter,
                                                    NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_NE(footer, nullptr);
    collection->layoutIfNeeded();
    // The frame is in the footer's own coordinates, hence the zero origin although the footer sits
    // below the cell.
    EXPECT_EQ(footer->viewNothing->frame(), CGRectMake(0, 0, 375, 300));
    EXPECT_EQ(footer->viewNothing->labelDesc->text(), "暂无信息");
}

}  // namespace
