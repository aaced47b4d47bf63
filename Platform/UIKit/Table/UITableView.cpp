/*
 * Shows a long list with cells for just the rows in view. loadModel() fills the row model from the
 * data source and delegate, and layoutVisibleContent(), run on offset changes and layout passes,
 * measures rows, sets the content size and places cells and section views; those that leave go to
 * the reuse queues. Batched changes gather in pendingUpdates_ until applyUpdates() carries the
 * shown cells over to their new rows. Clearing loaded_ only marks the model as stale, and
 * ensureLoaded() rebuilds it later. Touches lead to selection or to the swipe that uncovers a
 * delete button on swipedRow_.
 */
#include "UITableView.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "UIScreen.h"

namespace {

// The styles' own section header and footer heights.
constexpr double kPlainTitleHeight = 22;
// A grouped section keeps this space even without a title, where a plain one takes none.
constexpr double kGroupedHeight = 18;
constexpr double kGroupedTitleHeight = 38;
// The internal identifier of the views made for section titles.
const char* const kTitleViewIdentifier = "UITableViewSectionTitle";

}  // namespace

std::shared_ptr<UITableView> UITableView::create(CGRect frame, UITableViewStyle style) {
    return createObject<UITableView>([&](UITableView& table) { return table.initWithFrameStyle(frame, style); });
}

bool UITableView::initWithFrameStyle(CGRect frame, UITableViewStyle style) {
    if (!UIScrollView::initWithFrame(frame)) return false;
    style_ = style;
    alwaysBounceVertical = true;
    setBackgroundColor(style == UITableViewStyleGrouped ? UIColor::groupTableViewBackgroundColor() : UIColor::whiteColor());
    auto self = sharedTable();
    swipePan_ = UIPanGestureRecognizer::create(self, "handleSwipe:");
    // The table answers for its own swipe, so gestureRecognizerShouldBegin() decides between
    // scrolling and swiping in one place.
    swipePan_->setDelegate(std::weak_ptr<UIGestureRecognizerDelegate>(std::static_pointer_cast<UIScrollView>(self)));
    addGestureRecognizer(swipePan_);
    // placeSectionViews() uses the title view it dequeues without a null check, so this factory
    // has to stay registered under the same identifier.
    headerFooterQueue_.registerFactory(kTitleViewIdentifier, [](const std::string& identifier) {
        return UITableViewHeaderFooterView::create(identifier);
    });
    return true;
}

std::shared_ptr<UITableView> UITableView::sharedTable() const {
    return std::static_pointer_cast<UITableView>(sharedView());
}

bool UITableView::lookupAction(const std::string& name, ActionHandler* handler) {
    // Actions are found by name, so a new handler must be listed here. Names not listed go on to
    // the scroll view.
    static const ActionTable<UITableView> actions{{"handleSwipe:", &UITableView::handleSwipe},
                                                  {"deleteConfirmed:", &UITableView::deleteConfirmed}};
    return actions.find(this, name, handler) || UIScrollView::lookupAction(name, handler);
}

void UITableView::setDataSource(const std::weak_ptr<UITableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    // Nothing is loaded yet: setting the data source, the delegate and the row height one after
    // the other costs a single load at the next layout or query.
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setDelegate(const std::weak_ptr<UITableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    // The same object also serves as the scroll view's delegate, so it gets the scrolling
    // callbacks too.
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate));
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setRowHeight(double height) {
    rowHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Passing false updates the separators of the shown cells in place and leaves their selection
    // and editing state alone. Cells shown later read the style when they arrive.
    for (const auto& [path, cell] : visibleCells_) showCell(cell, path, false);
}

void UITableView::setSeparatorColor(const UIColorPtr& color) {
    separatorColor_ = color;
    for (const auto& [path, cell] : visibleCells_) showCell(cell, path, false);
}

void UITableView::setSeparatorInset(UIEdgeInsets inset) {
    separatorInset_ = inset;
    for (const auto& [path, cell] : visibleCells_) showCell(cell, path, false);
}

void UITableView::setTableHeaderView(const UIViewPtr& view) {
    if (tableHeaderView_ && tableHeaderView_ != view) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = view;
    if (view && view->superview().get() != this) addSubview(view);
    // The height is copied from the frame at this moment. A view resized afterwards gets its new
    // height into the table by being set again, or by a reload; until then
    // placeTableHeaderAndFooter() puts the old height back.
    model_.headerViewHeight = view ? view->frame().size.height : 0;
    model_.invalidate();
    layoutVisibleContent();
}

void UITableView::setTableFooterView(const UIViewPtr& view) {
    if (tableFooterView_ && tableFooterView_ != view) tableFooterView_->removeFromSuperview();
    tableFooterView_ = view;
    if (view && view->superview().get() != this) addSubview(view);
    model_.footerViewHeight = view ? view->frame().size.height : 0;
    model_.invalidate();
    layoutVisibleContent();
}

void UITableView::setBackgroundView(const UIViewPtr& view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) {
        // Index 0 lies behind everything else, and showCell() counts on it when it inserts cells
        // at index 1.
        insertSubviewAtIndex(view, 0);
        view->setFrame(bounds());
    }
}

// Reuse.

void UITableView::registerCellFactory(const std::string& identifier, ReuseQueue<UITableViewCell>::Factory factory) {
    cellQueue_.registerFactory(identifier, std::move(factory));
    // A factory replaces a class registered earlier under this identifier. If the class stayed on
    // record, registeredCellClass() would still report it and the height helper would share a
    // template across tables.
    cellClasses_.erase(identifier);
}

