/*
 * Drives a 375 by 667 table view and checks cell reuse, row geometry, floating headers, edits,
 * selection, swipe to delete and measuring with template cells. The fixture gives the tables it
 * makes a recording data source and delegate; a test changes that object's heights or flags, then
 * scrolls, taps or edits the table and reads back cells, rectangles and recorded events. The
 * heights are the model and must change before the table is told of inserted or deleted rows,
 * because it compares the counts. Tables made by the fixture in one test share the same rows
 * object.
 */
#include <memory>
#include <string>
#include <vector>

#include "ConstraintMaker.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UITableView+TemplateLayoutCell.h"
#include "UITableView.h"
#include "UIWindow.h"

namespace {

// A cell that counts how often it was made ready for reuse.
class CountingTableCell : public UITableViewCell {
public:
    // Counts successful inits across tests, so the fixture sets it back to 0 each time.
    static int made;
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override {
        if (!UITableViewCell::initWithStyle(style, reuseIdentifier)) return false;
        ++made;
        return true;
    }
    void prepareForReuse() override {
        UITableViewCell::prepareForReuse();
        ++prepared;
    }
    // Counts layout passes of this one cell, which lets a test tell a row laid out again from one
    // that only moved.
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        ++laidOut;
    }
    int prepared = 0;
    int laidOut = 0;
};
int CountingTableCell::made = 0;

// Rows of given heights, in sections; writes down what the table asks and tells.
class TableRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    // One inner vector per section and one height in points per row, so it gives the row counts as
    // well: {{40, 60}, {100, 100, 100}} is two sections of two and three rows. Tests change it
    // directly and then have to tell the table.
    std::vector<std::vector<double>> heights;
    std::vector<std::string> events;
    // Counts questions for real heights; answers with an estimate are not counted.
    int heightQueries = 0;
    bool estimates = false;
    bool commits = false;
    double headerHeight = -1;  // < 0: not implemented
    std::vector<NSIndexPath> committed;
    // When set, takes the place of the row that was tapped; refuseSelection wins over it.
    std::optional<NSIndexPath> redirectSelection;
    bool refuseSelection = false;

    int64_t numberOfSectionsInTableView(const UITableViewPtr&) override { return static_cast<int64_t>(heights.size()); }
    int64_t numberOfRowsInSection(const UITableViewPtr&, int64_t section) override {
        return static_cast<int64_t>(heights[static_cast<std::size_t>(section)].size());
    }
    UITableViewCellPtr cellForRowAtIndexPath(const UITableViewPtr& table, NSIndexPath path) override {
        // Dequeuing with an index path gives a cell even for an identifier nobody registered, so
        // there is no null check. The text is set on each call because a reused cell may still
        // show its former row; it also tells a test which row the cell was last asked for.
        auto cell = table->dequeueReusableCellWithIdentifierForIndexPath("row", path);
        cell->textLabel()->setText(std::to_string(path.section) + ":" + std::to_string(path.row));
        return cell;
    }
    double heightForRowAtIndexPath(const UITableViewPtr&, NSIndexPath path) override {
        ++heightQueries;
        return heights[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    }
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    // One class plays delegates with and without the optional methods: the estimate, header and
    // commit answers depend on fields a test can flip, even after the table was made.
    bool implementsEstimatedHeightForRowAtIndexPath() const override { return estimates; }
    double estimatedHeightForRowAtIndexPath(const UITableViewPtr&, NSIndexPath) override { return 50; }
    double heightForHeaderInSection(const UITableViewPtr&, int64_t) override { return headerHeight; }
    // A height of 0 still counts as implemented, so the table asks and gets 0, the case in which a
    // grouped table uses its default.
    bool implementsHeightForHeaderInSection() const override { return headerHeight >= 0; }
    UIViewPtr viewForHeaderInSection(const UITableViewPtr&, int64_t section) override {
        auto view = UIView::create();
        // The tag carries the section, 101 for section 1, so a test can tell which header view it
        // got.
        view->setTag(100 + section);
        return view;
    }

    std::optional<NSIndexPath> willSelectRowAtIndexPath(const UITableViewPtr&, NSIndexPath path) override {
        // An empty result refuses the selection; a path names the row to select, which need not be
        // the tapped one.
        if (refuseSelection) return std::nullopt;
        return redirectSelection ? redirectSelection : std::optional(path);
    }
    void didSelectRowAtIndexPath(const UITableViewPtr&, NSIndexPath path) override { events.push_back("select " + name(path)); }
    void didDeselectRowAtIndexPath(const UITableViewPtr&, NSIndexPath path) override {
        events.push_back("deselect " + name(path));
    }
    void commitEditingStyle(const UITableViewPtr& table, UITableViewCellEditingStyle style, NSIndexPath path) override {
        if (style != UITableViewCellEditingStyleDelete) return;
        committed.push_back(path);
        // The row leaves the model before the table is told. With ten rows the table then finds
        // nine, which fits one deletion; the other way round the counts would not add up and the
        // table would reload everything.
        auto& rows = heights[static_cast<std::size_t>(path.section)];
        rows.erase(rows.begin() + path.row);
        table->deleteRowsAtIndexPaths({path}, UITableViewRowAnimationAutomatic);
    }
    bool implementsCommitEditingStyle() const override { return commits; }

    static std::string name(NSIndexPath path) { return std::to_string(path.section) + ":" + std::to_string(path.row); }
};

class TableViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        CountingTableCell::made = 0;
        window = UIWindow::create();
        window->makeKeyAndVisible();
        rows = std::make_shared<TableRows>();
        rows->heights = {std::vector<double>(1000, 80)};
    }

    // Registers the cell class before reloadData, since an unregistered identifier yields a plain
    // cell and the casts to CountingTableCell would then give null. Heights and flags meant for
    // the first load must be set before this call. Calling it again adds another table to the same
    // window, fed by the same rows.
    UITableViewPtr makeTable(UITableViewStyle style = UITableViewStylePlain) {
        auto table = UITableView::create(CGRectMake(0, 0, 375, 667), style);
        table->registerClassForCellReuseIdentifier<CountingTableCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        return table;
    }

    static std::vector<std::string> visibleNames(const UITableViewPtr& table) {
        std::vector<std::string> names;
        for (const auto& path : table->indexPathsForVisibleRows()) names.push_back(TableRows::name(path));
        return names;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TableRows> rows;
    Finger finger;
};

// With 80-point rows, row 8 starts at 640 and row 9 at 720, so nine rows show at offset 0. At
// offset 60 the view ends at 727 and ten rows show, hence the limit of 10 while scrolling. The
// loop's last offset is 79330; the view then ends at 79997, inside row 999, which starts at 79920.
TEST_F(TableViewTest, ScrollingEndToEndMakesAboutOneScreenOfCellsAndReusesThem) {
    auto table = makeTable();
    EXPECT_EQ(table->contentSize().height, 80000);
    EXPECT_EQ(CountingTableCell::made, 9) << "rows 0 to 8 reach into 667 points";
    for (double y = 0; y <= 80000 - 667; y += 10) table->setContentOffset({0, y});
    EXPECT_LE(CountingTableCell::made, 10);
    auto names = visibleNames(table);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "0:999");
    EXPECT_EQ(table->visibleCells().size(), table->subviews().size()) << "cells out of view leave the table";
    auto cell = std::dynamic_pointer_cast<CountingTableCell>(table->visibleCells().front());
    EXPECT_GT(cell->prepared, 0);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 999})->textLabel()->text(), "0:999");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr) << "only rows in view have cells";
}

// A scroll step lays out the rows it brings into view, not those that only
// move along; a new separator inset lays the rows in view out again.
TEST_F(TableViewTest, AScrollStepLaysOutOnlyTheRowsComingIntoView) {
    auto table = makeTable();
    // Settles the first layout, so that a pass still pending from makeTable is not counted against
    // the scroll steps.
    window->layoutIfNeeded();
    auto cellAt = [&](int64_t row) {
        return std::dynamic_pointer_cast<CountingTableCell>(table->cellForRowAtIndexPath({0, row}));
    };
    auto along = cellAt(1);
    ASSERT_TRUE(along);
    const int before = along->laidOut;
    EXPECT_GT(before, 0);
    // Row 1 spans 80 to 160 and stays in view at all three offsets. Row 9 starts at 720 and shows
    // only at the last one: at 40 the view ends at 707, at 60 it ends at 727.
    for (double y : {20.0, 40.0, 60.0}) {
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
    EXPECT_EQ(along->laidOut, before) << "a row that only moved along";
    auto newcomer = cellAt(9);  // from 720 points, in view at 60
    ASSERT_TRUE(newcomer);
    EXPECT_GT(newcomer->laidOut, 0);
    EXPECT_EQ(newcomer->textLabel()->text(), "0:9");
    table->setSeparatorInset(UIEdgeInsetsMake(0, 40, 0, 0));
    window->layoutIfNeeded();
    EXPECT_GT(along->laidOut, before);
    EXPECT_EQ(along->separatorInset().left, 40);
}

// At 100 points each, rows 0 to 6 reach into 667 points, so seven real heights are asked for. The
// other 93 rows count with the estimate of 50, giving 700 + 4650 = 5350. Both fields are set
// before makeTable because that call does the first load.
TEST_F(TableViewTest, EstimatedHeightsAskForRealHeightsOnlyAsRowsComeIntoView) {
    rows->estimates = true;
    rows->heights = {std::vector<double>(100, 100)};
    auto table = makeTable();
    EXPECT_EQ(rows->heightQueries, 7) << "the rows in view, not all hundred";
    EXPECT_EQ(table->contentSize().height, 7 * 100 + 93 * 50);
    table->scrollToRowAtIndexPath({0, 50}, UITableViewScrollPositionTop, false);
    // Compared with the offset, not with a fixed number: where row 50 lies depends on how many
    // rows above it have a measured height instead of the estimate.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 50}).origin.y, table->contentOffset().y);
    EXPECT_EQ(visibleNames(table).front(), "0:50");
}

// With the 50-point header view on top, section 0 has its header at 50 to 80 and its rows at 80 to
// 120 and 120 to 180. Section 1 starts at 180, its header ends at 210 and its rows end at 310, 410
// and 510. So y 215 lies in row 1:0, while y 200 is still in the header.
TEST_F(TableViewTest, GeometryAnswersForRowsPointsAndSections) {
    rows->heights = {{40, 60}, {100, 100, 100}};
    rows->headerHeight = 30;
    auto header = UIView::create(CGRectMake(0, 0, 10, 50));
    auto table = makeTable();
    table->setTableHeaderView(header);
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 375, 50)) << "as wide as the table";
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 50, 375, 30));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRectMake(0, 120, 375, 60));
    EXPECT_EQ(table->rectForSection(1), CGRectMake(0, 180, 375, 330));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 215}), (NSIndexPath{1, 0}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 200}), std::nullopt) << "a header is no row";
    EXPECT_EQ(table->headerViewForSection(1)->tag(), 101);
    auto cell = table->cellForRowAtIndexPath({1, 2});
    EXPECT_EQ(table->indexPathForCell(cell), (NSIndexPath{1, 2}));
    EXPECT_EQ(table->contentSize().height, 510);

    // The same header view, taller now, assigned again.
    header->setFrame(CGRectMake(0, 0, 375, 150));
    // Assigning the same pointer must not be skipped as no change, since the view's height is read
    // again here. The extra 100 points move the end of the content from 510 to 610 and row 0:0 to
    // 150 + 30 = 180.
    table->setTableHeaderView(header);
    EXPECT_EQ(table->contentSize().height, 610);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).origin.y, 180);
    auto footer = UIView::create(CGRectMake(0, 0, 375, 40));
    // The table places the footer below the last row, whatever origin it came with, and adds its
    // 40 points to the 610.
    table->setTableFooterView(footer);
    EXPECT_EQ(footer->frame().origin.y, 610);
    EXPECT_EQ(table->contentSize().height, 650);
}

// There are no rows and reloadData is never called, so the header view and a layout pass alone
// have to bring the 900 points into the content size.
TEST_F(TableViewTest, AHeaderViewSizesATableThatHasNoDataSource) {
    auto table = UITableView::create(CGRectMake(0, 0, 375, 667));
    window->addSubview(table);
    table->setTableHeaderView(UIView::create(CGRectMake(0, 0, 375, 900)));
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentSize().height, 900);
}