std::optional<std::type_index> UITableView::registeredCellClass(const std::string& identifier) const {
    auto it = cellClasses_.find(identifier);
    if (it == cellClasses_.end()) return std::nullopt;
    return it->second;
}

UITableViewCellPtr UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return cellQueue_.dequeue(identifier);
}

UITableViewCellPtr UITableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier, NSIndexPath) {
    // Unlike the form without an index path, this one does not hand back null: an unknown
    // identifier is logged and gets a default cell.
    if (auto cell = cellQueue_.dequeue(identifier)) return cell;
    Log::error("UITableView: no cell class registered for the identifier \"{}\"", identifier);
    return UITableViewCell::create(UITableViewCellStyleDefault, identifier);
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
    return headerFooterQueue_.dequeue(identifier);
}

// Data.

bool UITableView::estimatesHeights() const {
    auto delegate = this->delegate();
    // Without a height per row from the delegate, all rows use rowHeight_ and there is nothing to
    // estimate. loadModel() also relies on this test, as it uses the delegate without a null check
    // when estimating.
    if (!delegate || !delegate->implementsHeightForRowAtIndexPath()) return false;
    return estimatedRowHeight_ > 0 || delegate->implementsEstimatedHeightForRowAtIndexPath();
}

// Sets the height but does not invalidate the model, which is left to the caller. Negative answers
// become 0, which keeps the row positions in ascending order for the search in rowsBetween().
void UITableView::measureRow(NSIndexPath indexPath, TableRow& row) {
    auto delegate = this->delegate();
    double height = rowHeight_;
    if (delegate && delegate->implementsHeightForRowAtIndexPath()) {
        height = delegate->heightForRowAtIndexPath(sharedTable(), indexPath);
    }
    row.height = std::max(0.0, height);
    row.measured = true;
}

double UITableView::defaultHeaderHeight(int64_t section, bool footer) {
    double set = footer ? sectionFooterHeight_ : sectionHeaderHeight_;
    // A negative value stands for "not set", so an explicit 0 does count and removes the header or
    // footer.
    if (set >= 0) return set;
    bool titled = false;
    if (auto dataSource = this->dataSource()) {
        auto self = sharedTable();
        auto title = footer ? dataSource->titleForFooterInSection(self, section) : dataSource->titleForHeaderInSection(self, section);
        titled = title && !title->empty();
    }
    // With no height set, a titled section gets 38 points in a grouped table and 22 in a plain
    // one; an untitled one gets 18 and 0.
    if (style_ == UITableViewStyleGrouped) return titled ? kGroupedTitleHeight : kGroupedHeight;
    return titled ? kPlainTitleHeight : 0;
}

// Fills in both heights of one section, the delegate's answer first and the default otherwise. As
// with measureRow(), the caller invalidates the model.
void UITableView::measureSection(int64_t section) {
    auto& entry = model_.sections[static_cast<std::size_t>(section)];
    auto delegate = this->delegate();
    auto self = sharedTable();
    for (bool footer : {false, true}) {
        bool implemented = delegate && (footer ? delegate->implementsHeightForFooterInSection()
                                               : delegate->implementsHeightForHeaderInSection());
        double height = 0;
        if (implemented) {
            height = footer ? delegate->heightForFooterInSection(self, section)
                            : delegate->heightForHeaderInSection(self, section);
            // Grouped tables read 0 as "the default".
            if (height <= 0 && style_ == UITableViewStyleGrouped) height = defaultHeaderHeight(section, footer);
        } else {
            height = defaultHeaderHeight(section, footer);
        }
        (footer ? entry.footerHeight : entry.headerHeight) = std::max(0.0, height);
    }
    entry.measured = true;
}

void UITableView::loadModel() {
    model_.clear();
    model_.headerViewHeight = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    model_.footerViewHeight = tableFooterView_ ? tableFooterView_->frame().size.height : 0;
    auto dataSource = this->dataSource();
    // Set before the data source and delegate are asked, since they may ask the table back. Such a
    // call would find the model unloaded in ensureLoaded() and start a second load inside this
    // one.
    loaded_ = true;
    // Without a data source the table counts as loaded and has no sections.
    if (!dataSource) return;
    auto self = sharedTable();
    int64_t sections = std::max<int64_t>(0, dataSource->numberOfSectionsInTableView(self));
    model_.sections.resize(static_cast<std::size_t>(sections));
    bool estimating = estimatesHeights();
    auto delegate = this->delegate();
    for (int64_t s = 0; s < sections; ++s) {
        auto& section = model_.sections[static_cast<std::size_t>(s)];
        // The rows must exist before their heights are asked: a delegate that uses the height
        // helper looks up and stores cached heights on these very rows during the call.
        section.rows.resize(static_cast<std::size_t>(std::max<int64_t>(0, dataSource->numberOfRowsInSection(self, s))));
        measureSection(s);
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            NSIndexPath path{s, static_cast<int64_t>(r)};
            auto& row = section.rows[r];
            if (!estimating) {
                measureRow(path, row);
                continue;
            }
            row.height = delegate->implementsEstimatedHeightForRowAtIndexPath()
                             ? delegate->estimatedHeightForRowAtIndexPath(self, path)
                             : estimatedRowHeight_;
            // The estimate stands until measureRowsInView() or a scroll to this row replaces it.
            row.measured = false;
        }
    }
    // clear() has already marked the positions as stale, but a callback asking for a rectangle
    // during the load would have worked them out from a half-filled model.
    model_.invalidate();
}

void UITableView::ensureLoaded() {
    if (!loaded_) {
        // The shown views belong to index paths of the old model, so they leave before it is
        // replaced.
        recycleAllViews();
        loadModel();
    }
}