TEST_F(TableViewTest, PlainHeadersFloatAtTheTopWhileTheirSectionIsInViewAndGroupedOnesScroll) {
    rows->heights = {std::vector<double>(10, 100), std::vector<double>(10, 100)};
    rows->headerHeight = 30;
    auto table = makeTable();
    // Section 0 runs from 0 to 1030: a 30-point header and ten rows of 100. At offset 1015 its
    // header would float at 1015, but it has to end where section 1 starts, so it sits at 1030 -
    // 30 = 1000. At 1100 section 0 is past, and the header of section 1, whose own place is 1030,
    // floats at the offset.
    table->setContentOffset({0, 500});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 500);
    table->setContentOffset({0, 1015});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 1000) << "pushed up by the next section";
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 1030);
    table->setContentOffset({0, 1100});
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->headerViewForSection(1)->frame().origin.y, 1100);

    auto grouped = makeTable(UITableViewStyleGrouped);
    grouped->setContentOffset({0, 500});
    EXPECT_EQ(grouped->headerViewForSection(0), nullptr) << "scrolled away with its rows";
    rows->headerHeight = 0;
    grouped->reloadData();
    EXPECT_EQ(grouped->rectForHeaderInSection(0).size.height, 18) << "0 from the delegate means the default";
    // Unlike 0, a tiny height is taken as it is, so a delegate can ask for a header too thin to
    // notice.
    rows->headerHeight = 0.01;
    grouped->reloadData();
    EXPECT_DOUBLE_EQ(grouped->rectForHeaderInSection(0).size.height, 0.01);
}

TEST_F(TableViewTest, InsertingAndDeletingKeepsTheOtherRowsAndTheOffset) {
    rows->heights = {std::vector<double>(40, 100)};
    for (std::size_t i = 0; i < 40; ++i) rows->heights[0][i] = 50 + i;  // every row its own height
    auto table = makeTable();
    table->setContentOffset({0, 800});
    // Row i starts at 50i + i(i - 1)/2, so row 14 covers 791 to 855 and is in view at offset 800.
    // The 200-point insert moves its start to 991, still in view, which is why the same cell
    // object can be expected at index 15.
    auto shown = table->cellForRowAtIndexPath({0, 14});
    ASSERT_NE(shown, nullptr);
    int madeBefore = CountingTableCell::made;

    rows->heights[0].insert(rows->heights[0].begin() + 2, 200);
    table->insertRowsAtIndexPaths({{0, 2}}, UITableViewRowAnimationAutomatic);
    EXPECT_EQ(table->contentOffset().y, 800) << "the offset stays";
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).size.height, 200);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).size.height, 52) << "the old row 2 moved down with its height";
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 15}), shown) << "a shown row keeps its cell under its new index";
    EXPECT_EQ(shown->textLabel()->text(), "0:14") << "and is not asked for again";

    // The rows of 50, 51 and 200 points go, so the former row 2 with its 52 points becomes row 0.
    // The model already holds 41 - 3 = 38 rows when endUpdates closes the batch, as the three
    // deletions say.
    rows->heights[0].erase(rows->heights[0].begin(), rows->heights[0].begin() + 3);
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}, {0, 1}, {0, 2}}, UITableViewRowAnimationAutomatic);
    table->endUpdates();
    EXPECT_EQ(table->numberOfRowsInSection(0), 38);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).size.height, 52);
    EXPECT_EQ(table->contentOffset().y, 800);
    EXPECT_LE(CountingTableCell::made, madeBefore + 2);

    // Counts that do not add up fall back to reloading everything.
    rows->heights[0].pop_back();
    // One insertion is announced while the model lost a row: 38 + 1 is not 37, so the table takes
    // the model's count.
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationAutomatic);
    EXPECT_EQ(table->numberOfRowsInSection(0), 37);
}