// Starts over with new rows, so selection and cached heights are lost. The content size has to be
// set before the clamp, which reads the largest offset that follows from it.
void UITableView::reloadData() {
    hideDeleteConfirmation();
    recycleAllViews();
    loadModel();
    updateContentSize();
    clampOffsetToContent();
    layoutVisibleContent();
}

int64_t UITableView::numberOfSections() {
    ensureLoaded();
    return model_.numberOfSections();
}

int64_t UITableView::numberOfRowsInSection(int64_t section) {
    ensureLoaded();
    return model_.numberOfRows(section);
}

// Updates.

void UITableView::beginUpdates() {
    ++updateDepth_;
}

void UITableView::endUpdates() {
    // Pairs may be nested: after two calls of beginUpdates() the first endUpdates() only lowers
    // the depth to 1 and the second applies the batch. A call without a matching begin does
    // nothing.
    if (updateDepth_ > 0 && --updateDepth_ == 0) applyUpdates();
}

void UITableView::recordUpdate(const std::function<void(TableUpdates&)>& record) {
    record(pendingUpdates_);
    // Outside a batch, a single change is applied at once, so the data source must already hold
    // the new counts when it is made.
    if (updateDepth_ == 0) applyUpdates();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    recordUpdate([&](TableUpdates& updates) { updates.insertedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    recordUpdate([&](TableUpdates& updates) { updates.deletedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    recordUpdate([&](TableUpdates& updates) { updates.reloadedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UITableView::insertSections(const std::vector<int64_t>& sections, UITableViewRowAnimation) {
    recordUpdate([&](TableUpdates& updates) { updates.insertedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::deleteSections(const std::vector<int64_t>& sections, UITableViewRowAnimation) {
    recordUpdate([&](TableUpdates& updates) { updates.deletedSections.insert(sections.begin(), sections.end()); });
}

void UITableView::reloadSections(const std::vector<int64_t>& sections, UITableViewRowAnimation) {
    // A reloaded section goes and comes back whole.
    recordUpdate([&](TableUpdates& updates) {
        // Reloading section 1 deletes the old section 1 and inserts a new section 1, so its rows
        // lose their selection and cached heights.
        updates.deletedSections.insert(sections.begin(), sections.end());
        updates.insertedSections.insert(sections.begin(), sections.end());
    });
}

void UITableView::moveRowAtIndexPath(NSIndexPath indexPath, NSIndexPath newIndexPath) {
    recordUpdate([&](TableUpdates& updates) { updates.movedItems.push_back({indexPath, newIndexPath}); });
}

void UITableView::applyUpdates() {
    // Taken out before anything is called, so that changes recorded by a callback go into a fresh
    // batch.
    TableUpdates updates = std::move(pendingUpdates_);
    pendingUpdates_ = TableUpdates{};
    // A stale model has no rows to which the changes could apply. They are dropped, as the reload
    // reads the counts that include them.
    if (!loaded_) {
        reloadData();
        return;
    }
    if (updates.empty()) {
        // beginUpdates / endUpdates alone: the heights are asked again.
        for (int64_t s = 0; s < model_.numberOfSections(); ++s) {
            measureSection(s);
            auto& rows = model_.sections[static_cast<std::size_t>(s)].rows;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // Rows that still have an estimate are skipped; they are measured when they come
                // into view.
                if (rows[r].measured) measureRow({s, static_cast<int64_t>(r)}, rows[r]);
            }
        }
        model_.invalidate();
        layoutVisibleContent();
        return;
    }
    // swipedRow_ is an index path in the old numbering, so the button has to close while that
    // numbering still holds.
    hideDeleteConfirmation();
    auto dataSource = this->dataSource();
    auto self = sharedTable();
    // Stays empty without a data source, which stands for a table of no sections.
    std::vector<int64_t> counts;
    if (dataSource) {
        int64_t sections = std::max<int64_t>(0, dataSource->numberOfSectionsInTableView(self));
        for (int64_t s = 0; s < sections; ++s) counts.push_back(std::max<int64_t>(0, dataSource->numberOfRowsInSection(self, s)));
    }
    // The shown cells travel with their rows.
    for (auto& [path, cell] : visibleCells_) {
        if (auto* row = model_.row(path)) row->cell = cell;
    }
    std::vector<UITableViewCellPtr> removed;
    if (!model_.apply(updates, counts, removed)) {
        Log::error("UITableView: the updates do not lead to the data source's counts; reloading all rows");
        for (auto& section : model_.sections) {
            // A rejected batch leaves the model as it was, with the cells still attached to its
            // rows. The reload recycles them through visibleCells_.
            for (auto& row : section.rows) row.cell = nullptr;
        }
        reloadData();
        return;
    }
    // Where each kept cell is now; the others go back to their queues.
    std::map<NSIndexPath, UITableViewCellPtr> moved;
    bool estimating = estimatesHeights();
    for (int64_t s = 0; s < model_.numberOfSections(); ++s) {
        auto& section = model_.sections[static_cast<std::size_t>(s)];
        // An inserted section can come without heights of its own, and inserted indexes count in
        // the new numbering, the same as s.
        if (!section.measured || updates.insertedSections.count(s)) measureSection(s);
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            NSIndexPath path{s, static_cast<int64_t>(r)};
            auto& row = section.rows[r];
            // The row gives up its cell here, since rows hold cells only during an update.
            // Otherwise the model would keep cells alive after they left the screen.
            if (row.cell) moved[path] = std::move(row.cell);
            row.cell = nullptr;
            // Existing rows are asked again too, because their heights may have changed along with
            // the data. When estimating, a new row without a height takes the table's estimate, or
            // the row height if no estimate is set.
            if (!estimating || row.measured) measureRow(path, row);
            else if (row.height <= 0) row.height = estimatedRowHeight_ > 0 ? estimatedRowHeight_ : rowHeight_;
        }
    }
    for (const auto& [path, cell] : visibleCells_) {
        // Compared by cell and not by path, as the same cell may now belong to another row.
        // recycleCell() still gets the old path, the one under which the delegate knew the cell.
        bool kept = std::any_of(moved.begin(), moved.end(),
                                [&cell = cell](const auto& entry) { return entry.second == cell; });
        if (!kept) recycleCell(cell, path);
    }
    // Some of these rows may have moved out of view; placeCells() recycles their cells in the
    // layout below.
    visibleCells_ = std::move(moved);
    // Section views are kept by section number, and the numbers may have shifted. All of them go
    // back and are asked for again.
    for (const auto& [section, view] : visibleHeaders_) recycleSectionView(view);
    for (const auto& [section, view] : visibleFooters_) recycleSectionView(view);
    visibleHeaders_.clear();
    visibleFooters_.clear();
    model_.invalidate();
    updateContentSize();
    clampOffsetToContent();
    layoutVisibleContent();
}

// Geometry.

CGRect UITableView::rectForSection(int64_t section) {
    ensureLoaded();
    return model_.sectionRect(section, bounds().size.width);
}

CGRect UITableView::rectForRowAtIndexPath(NSIndexPath indexPath) {
    ensureLoaded();
    return model_.rowRect(indexPath, bounds().size.width);
}

CGRect UITableView::rectForHeaderInSection(int64_t section) {
    ensureLoaded();
    return model_.headerRect(section, bounds().size.width);
}

CGRect UITableView::rectForFooterInSection(int64_t section) {
    ensureLoaded();
    return model_.footerRect(section, bounds().size.width);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) {
    ensureLoaded();
    // Only the height of the point matters, because rows span the whole width. A point on a header
    // or footer gives no row.
    return model_.rowAt(point.y);
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(CGRect rect) {
    ensureLoaded();
    return model_.rowsBetween(CGRectGetMinY(rect), CGRectGetMaxY(rect));
}

std::vector<UITableViewCellPtr> UITableView::visibleCells() {
    // If the model was stale, this recycles the shown cells and the result is empty until the next
    // layout.
    ensureLoaded();
    std::vector<UITableViewCellPtr> cells;
    // The map is ordered by index path, so the cells come from top to bottom.
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    ensureLoaded();
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

// Null also for an existing row that is out of view. The model is not loaded here; only the cells
// shown at present are looked at.
UITableViewCellPtr UITableView::cellForRowAtIndexPath(NSIndexPath indexPath) {
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCellPtr& cell) {
    for (const auto& [path, shown] : visibleCells_) {
        if (shown == cell) return path;
    }
    return std::nullopt;
}

UIViewPtr UITableView::headerViewForSection(int64_t section) const {
    auto it = visibleHeaders_.find(section);
    return it == visibleHeaders_.end() ? nullptr : it->second;
}

UIViewPtr UITableView::footerViewForSection(int64_t section) const {
    auto it = visibleFooters_.find(section);
    return it == visibleFooters_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(NSIndexPath indexPath, UITableViewScrollPosition position, bool animated) {
    ensureLoaded();
    if (!model_.contains(indexPath)) return;
    // Rows on the way get their real heights first, so the row lands where it is.
    CGRect rect = model_.rowRect(indexPath, bounds().size.width);
    if (estimatesHeights()) {
        auto* row = model_.row(indexPath);
        if (!row->measured) {
            measureRow(indexPath, *row);
            // The row's real height changes the content below it, so the content size and the
            // rectangle are worked out again before the offset is chosen.
            model_.invalidate();
            updateContentSize();
            rect = model_.rowRect(indexPath, bounds().size.width);
        }
    }
    UIEdgeInsets inset = contentInset();
    // The height left between the insets, in which the row is to be placed.
    double visibleHeight = bounds().size.height - inset.top - inset.bottom;
    // A floating header covers the top of its section.
    double header = style_ == UITableViewStylePlain ? model_.headerRect(indexPath.section, 0).size.height : 0;
    double y = contentOffset().y;
    switch (position) {
    case UITableViewScrollPositionTop: y = rect.origin.y - header - inset.top; break;
    // For a row centred at 500, a top inset of 64 and a visible height of 400 the offset is 236:
    // the visible part then runs from 300 to 700.
    case UITableViewScrollPositionMiddle: y = CGRectGetMidY(rect) - inset.top - visibleHeight / 2; break;
    case UITableViewScrollPositionBottom: y = CGRectGetMaxY(rect) - inset.top - visibleHeight; break;
    // Moves the least that brings the row into view, up or down, and not at all if it is already
    // there.
    case UITableViewScrollPositionNone:
        if (rect.origin.y - header < y + inset.top) y = rect.origin.y - header - inset.top;
        else if (CGRectGetMaxY(rect) > y + inset.top + visibleHeight) y = CGRectGetMaxY(rect) - inset.top - visibleHeight;
        break;
    }
    // Rows near either end cannot reach the wanted position without scrolling past the content, so
    // the offset stops at the limit.
    y = ScrollPhysics::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffsetAnimated({contentOffset().x, y}, animated);
}

// Laying out what is in view.

void UITableView::updateContentSize() {
    setContentSize({bounds().size.width, model_.contentHeight()});
}

void UITableView::clampOffsetToContent() {
    CGPoint offset = contentOffset();
    double high = maximumContentOffset().y;
    // Needed when the content has become shorter than the current offset. A drag in progress is
    // left alone, since the finger may hold the content beyond its end.
    if (offset.y > high && !isDragging()) setContentOffset({offset.x, high});
}

void UITableView::contentOffsetDidChange() {
    UIScrollView::contentOffsetDidChange();
    layoutVisibleContent();
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    double width = bounds().size.width;
    if (width != laidOutWidth_) {
        laidOutWidth_ = width;
        for (auto* view : {&tableHeaderView_, &tableFooterView_}) {
            // The two views follow the new width here, while cells and section views take it from
            // the rectangles of the layout below.
            if (*view) (*view)->setFrame(CGRectMake(0, (*view)->frame().origin.y, width, (*view)->frame().size.height));
        }
    }
    layoutVisibleContent();
}

void UITableView::layoutVisibleContent() {
    // Callbacks and offset changes during a pass can ask for another one. Nesting it would change
    // visibleCells_ while placeCells() walks through it, so the request is noted and the running
    // pass goes another round.
    if (layingOut_) {
        layoutAgain_ = true;
        return;
    }
    // Keeps the table alive to the end of the pass, even if a callback lets go of it.
    auto self = sharedTable();
    layingOut_ = true;
    ensureLoaded();
    // The limit ends the pass even if a callback asks for a new layout in each round.
    for (int round = 0; round < 4; ++round) {
        layoutAgain_ = false;
        // Measuring comes first, as real heights decide both the content size and which rows are
        // in view.
        measureRowsInView();
        updateContentSize();
        placeCells();
        // Section views come after the cells, because hasCellAbove() has to see the cells that
        // were just added.
        placeSectionViews(false);
        placeSectionViews(true);
        placeTableHeaderAndFooter();
        if (backgroundView_) backgroundView_->setFrame(bounds());
        if (!layoutAgain_) break;
    }
    layingOut_ = false;
}

void UITableView::measureRowsInView() {
    if (!estimatesHeights()) return;
    // Top down, as the rows come into view: each real height moves the rows
    // below it, so what is in view is asked again after every one.
    for (;;) {
        // In a view 132 high, estimates of 44 show rows 0 to 2. Once row 0 turns out to be 100
        // high, row 2 starts at 144 and is out of view before it is asked. Each turn measures one
        // row, so the loop ends.
        CGRect visible = bounds();
        bool measuredOne = false;
        for (const auto& path : model_.rowsBetween(CGRectGetMinY(visible), CGRectGetMaxY(visible))) {
            auto* row = model_.row(path);
            if (row->measured) continue;
            measureRow(path, *row);
            model_.invalidate();
            measuredOne = true;
            break;
        }
        if (!measuredOne) return;
    }
}

void UITableView::placeCells() {
    CGRect visible = bounds();
    auto wanted = model_.rowsBetween(CGRectGetMinY(visible), CGRectGetMaxY(visible));
    // Cells leave before others come, so the newcomers can reuse them.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        // The search needs sorted paths, and rowsBetween() delivers them in order.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // Cell and path are copied because erasing destroys the entry. The entry goes first, so a
        // delegate told about the cell no longer finds it among the shown ones.
        auto cell = it->second;
        auto path = it->first;
        it = visibleCells_.erase(it);
        recycleCell(cell, path);
    }
    for (const auto& path : wanted) {
        auto found = visibleCells_.find(path);
        if (found != visibleCells_.end()) {
            showCell(found->second, path, false);
            continue;
        }
        auto cell = makeCell(path);
        // Entered before the delegate is told, so that cellForRowAtIndexPath() and
        // indexPathForCell() already find the cell in that callback. The callback comes after
        // showCell(), which would otherwise overwrite the selection or highlight the delegate
        // sets.
        visibleCells_[path] = cell;
        showCell(cell, path, true);
        if (auto delegate = this->delegate()) delegate->willDisplayCell(sharedTable(), cell, path);
    }
}

UITableViewCellPtr UITableView::makeCell(NSIndexPath indexPath) {
    UITableViewCellPtr cell;
    if (auto dataSource = this->dataSource()) cell = dataSource->cellForRowAtIndexPath(sharedTable(), indexPath);
    // Callers use the cell without a check, so a missing one is logged and replaced by an empty
    // cell.
    if (!cell) {
        Log::error("UITableView: the data source gave no cell for row {} of section {}", indexPath.row, indexPath.section);
        cell = UITableViewCell::create();
    }
    return cell;
}

void UITableView::showCell(const UITableViewCellPtr& cell, NSIndexPath indexPath, bool isNew) {
    CGRect frame = model_.rowRect(indexPath, bounds().size.width);
    // Has to be compared before the new frame is set.
    bool resized = !(cell->frame().size == frame.size);
    cell->setFrame(frame);
    // A row coming into view, or whose separator moves, is laid out again;
    // one that only scrolls along is not.
    if (isNew) cell->setNeedsLayout();
    // With no inset set on the table, the cell keeps its own.
    if (separatorInset_ && !(cell->separatorInset_ == *separatorInset_)) {
        cell->separatorInset_ = *separatorInset_;
        cell->setNeedsLayout();
    }
    cell->setSeparator(separatorStyle_ != UITableViewCellSeparatorStyleNone, separatorColor_);
    if (isNew) {
        // Selection is kept in the model, as a reused cell still carries the look of its last row.
        // The new row's state replaces it here.
        auto* row = model_.row(indexPath);
        cell->setSelected(row && row->selected);
        cell->setHighlighted(false);
        if (cell->isEditing() != editing_) cell->setEditingAnimated(editing_, false);
        // Inserted low in the order, just above the background view, so that floating headers and
        // footers stay on top.
        if (cell->superview().get() != this) insertSubviewAtIndex(cell, backgroundView_ ? 1 : 0);
    }
    if (isNew || resized) cell->layoutIfNeeded();
}

void UITableView::recycleCell(const UITableViewCellPtr& cell, NSIndexPath indexPath) {
    // A highlight does not outlast the cell; the row comes back without it.
    if (highlightedRow_ == indexPath) highlightedRow_.reset();
    cell->removeFromSuperview();
    // A cell put away with its delete button uncovered would otherwise come back open on another
    // row.
    if (cell->swipeOffset_ != 0) cell->setSwipeOffset(0, {});
    cellQueue_.enqueue(cell->reuseIdentifier(), cell);
    if (auto delegate = this->delegate()) delegate->didEndDisplayingCell(sharedTable(), cell, indexPath);
}

void UITableView::recycleSectionView(const UIViewPtr& view) {
    view->removeFromSuperview();
    // Other kinds of view supplied by the delegate have no reuse identifier, so they are only
    // taken off the table.
    if (auto reusable = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view)) {
        headerFooterQueue_.enqueue(reusable->reuseIdentifier(), reusable);
    }
}

void UITableView::recycleAllViews() {
    // recycleCell() calls the delegate, which may ask the table back. Walking through a local copy
    // keeps the loop valid, and the table already reports no visible cells.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (const auto& [path, cell] : cells) recycleCell(cell, path);
    for (const auto& [section, view] : visibleHeaders_) recycleSectionView(view);
    for (const auto& [section, view] : visibleFooters_) recycleSectionView(view);
    visibleHeaders_.clear();
    visibleFooters_.clear();
    highlightedRow_.reset();
}

void UITableView::placeSectionViews(bool footers) {
    auto& shown = footers ? visibleFooters_ : visibleHeaders_;
    CGRect visible = bounds();
    double width = visible.size.width;
    double visibleTop = CGRectGetMinY(visible) + contentInset().top;
    double visibleBottom = CGRectGetMaxY(visible) - contentInset().bottom;
    auto self = sharedTable();
    std::map<int64_t, UIViewPtr> kept;
    for (int64_t s = 0; s < model_.numberOfSections(); ++s) {
        CGRect rect = footers ? model_.footerRect(s, width) : model_.headerRect(s, width);
        // A section view without height is not asked for at all.
        if (rect.size.height <= 0) continue;
        if (style_ == UITableViewStylePlain) {
            // Floating: held at the edge of the visible area while the section is in view.
            CGRect section = model_.sectionRect(s, width);
            if (!footers) {
                // For a section from 100 to 400 with a header of 22 and no footer the limit is
                // 378. With the visible top at 200 the header floats at 200; at 390 it stays at
                // 378 and is pushed out with its section.
                double limit = CGRectGetMaxY(section) - model_.footerRect(s, width).size.height - rect.size.height;
                rect.origin.y = std::max(rect.origin.y, std::min(visibleTop, limit));
            } else {
                // The mirror image for footers. In a section from 100 to 900 with header and
                // footer of 22, a visible bottom of 600 holds the footer at 578 instead of 878,
                // but it does not rise above 122, where the header ends.
                double limit = section.origin.y + model_.headerRect(s, width).size.height;
                rect.origin.y = std::min(rect.origin.y, std::max(visibleBottom - rect.size.height, limit));
            }
        }
        if (!CGRectIntersectsRect(rect, visible)) continue;
        UIViewPtr view;
        if (auto it = shown.find(s); it != shown.end()) {
            view = it->second;
            // Views still in view are taken out of the old map, so whatever remains there after
            // the loop has left the view and is recycled.
            shown.erase(it);
        } else {
            auto delegate = this->delegate();
            // A view from the delegate wins over a title from the data source.
            view = delegate ? (footers ? delegate->viewForFooterInSection(self, s) : delegate->viewForHeaderInSection(self, s))
                            : nullptr;
            if (!view) {
                auto dataSource = this->dataSource();
                auto title = dataSource ? (footers ? dataSource->titleForFooterInSection(self, s)
                                                   : dataSource->titleForHeaderInSection(self, s))
                                        : std::nullopt;
                if (title) {
                    auto titled = headerFooterQueue_.dequeue(kTitleViewIdentifier);
                    titled->textLabel()->setText(*title);
                    view = titled;
                }
            }
            // The space stays reserved though nothing fills it, and the question is put again on
            // the next pass.
            if (!view) continue;
        }
        view->setFrame(rect);
        // A new view lands on top. One already there is moved only if a cell has come to lie over
        // it, which spares reordering the subviews at each scroll step.
        if (view->superview().get() != this) addSubview(view);
        else if (hasCellAbove(view)) bringSubviewToFront(view);
        kept[s] = view;
    }
    for (const auto& [section, view] : shown) recycleSectionView(view);
    shown = std::move(kept);
}

bool UITableView::hasCellAbove(const UIViewPtr& view) const {
    const auto& views = subviews();
    auto it = std::find(views.begin(), views.end(), view);
    // Later subviews lie in front, so only those from the view onwards matter. A view that is not
    // a subview gives an empty range and false.
    return std::any_of(it, views.end(), [](const UIViewPtr& above) {
        return std::dynamic_pointer_cast<UITableViewCell>(above) != nullptr;
    });
}

void UITableView::placeTableHeaderAndFooter() {
    double width = bounds().size.width;
    if (tableHeaderView_) tableHeaderView_->setFrame(CGRectMake(0, 0, width, model_.headerViewHeight));
    // Placed from the model, as the footer moves whenever a height above it changes.
    if (tableFooterView_) tableFooterView_->setFrame(model_.footerViewRect(width));
}

// Selection.

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() {
    auto rows = indexPathsForSelectedRows();
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() {
    ensureLoaded();
    std::vector<NSIndexPath> rows;
    // Goes through the whole model, because rows out of view can be selected as well; the cost
    // grows with the number of rows.
    for (int64_t s = 0; s < model_.numberOfSections(); ++s) {
        const auto& section = model_.sections[static_cast<std::size_t>(s)];
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            if (section.rows[r].selected) rows.push_back({s, static_cast<int64_t>(r)});
        }
    }
    return rows;
}

void UITableView::setRowSelected(NSIndexPath indexPath, bool selected) {
    // The model remembers the state for rows without a cell, and showCell() applies it when they
    // appear.
    if (auto* row = model_.row(indexPath)) row->selected = selected;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(selected);
}

// Selection by code: the delegate is not asked or told, unlike in selectRowByUser(). No index path
// clears the selection.
void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool, UITableViewScrollPosition position) {
    ensureLoaded();
    if (!allowsMultipleSelection || !indexPath) {
        for (const auto& path : indexPathsForSelectedRows()) {
            if (path != indexPath) setRowSelected(path, false);
        }
    }
    // A row that does not exist ends here, after the earlier selection may already have been
    // cleared.
    if (!indexPath || !model_.contains(*indexPath)) return;
    setRowSelected(*indexPath, true);
    if (position != UITableViewScrollPositionNone) scrollToRowAtIndexPath(*indexPath, position, false);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath indexPath, bool) {
    ensureLoaded();
    setRowSelected(indexPath, false);
}

void UITableView::selectRowByUser(NSIndexPath indexPath) {
    if (!allowsSelection || !model_.contains(indexPath)) return;
    auto self = sharedTable();
    auto delegate = this->delegate();
    const auto* row = model_.row(indexPath);
    // With multiple selection, a tap on a selected row takes it out again, if the delegate agrees.
    if (allowsMultipleSelection && row->selected) {
        auto target = delegate ? delegate->willDeselectRowAtIndexPath(self, indexPath) : std::optional(indexPath);
        if (!target) return;
        setRowSelected(*target, false);
        if (delegate) delegate->didDeselectRowAtIndexPath(self, *target);
        return;
    }
    auto target = delegate ? delegate->willSelectRowAtIndexPath(self, indexPath) : std::optional(indexPath);
    // The delegate may refuse or name another row, so its answer is checked against the model
    // again.
    if (!target || !model_.contains(*target)) return;
    if (!allowsMultipleSelection) {
        for (const auto& path : indexPathsForSelectedRows()) {
            // A row that is already selected stays so without a deselect callback, but
            // didSelectRowAtIndexPath is still called for it.
            if (path == *target) continue;
            setRowSelected(path, false);
            if (delegate) delegate->didDeselectRowAtIndexPath(self, path);
        }
    }
    setRowSelected(*target, true);
    if (delegate) delegate->didSelectRowAtIndexPath(self, *target);
}

std::optional<NSIndexPath> UITableView::rowOfTouch(const std::shared_ptr<UITouch>& touch) {
    // Climbs from the touched view to the nearest cell. Touches on headers or bare table reach the
    // table itself and give no row; a cell that is not shown by this table gives none either.
    for (auto view = touch->view(); view && view.get() != this; view = view->superview()) {
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(view)) return indexPathForCell(cell);
    }
    return std::nullopt;
}

void UITableView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (swipedRow_) return;  // this touch closes the delete button
    auto path = rowOfTouch(touches.front());
    if (!path) {
        UIScrollView::touchesBegan(touches, event);
        return;
    }
    auto delegate = this->delegate();
    if (!allowsSelection || (delegate && !delegate->shouldHighlightRowAtIndexPath(sharedTable(), *path))) return;
    highlightedRow_ = path;
    if (auto cell = cellForRowAtIndexPath(*path)) cell->setHighlighted(true);
}

void UITableView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    if (swipedRow_) {
        // The touch is used up by closing the button and selects nothing.
        hideDeleteConfirmation();
        return;
    }
    auto path = rowOfTouch(touches.front());
    if (!path) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    if (highlightedRow_) {
        if (auto cell = cellForRowAtIndexPath(*highlightedRow_)) cell->setHighlighted(false);
        highlightedRow_.reset();
    }
    // Only a finger that lifts over the row it came down on selects it.
    auto cell = cellForRowAtIndexPath(*path);
    if (cell && cell->pointInside(touches.front()->locationInView(cell), event)) selectRowByUser(*path);
}

void UITableView::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // A cancelled touch drops the highlight without selecting.
    if (highlightedRow_) {
        if (auto cell = cellForRowAtIndexPath(*highlightedRow_)) cell->setHighlighted(false);
        highlightedRow_.reset();
        return;
    }
    UIScrollView::touchesCancelled(touches, event);
}

// Editing.

void UITableView::setEditingAnimated(bool editing, bool animated) {
    hideDeleteConfirmation();
    // Shown cells are switched below; cells that come into view later take the mode from editing_
    // in showCell().
    editing_ = editing;
    for (const auto& [path, cell] : visibleCells_) cell->setEditingAnimated(editing, animated);
}

bool UITableView::canSwipeToDelete(NSIndexPath indexPath) {
    auto dataSource = this->dataSource();
    // A row can be swiped only if the data source handles the commit and allows editing, and the
    // style is delete, which is also the default without a delegate.
    if (!dataSource || !dataSource->implementsCommitEditingStyle()) return false;
    auto self = sharedTable();
    if (!dataSource->canEditRowAtIndexPath(self, indexPath)) return false;
    auto delegate = this->delegate();
    UITableViewCellEditingStyle style = delegate ? delegate->editingStyleForRowAtIndexPath(self, indexPath)
                                                 : UITableViewCellEditingStyleDelete;
    return style == UITableViewCellEditingStyleDelete;
}

std::string UITableView::deleteTitle(NSIndexPath indexPath) {
    auto delegate = this->delegate();
    return delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(sharedTable(), indexPath) : "删除";
}

bool UITableView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer) {
    if (gestureRecognizer != swipePan_) {
        bool begins = UIScrollView::gestureRecognizerShouldBegin(gestureRecognizer);
        // A drag of the list puts an uncovered delete button away.
        if (begins && gestureRecognizer == panGestureRecognizer()) hideDeleteConfirmation();
        return begins;
    }
    if (editing_) return false;
    CGPoint translation = swipePan_->translationInView(sharedView());
    // The swipe has to be more sideways than vertical: (-30, 12) passes, while (-10, 12) is
    // refused and left to scrolling.
    if (std::fabs(translation.x) <= std::fabs(translation.y)) return false;
    if (swipedRow_) return translation.x > 0;  // a swipe back closes it
    auto path = indexPathForRowAtPoint(swipePan_->locationInView(sharedView()));
    return translation.x < 0 && path && canSwipeToDelete(*path);
}

void UITableView::handleSwipe(const NSObjectPtr&) {
    auto self = sharedTable();
    double dx = swipePan_->translationInView(self).x;
    switch (swipePan_->state()) {
    case UIGestureRecognizerStateBegan: {
        if (!swipedRow_) {
            auto path = indexPathForRowAtPoint(swipePan_->locationInView(self));
            // swipedRow_ stays empty here, so the later states of this gesture move no cell.
            if (!path) return;
            swipedRow_ = path;
            // The matching end callback comes from hideDeleteConfirmation(), so a row must be
            // closed through it.
            if (auto delegate = this->delegate()) delegate->willBeginEditingRowAtIndexPath(self, *path);
        }
        auto cell = cellForRowAtIndexPath(*swipedRow_);
        // A swipe on an open row continues from where the cell stands: from -80, a drag of 30
        // gives -50, and one of 100 stops at 0.
        swipeStartOffset_ = cell ? cell->swipeOffset_ : 0;
        [[fallthrough]];
    }
    case UIGestureRecognizerStateChanged:
        if (auto cell = swipedRow_ ? cellForRowAtIndexPath(*swipedRow_) : nullptr) {
            cell->setSwipeOffset(std::min(0.0, swipeStartOffset_ + dx), deleteTitle(*swipedRow_));
        }
        break;
    case UIGestureRecognizerStateEnded:
    case UIGestureRecognizerStateCancelled: {
        auto cell = swipedRow_ ? cellForRowAtIndexPath(*swipedRow_) : nullptr;
        // Opens fully past half the button's width, or on a quick flick to the left even if the
        // cell has moved less. A cancelled gesture closes the row however far it was pulled.
        bool open = cell && swipePan_->state() == UIGestureRecognizerStateEnded &&
                    (cell->swipeOffset_ < -UITableViewCell::kDeleteButtonWidth / 2 ||
                     swipePan_->velocityInView(self).x < -300);
        if (!open) {
            hideDeleteConfirmation();
            return;
        }
        cell->setSwipeOffset(-UITableViewCell::kDeleteButtonWidth, deleteTitle(*swipedRow_));
        auto button = cell->deleteConfirmationButton();
        // A cell may be opened more than once, so earlier targets are cleared to leave a single
        // action on the button.
        button->removeTarget(nullptr, "", UIControlEventAllEvents);
        button->addTarget(self, "deleteConfirmed:", UIControlEventTouchUpInside);
        break;
    }
    default: break;
    }
}

void UITableView::deleteConfirmed(const NSObjectPtr&) {
    if (!swipedRow_) return;
    // Copied, because hiding the button empties swipedRow_. The row is closed before the commit,
    // in which the data source may delete it and shift the numbering.
    NSIndexPath path = *swipedRow_;
    auto self = sharedTable();
    hideDeleteConfirmation();
    if (auto dataSource = this->dataSource()) dataSource->commitEditingStyle(self, UITableViewCellEditingStyleDelete, path);
}

void UITableView::hideDeleteConfirmation() {
    if (!swipedRow_) return;
    auto path = *swipedRow_;
    // Emptied before the delegate is called, so that a call back into this method returns at once
    // and the end is reported a single time.
    swipedRow_.reset();
    if (auto cell = cellForRowAtIndexPath(path)) cell->setSwipeOffset(0, {});
    if (auto delegate = this->delegate()) delegate->didEndEditingRowAtIndexPath(sharedTable(), path);
}

// The template-cell helper's slot.

std::optional<double> UITableView::cachedHeightForRowAtIndexPath(NSIndexPath indexPath) {
    ensureLoaded();
    auto* row = model_.row(indexPath);
    // No value means either that nothing is cached or that the row does not exist.
    return row ? row->cachedHeight : std::nullopt;
}

void UITableView::setCachedHeightForRowAtIndexPath(NSIndexPath indexPath, double height) {
    ensureLoaded();
    // A height for a row outside the table is dropped.
    if (auto* row = model_.row(indexPath)) row->cachedHeight = height;
}