TEST_F(TableViewTest, ATapSelectsThroughTheDelegateAndADragDoesNot) {
    rows->heights = {std::vector<double>(20, 80)};
    auto table = makeTable();
    // Rows are 80 points high, so y 40 hits row 0 and y 120 hits row 1. With single selection the
    // old row's deselection is reported before the new row's selection.
    finger.tap({100, 40});
    finger.tap({100, 120});
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0:0", "deselect 0:0", "select 0:1"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (NSIndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());

    rows->events.clear();
    finger.drag({100, 300}, {100, 100}, 0.2, 10, 0.2);
    EXPECT_TRUE(rows->events.empty());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 4})->isHighlighted()) << "the drag took the touch away";

    rows->refuseSelection = true;
    finger.tap({100, 300});
    EXPECT_TRUE(rows->events.empty());
    rows->refuseSelection = false;
    // The redirect decides the row, so the expected 0:5 does not depend on where the drag left the
    // content.
    rows->redirectSelection = NSIndexPath{0, 5};
    finger.tap({100, 300});
    EXPECT_EQ(rows->events, (std::vector<std::string>{"deselect 0:1", "select 0:5"}));

    // With multiple selection a tap on a selected row deselects just that row, so 0:5 from above
    // outlasts the two taps on row 0. The redirect has to be cleared, or both taps would be about
    // 0:5, and the offset goes back to 0 so that y 40 means row 0 again.
    table->allowsMultipleSelection = true;
    rows->redirectSelection.reset();
    rows->events.clear();
    table->setContentOffset({0, 0});
    finger.tap({100, 40});
    finger.tap({100, 40});
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0:0", "deselect 0:0"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<NSIndexPath>{{0, 5}}));
}

TEST_F(TableViewTest, SwipeToDeleteIsOfferedOnlyWhenTheDataSourceCommits) {
    rows->heights = {std::vector<double>(10, 80)};
    auto table = makeTable();
    // The finger moves 150 points left and 5 down and stays within row 1, which spans 80 to 160.
    finger.drag({300, 120}, {150, 125}, 0.2, 10);
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(rows->events, (std::vector<std::string>{"select 0:1"})) << "without a swipe it is a touch on the row";
    rows->events.clear();

    // Flipped without a reload, so the table has to look at the answer when the swipe happens. The
    // events stay empty from here to the tap elsewhere, which shows that the swipe is not taken
    // for a touch on the row either.
    rows->commits = true;
    finger.drag({300, 120}, {150, 125}, 0.2, 10);
    ASSERT_EQ(table->indexPathForDeleteConfirmation(), (NSIndexPath{0, 1}));
    auto button = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "删除");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->contentView()->frame().origin.x, -UITableViewCell::kDeleteButtonWidth);

    // A tap elsewhere puts it away without selecting.
    finger.tap({100, 400});
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt);
    EXPECT_TRUE(rows->events.empty());

    finger.drag({300, 120}, {150, 125}, 0.2, 10);
    // The button leads to commitEditingStyle, which shortens the model and then deletes the row
    // from the table; the confirmation has to disappear along with its row.
    finger.tap(table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton());
    EXPECT_EQ(rows->committed, (std::vector<NSIndexPath>{{0, 1}}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), std::nullopt);
}

// A cell whose height comes from its constraints: a wrapping label with margins.
class WrappingTableCell : public UITableViewCell {
public:
    // Pins the label to all four sides of the content view, so the cell's height follows from the
    // wrapped text. Zero lines means no limit; with a limit of one the height would not grow with
    // the text. The label is added to the content view first, because constraints between two
    // views need them in one view tree.
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override {
        if (!UITableViewCell::initWithStyle(style, reuseIdentifier)) return false;
        body = UILabel::create();
        body->setNumberOfLines(0);
        contentView()->addSubview(body);
        body->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(contentView()).offset(15);
            make.right.equalTo(contentView()).offset(-15);
            make.top.equalTo(contentView()).offset(10);
            make.bottom.equalTo(contentView()).offset(-10);
        });
        return true;
    }
    std::shared_ptr<UILabel> body;
};

TEST_F(TableViewTest, TheTemplateCellMeasuresByConstraintsAndCachesPerRowThroughInserts) {
    auto table = makeTable();
    table->registerClassForCellReuseIdentifier<WrappingTableCell>("wrap");
    auto configure = [](const std::string& text) {
        // Captures the text by copy, so the returned function does not depend on how long the
        // argument lives.
        return [text](const UITableViewCellPtr& cell) {
            std::static_pointer_cast<WrappingTableCell>(cell)->body->setText(text);
        };
    };
    double one = UITableView_TemplateLayoutCell::heightForCellWithIdentifier(table, "wrap", configure("短"));
    double longText = UITableView_TemplateLayoutCell::heightForCellWithIdentifier(table, "wrap", configure(std::string(300, 'x')));
    auto probe = UILabel::create();
    probe->setNumberOfLines(0);
    probe->setText("短");
    // The label gets the table's 375 points less 15 on either side; 1e6 leaves the height
    // practically unlimited.
    double lineHeight = probe->sizeThatFits({345, 1e6}).height;
    EXPECT_DOUBLE_EQ(one, lineHeight + 20 + 0.5) << "label, margins and the separator's hairline";
    EXPECT_GT(longText, one + lineHeight);

    using UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath;
    using UITableView_TemplateLayoutCell::measurementCount;
    std::size_t before = measurementCount(table);
    heightForCellWithIdentifierCacheByIndexPath(table, "wrap", {0, 5}, configure("五"));
    heightForCellWithIdentifierCacheByIndexPath(table, "wrap", {0, 5}, configure("五"));
    EXPECT_EQ(measurementCount(table), before + 1);
    // The model grows first so that the insertion adds up; a mismatch would make the table reload,
    // and a reload empties the cache. Old row 5 becomes row 6, and its cached height must be found
    // there without another measurement.
    rows->heights[0].insert(rows->heights[0].begin(), 80);
    table->insertRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationNone);
    heightForCellWithIdentifierCacheByIndexPath(table, "wrap", {0, 6}, configure("五"));
    EXPECT_EQ(measurementCount(table), before + 1) << "the cached height moved with its row";
    table->reloadData();
    heightForCellWithIdentifierCacheByIndexPath(table, "wrap", {0, 6}, configure("五"));
    EXPECT_EQ(measurementCount(table), before + 2) << "reloadData forgets it";
}

// The 60-point accessory and 15 points on either side take 90, which leaves the label 375 - 90 -
// 30 = 255 points; without an accessory it gets 345. The last check makes sure that the text is
// taller at 255, or a cell that ignored its accessory could pass.
TEST_F(TableViewTest, TheTemplateCellWrapsItsTextAtTheContentWidthTheAccessoryLeaves) {
    auto table = makeTable();
    table->registerClassForCellReuseIdentifier<WrappingTableCell>("wrap");
    const std::string text(200, 'x');
    auto configure = [&text](double accessoryWidth) {
        return [&text, accessoryWidth](const UITableViewCellPtr& cell) {
            auto row = std::static_pointer_cast<WrappingTableCell>(cell);
            // Sets null for a width of 0 because the template is reused: the second measurement
            // would otherwise keep the 60-point view and wrap too early.
            row->setAccessoryView(accessoryWidth > 0 ? UIView::create(CGRectMake(0, 0, accessoryWidth, 20)) : nullptr);
            row->body->setText(text);
        };
    };
    auto expected = [&text](double labelWidth) {
        auto probe = UILabel::create();
        probe->setNumberOfLines(0);
        probe->setText(text);
        return probe->sizeThatFits({labelWidth, 1e6}).height + 20 + 0.5;
    };
    using UITableView_TemplateLayoutCell::heightForCellWithIdentifier;
    // 375 wide; an accessory of 60 takes 60 and a margin either side.
    EXPECT_DOUBLE_EQ(heightForCellWithIdentifier(table, "wrap", configure(60)), expected(375 - 90 - 30));
    EXPECT_DOUBLE_EQ(heightForCellWithIdentifier(table, "wrap", configure(0)), expected(375 - 30))
        << "the same template, its accessory gone";
    EXPECT_GT(expected(375 - 90 - 30), expected(375 - 30));
}

// The wrapping cell with twice its margins: another class under the same name.
class RoomyWrappingTableCell : public WrappingTableCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override {
        if (!WrappingTableCell::initWithStyle(style, reuseIdentifier)) return false;
        // The base init has already made the constraints, so this changes the offsets of two of
        // them; making them anew would set 20 against the existing 10. Left and right stay at 15,
        // so the label keeps its width and the vertical margins add up to 40.
        body->mas_updateConstraints([&](ConstraintMaker& make) {
            make.top.equalTo(contentView()).offset(20);
            make.bottom.equalTo(contentView()).offset(-20);
        });
        return true;
    }
};

TEST_F(TableViewTest, TablesRegisteringOneClassShareItsTemplateAndOtherCellsKeepTheirOwn) {
    using UITableView_TemplateLayoutCell::heightForCellWithIdentifier;
    const std::string text(120, 'x');
    auto configure = [&text](const UITableViewCellPtr& cell) {
        std::static_pointer_cast<WrappingTableCell>(cell)->body->setText(text);
    };
    auto expected = [&text](double labelWidth, double margins) {
        auto probe = UILabel::create();
        probe->setNumberOfLines(0);
        probe->setText(text);
        return probe->sizeThatFits({labelWidth, 1e6}).height + margins + 0.5;
    };
    // Cells the registered factories made: the tables have no rows, so only templates.
    rows->heights = {std::vector<double>{}};
    // Tells a table that made a template from one that borrowed it: measuring "wrap" takes the
    // first table from 0 to 1 but leaves the second at 0.
    auto made = [](const UITableViewPtr& table) { return table->cellsMadeByFactories(); };
    auto first = makeTable();
    first->registerClassForCellReuseIdentifier<WrappingTableCell>("wrap");
    ASSERT_EQ(made(first), 0u);
    EXPECT_DOUBLE_EQ(heightForCellWithIdentifier(first, "wrap", configure), expected(375 - 30, 20));
    EXPECT_EQ(made(first), 1u);

    // A narrower table of the same class measures with that template at its own width.
    auto second = makeTable();
    // The label now gets 200 - 30 = 170 points. The width has to come from the table being asked,
    // not from the shared template's last use at 375.
    second->setFrame(CGRectMake(0, 0, 200, 667));
    second->registerClassForCellReuseIdentifier<WrappingTableCell>("wrap");
    EXPECT_DOUBLE_EQ(heightForCellWithIdentifier(second, "wrap", configure), expected(200 - 30, 20));
    EXPECT_EQ(made(second), 0u) << "the first table's template served";
    EXPECT_GT(expected(200 - 30, 20), expected(375 - 30, 20));

    // Another class under the same identifier has a template of its own.
    auto roomy = makeTable();
    roomy->registerClassForCellReuseIdentifier<RoomyWrappingTableCell>("wrap");
    EXPECT_DOUBLE_EQ(heightForCellWithIdentifier(roomy, "wrap", configure), expected(375 - 30, 40));
    EXPECT_EQ(made(roomy), 1u);

    // A factory may make anything, so each table keeps the template it made.
    auto factory = [](const std::string& identifier) -> UITableViewCellPtr {
        return createObject<WrappingTableCell>(
            [&](WrappingTableCell& cell) { return cell.initWithStyle(UITableViewCellStyleDefault, identifier); });
    };
    for (const auto& table : {first, second}) {
        table->registerCellFactory("made", factory);
        // Measures twice per table, so that a new template for each call would show in the count.
        // The first table ends at 2, its "wrap" template and this one; the second ends at 1,
        // having borrowed the "wrap" one.
        heightForCellWithIdentifier(table, "made", configure);
        heightForCellWithIdentifier(table, "made", configure);
    }
    EXPECT_EQ(made(first), 2u);
    EXPECT_EQ(made(second), 1u);
}

TEST_F(TableViewTest, DequeueingMakesRegisteredCellsOnlyAndReloadingARowAsksForItAgain) {
    auto table = makeTable();
    // Without an index path an unknown identifier gives null, which a caller must check; with one
    // it gives a plain cell carrying that identifier.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("unknown"), nullptr);
    auto plain = table->dequeueReusableCellWithIdentifierForIndexPath("unknown", {0, 0});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->reuseIdentifier(), "unknown");

    auto before = table->cellForRowAtIndexPath({0, 3});
    // Marks the cell, so that "0:3" after the reload can only come from asking the data source
    // again.
    before->textLabel()->setText("changed");
    table->reloadRowsAtIndexPaths({{0, 3}}, UITableViewRowAnimationNone);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->textLabel()->text(), "0:3");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "0:2");
}

}  // namespace
