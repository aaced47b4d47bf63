/*
 * Shows a data source's items as cells placed by a layout, holding views just for what meets the
 * visible rectangle. Counts and selection live in sections_, shown views in visibleCells_ and
 * visibleSupplementary_, spare ones in reuse queues. Scrolling, reloads, updates and a new layout
 * lead to layoutVisibleContent, which loads counts, prepares the layout, sets the content size and
 * lets placeViews recycle, fetch and position views. Counts must be loaded before the layout is
 * prepared, and the layout prepared before it gives attributes. Touches on cells drive highlight
 * and selection; others go to the scroll view.
 */
#include "UICollectionView.h"

#include <algorithm>

#include "Log.h"
#include "UICollectionViewFlowLayout.h"

std::shared_ptr<UICollectionView> UICollectionView::create(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout) {
    return createObject<UICollectionView>(
        [&](UICollectionView& view) { return view.initWithFrameCollectionViewLayout(frame, layout); });
}

bool UICollectionView::initWithFrame(CGRect frame) {
    return initWithFrameCollectionViewLayout(frame, UICollectionViewFlowLayout::create());
}

bool UICollectionView::initWithFrameCollectionViewLayout(CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout) {
    // layout_ is still null while the base initialises, which is why contentOffsetDidChange and
    // layoutVisibleContent check it.
    if (!UIScrollView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::blackColor());
    setCollectionViewLayout(layout ? layout : UICollectionViewFlowLayout::create());
    return true;
}

std::shared_ptr<UICollectionView> UICollectionView::sharedCollection() const {
    return std::static_pointer_cast<UICollectionView>(sharedView());
}

// A null layout is ignored, so once initialisation has set one, layout_ stays non-null here; most
// methods dereference it unchecked and rely on that.
void UICollectionView::setCollectionViewLayout(const std::shared_ptr<UICollectionViewLayout>& layout) {
    if (!layout || layout == layout_) return;
    // The old layout loses its link to this view before the new one gains it, so two layouts do
    // not both point here.
    if (layout_) layout_->collectionView_.reset();
    layout_ = layout;
    layout_->collectionView_ = sharedCollection();
    // The new layout may hold results from earlier use, so it is marked stale and prepared again
    // for this view's bounds and counts.
    layout_->valid_ = false;
    layoutVisibleContent();
}

// Nothing is read from the source yet. Clearing loaded_ makes the next layout pass or count
// question go through ensureLoaded, which recycles the old source's views and reads the new
// counts.
void UICollectionView::setDataSource(const std::weak_ptr<UICollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

// The delegate is kept twice: here with its collection type for item callbacks, and in the base
// class for scroll callbacks.
void UICollectionView::setDelegate(const std::weak_ptr<UICollectionViewDelegate>& delegate) {
    collectionDelegate_ = delegate;
    UIScrollView::setDelegate(std::weak_ptr<UIScrollViewDelegate>(delegate));
    if (layout_) layout_->valid_ = false;  // a flow layout reads the delegate
    setNeedsLayout();
}

void UICollectionView::setBackgroundView(const UIViewPtr& view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = view;
    if (view) {
        // Index 0 keeps the background behind the cells, which are added later or brought to the
        // front by stackViews.
        insertSubviewAtIndex(view, 0);
        view->setFrame(bounds());
    }
}

// Reuse.

void UICollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    cellQueue_.registerFactory(identifier, std::move(factory));
}

void UICollectionView::registerSupplementaryViewFactory(const std::string& kind, const std::string& identifier,
                                                        ViewFactory factory) {
    supplementaryQueues_[kind].registerFactory(identifier, std::move(factory));
}

// Meant to be called from the data source's cellForItemAtIndexPath. The cell comes with the frame
// the layout plans for the item, or a zero frame if the layout has no attributes for it;
// placeViews applies the full attributes afterwards.
UICollectionViewCellPtr UICollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                 NSIndexPath indexPath) {
    prepareLayoutIfNeeded();
    auto attributes = layout_->layoutAttributesForItemAtIndexPath(indexPath);
    CGRect frame = attributes ? attributes->frame : CGRectZero;
    auto cell = cellQueue_.dequeue(identifier, frame);
    // An unregistered identifier is logged and answered with a plain cell, so the caller gets a
    // usable object either way.
    if (!cell) {
        Log::error("UICollectionView: no cell class registered for the identifier \"{}\"", identifier);
        cell = UICollectionViewCell::create(frame);
    }
    // recycleCell files the cell under this identifier, so it must match the one the cell was
    // asked for; otherwise a later dequeue would look in the wrong place.
    cell->reuseIdentifier_ = identifier;
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& kind, const std::string& identifier, NSIndexPath indexPath) {
    // Works like the cell version, except that each kind has its own queue, so the same identifier
    // can be registered for two kinds without mixing their views.
    prepareLayoutIfNeeded();
    auto attributes = layout_->layoutAttributesForSupplementaryViewOfKind(kind, indexPath);
    CGRect frame = attributes ? attributes->frame : CGRectZero;
    auto view = supplementaryQueues_[kind].dequeue(identifier, frame);
    if (!view) {
        Log::error("UICollectionView: no view class registered for the kind \"{}\" and the identifier \"{}\"", kind,
                   identifier);
        view = UICollectionReusableView::create(frame);
    }
    view->reuseIdentifier_ = identifier;
    return view;
}

// Data.

void UICollectionView::loadCounts() {
    // The old items go with their selected flags, so a reload also drops the selection.
    sections_.clear();
    // Set before the data source is asked: if it calls back into numberOfSections, ensureLoaded
    // returns at once instead of recursing.
    loaded_ = true;
    auto dataSource = this->dataSource();
    if (!dataSource) return;
    auto self = sharedCollection();
    // Negative counts are treated as zero, since a negative number cast to size_t would ask for an
    // enormous resize.
    int64_t count = std::max<int64_t>(0, dataSource->numberOfSectionsInCollectionView(self));
    sections_.resize(static_cast<std::size_t>(count));
    for (int64_t s = 0; s < count; ++s) {
        sections_[static_cast<std::size_t>(s)].items.resize(
            static_cast<std::size_t>(std::max<int64_t>(0, dataSource->numberOfItemsInSection(self, s))));
    }
}

// Gate for code that reads sections_. Views of the old data are recycled before the counts change,
// and the layout is marked stale because it was prepared for the old counts.
void UICollectionView::ensureLoaded() {
    if (loaded_) return;
    recycleAll();
    loadCounts();
    layout_->valid_ = false;
}

// Range check to make before indexing sections_, which is not bounds-checked. With sections of 3
// and 0 items, {0, 2} is held, while {0, 3}, {1, 0} and {2, 0} are not.
bool UICollectionView::holds(NSIndexPath indexPath) const {
    return indexPath.section >= 0 && indexPath.section < static_cast<int64_t>(sections_.size()) && indexPath.row >= 0 &&
           indexPath.row < static_cast<int64_t>(sections_[static_cast<std::size_t>(indexPath.section)].items.size());
}

int64_t UICollectionView::numberOfSections() {
    ensureLoaded();
    return static_cast<int64_t>(sections_.size());
}

int64_t UICollectionView::numberOfItemsInSection(int64_t section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int64_t>(sections_.size())) return 0;
    return static_cast<int64_t>(sections_[static_cast<std::size_t>(section)].items.size());
}

// Throws away shown views, counts and selection, then lays out again at once instead of waiting
// for layoutSubviews.
void UICollectionView::reloadData() {
    recycleAll();
    loadCounts();
    layout_->valid_ = false;
    layoutVisibleContent();
    CGPoint offset = contentOffset();
    CGPoint high = maximumContentOffset();
    // With less content the old offset may lie past the end: {0, 900} with a maximum of {0, 300}
    // becomes {0, 300}. During a drag the offset is left alone so the content does not jump under
    // the finger.
    if ((offset.x > high.x || offset.y > high.y) && !isDragging()) {
        setContentOffset({std::min(offset.x, high.x), std::min(offset.y, high.y)});
    }
}

// Updates.

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           const std::function<void(bool finished)>& completion) {
    // Batches may nest, and the recorded updates are applied when the outermost one ends. With one
    // batch inside another the depth goes 1, 2, 1, 0, and applyUpdates runs at 0.
    ++batchDepth_;
    if (updates) updates();
    if (--batchDepth_ == 0) applyUpdates();
    if (completion) completion(true);
}

// Outside a batch the update is applied at once, so the data source must already report the new
// counts when an insert, delete or move is called.
void UICollectionView::recordUpdate(const std::function<void(SectionedUpdates&)>& record) {
    record(pendingUpdates_);
    if (batchDepth_ == 0) applyUpdates();
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    recordUpdate([&](SectionedUpdates& updates) { updates.insertedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    recordUpdate([&](SectionedUpdates& updates) { updates.deletedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    recordUpdate([&](SectionedUpdates& updates) { updates.reloadedItems.insert(indexPaths.begin(), indexPaths.end()); });
}

void UICollectionView::moveItemAtIndexPath(NSIndexPath indexPath, NSIndexPath newIndexPath) {
    recordUpdate([&](SectionedUpdates& updates) { updates.movedItems.push_back({indexPath, newIndexPath}); });
}

void UICollectionView::insertSections(const std::vector<int64_t>& sections) {
    recordUpdate([&](SectionedUpdates& updates) { updates.insertedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::deleteSections(const std::vector<int64_t>& sections) {
    recordUpdate([&](SectionedUpdates& updates) { updates.deletedSections.insert(sections.begin(), sections.end()); });
}

void UICollectionView::reloadSections(const std::vector<int64_t>& sections) {
    // A reload is recorded as deleting and inserting the same index: reloading section 2 puts 2 in
    // both sets. The section may therefore come back with a different number of items.
    recordUpdate([&](SectionedUpdates& updates) {
        updates.deletedSections.insert(sections.begin(), sections.end());
        updates.insertedSections.insert(sections.begin(), sections.end());
    });
}

// Carries shown cells across the recorded changes, so an item that only shifts keeps its cell. The
// cells are parked in their items, the edits rearrange the items, and the cells are then collected
// under their new paths.
void UICollectionView::applyUpdates() {
    // Taken out and reset first, so updates recorded by callbacks during this pass start a set of
    // their own.
    SectionedUpdates updates = std::move(pendingUpdates_);
    pendingUpdates_ = SectionedUpdates{};
    // Without loaded counts there is nothing to edit; a reload reads the data source, which
    // already reflects the changes.
    if (!loaded_) {
        reloadData();
        return;
    }
    if (updates.empty()) return;
    auto dataSource = this->dataSource();
    auto self = sharedCollection();
    std::vector<int64_t> counts;
    if (dataSource) {
        int64_t sections = std::max<int64_t>(0, dataSource->numberOfSectionsInCollectionView(self));
        for (int64_t s = 0; s < sections; ++s) counts.push_back(std::max<int64_t>(0, dataSource->numberOfItemsInSection(self, s)));
    }
    // Each cell rides along with its item. If item 0 is deleted, the cell parked at item 1 is
    // found at item 0 afterwards.
    for (const auto& [path, cell] : visibleCells_) {
        if (holds(path)) sections_[static_cast<std::size_t>(path.section)].items[static_cast<std::size_t>(path.row)].cell = cell;
    }
    std::vector<Item> removed;
    bool applied = applySectionedUpdates(sections_, &Section::items, updates, counts, removed);
    std::map<NSIndexPath, UICollectionViewCellPtr> moved;
    // Collects the cells by their new paths and empties the items again, so that outside this
    // method visibleCells_ is what tracks shown cells. This also runs when the edits failed,
    // before the reload below.
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto& items = sections_[s].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].cell) moved[{static_cast<int64_t>(s), static_cast<int64_t>(i)}] = std::move(items[i].cell);
            items[i].cell = nullptr;
        }
    }
    // visibleCells_ still has the old paths here, so reloadData can recycle those cells in the
    // usual way.
    if (!applied) {
        Log::error("UICollectionView: the updates do not lead to the data source's counts; reloading all items");
        reloadData();
        return;
    }
    // A cell that no item carries any more has lost its place. The delegate hears of it with the
    // path it had before the update.
    for (const auto& [path, cell] : visibleCells_) {
        bool kept = std::any_of(moved.begin(), moved.end(),
                                [&cell = cell](const auto& entry) { return entry.second == cell; });
        if (!kept) recycleCell(cell, path);
    }
    visibleCells_ = std::move(moved);
    // Supplementary views are not carried by items, so their paths may now be wrong. They go back
    // to the queues and placeViews asks for them again.
    for (const auto& [key, view] : visibleSupplementary_) recycleSupplementary(key.first, view);
    visibleSupplementary_.clear();
    layout_->valid_ = false;
    layoutVisibleContent();
}

// Layout.

void UICollectionView::prepareLayoutIfNeeded() {
    ensureLoaded();
    if (layout_->valid_) return;
    // Marked valid before the work: a layout that asks this view for attributes or counts while
    // preparing does not start a second preparation, and an invalidation made during prepareLayout
    // is not overwritten afterwards.
    layout_->valid_ = true;
    layout_->prepareLayout();
}

// Scrolling brings new items into view, so views are placed on each change of offset. The layout
// is prepared again only if it is stale or says the new bounds matter to it.
void UICollectionView::contentOffsetDidChange() {
    UIScrollView::contentOffsetDidChange();
    if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->valid_ = false;
    layoutVisibleContent();
}

// Leaves the stopping point of a released scroll to the layout, which can return something other
// than the proposed offset, such as an item's edge.
CGPoint UICollectionView::restingOffsetForRelease(CGPoint proposed, CGPoint velocity) {
    return layout_->targetContentOffsetForProposedContentOffsetWithScrollingVelocity(proposed, velocity);
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->valid_ = false;
    layoutVisibleContent();
    // The bounds move with the scroll offset, so the background is set to them again to keep
    // filling the visible area.
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

void UICollectionView::layoutVisibleContent() {
    // Setting the content size or placing views can move the offset or ask for layout again, which
    // leads back here. Such a nested call just leaves a note, and the running pass goes round once
    // more.
    if (layingOut_) {
        layoutAgain_ = true;
        return;
    }
    // Without a source and before any load there is nothing to show. Once loaded, the pass runs
    // even without a source, so that views left over can be removed.
    if (!layout_ || (!loaded_ && !dataSource())) return;
    auto self = sharedCollection();
    layingOut_ = true;
    // Four rounds at most, so a layout and a delegate that keep disturbing each other cannot loop
    // forever.
    for (int round = 0; round < 4; ++round) {
        layoutAgain_ = false;
        prepareLayoutIfNeeded();
        setContentSize(layout_->collectionViewContentSize());
        placeViews();
        if (!layoutAgain_) break;
    }
    layingOut_ = false;
}

void UICollectionView::placeViews() {
    auto self = sharedCollection();
    // These two maps answer which views stay; order keeps the layout's own sequence, which later
    // settles ties between equal zIndex values.
    std::map<NSIndexPath, UICollectionViewLayoutAttributesPtr> cells;
    std::map<SupplementaryKey, UICollectionViewLayoutAttributesPtr> supplementary;
    std::vector<UICollectionViewLayoutAttributesPtr> order;
    // A layout may answer more than the rectangle asked for (some answer
    // everything they hold): only what meets the visible rectangle gets a
    // view.
    const CGRect visible = bounds();
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(visible)) {
        if (!attributes || !CGRectIntersectsRect(attributes->frame, visible)) continue;
        if (attributes->representedElementCategory() == UICollectionElementCategoryCell) {
            // A path outside the loaded counts is dropped here, because the selected flag is later
            // read from sections_ without a check.
            if (!holds(attributes->indexPath)) continue;
            cells[attributes->indexPath] = attributes;
        } else if (attributes->representedElementCategory() == UICollectionElementCategorySupplementaryView) {
            supplementary[{attributes->representedElementKind(), attributes->indexPath}] = attributes;
        } else {
            // Elements that are neither cells nor supplementary views get no view.
            continue;
        }
        order.push_back(attributes);
    }
    // Views leave before others come, so the newcomers can reuse them.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (cells.count(it->first)) {
            ++it;
            continue;
        }
        // Copied out before the erase, which destroys the map entry; the copy keeps the cell alive
        // for recycleCell.
        auto [path, cell] = *it;
        it = visibleCells_.erase(it);
        recycleCell(cell, path);
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (supplementary.count(it->first)) {
            ++it;
            continue;
        }
        auto [key, view] = *it;
        it = visibleSupplementary_.erase(it);
        recycleSupplementary(key.first, view);
    }

    auto delegate = this->delegate();
    auto dataSource = this->dataSource();
    std::vector<std::pair<int64_t, UIViewPtr>> stacking;
    for (const auto& attributes : order) {
        if (attributes->representedElementCategory() == UICollectionElementCategoryCell) {
            NSIndexPath path = attributes->indexPath;
            // Creates an empty entry for a path not yet shown, and the null pointer marks it as
            // new. Cells already shown are kept, so the data source is not asked for them again.
            auto& cell = visibleCells_[path];
            bool isNew = !cell;
            if (isNew) {
                cell = dataSource ? dataSource->cellForItemAtIndexPath(self, path) : nullptr;
                if (!cell) {
                    Log::error("UICollectionView: the data source gave no cell for item {} of section {}", path.row,
                               path.section);
                    cell = UICollectionViewCell::create();
                }
                // A reused cell still carries the state of its last item. Selection is restored
                // from the item, which remembers it while off screen, and the highlight is
                // cleared.
                cell->setSelected(sections_[static_cast<std::size_t>(path.section)].items[static_cast<std::size_t>(path.row)].selected);
                cell->setHighlighted(false);
                if (cell->superview().get() != this) addSubview(cell);
            }
            // Attributes are applied to old and new cells alike, since the layout may have moved
            // them. For a new cell this comes before willDisplayCell, so the delegate sees it in
            // its final geometry.
            apply(attributes, cell);
            if (isNew && delegate) delegate->willDisplayCell(self, cell, path);
            stacking.push_back({attributes->zIndex, cell});
        } else {
            SupplementaryKey key{attributes->representedElementKind(), attributes->indexPath};
            auto found = visibleSupplementary_.find(key);
            std::shared_ptr<UICollectionReusableView> view;
            bool isNew = found == visibleSupplementary_.end();
            if (isNew) {
                view = dataSource ? dataSource->viewForSupplementaryElementOfKind(self, key.first, key.second) : nullptr;
                // A missing supplementary view is simply skipped. No entry is stored, so the data
                // source is asked again on the next pass.
                if (!view) continue;
                visibleSupplementary_[key] = view;
                if (view->superview().get() != this) addSubview(view);
            } else {
                view = found->second;
            }
            apply(attributes, view);
            if (isNew && delegate) delegate->willDisplaySupplementaryView(self, view, key.first, key.second);
            stacking.push_back({attributes->zIndex, view});
        }
    }
    stackViews(stacking);
}

void UICollectionView::apply(const UICollectionViewLayoutAttributesPtr& attributes,
                             const std::shared_ptr<UICollectionReusableView>& view) {
    // The frame is set under the identity transform, because in UIKit a frame is not meaningful
    // while another transform is in force. The attributes' transform follows once size and
    // position are fixed.
    view->setTransform(CGAffineTransformIdentity);
    view->setFrame(attributes->frame);
    view->setTransform(attributes->transform);
    view->setAlpha(attributes->alpha);
    view->setHidden(attributes->hidden);
    view->applyLayoutAttributes(attributes);
}

void UICollectionView::stackViews(const std::vector<std::pair<int64_t, UIViewPtr>>& order) {
    auto wanted = order;
    // Lower zIndex goes further back, and the stable sort keeps the layout's order among equals:
    // A, B, C with 1, 0, 1 become B, A, C.
    std::stable_sort(wanted.begin(), wanted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only when the subviews stand in another order (a reorder asks for layout again).
    std::vector<UIView*> current;
    for (const auto& view : subviews()) {
        if (std::any_of(wanted.begin(), wanted.end(), [&](const auto& entry) { return entry.second == view; })) {
            current.push_back(view.get());
        }
    }
    bool inOrder = current.size() == wanted.size() &&
                   std::equal(current.begin(), current.end(), wanted.begin(),
                              [](UIView* view, const auto& entry) { return view == entry.second.get(); });
    if (inOrder) return;
    // Bringing each view to the front from lowest to highest leaves the highest on top.
    for (const auto& [z, view] : wanted) bringSubviewToFront(view);
}

// Takes a cell off the screen and offers it for reuse. The caller looks after visibleCells_, and
// the delegate is told last, when the cell has already left its superview and joined the queue.
void UICollectionView::recycleCell(const UICollectionViewCellPtr& cell, NSIndexPath indexPath) {
    // The highlight belongs to a path, so it must not outlive the cell shown there; touchesEnded
    // would otherwise act on whatever cell came next.
    if (highlightedItem_ == indexPath) highlightedItem_.reset();
    cell->removeFromSuperview();
    cellQueue_.enqueue(cell->reuseIdentifier(), cell);
    if (auto delegate = this->delegate()) delegate->didEndDisplayingCell(sharedCollection(), cell, indexPath);
}

void UICollectionView::recycleSupplementary(const std::string& kind, const std::shared_ptr<UICollectionReusableView>& view) {
    view->removeFromSuperview();
    supplementaryQueues_[kind].enqueue(view->reuseIdentifier(), view);
}

void UICollectionView::recycleAll() {
    // The map is emptied before the delegate is called for each cell, so a delegate that asks for
    // visible cells gets none, and the loop runs over a private copy.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (const auto& [path, cell] : cells) recycleCell(cell, path);
    auto views = std::move(visibleSupplementary_);
    visibleSupplementary_.clear();
    for (const auto& [key, view] : views) recycleSupplementary(key.first, view);
    highlightedItem_.reset();
}

// Questions.

std::vector<UICollectionViewCellPtr> UICollectionView::visibleCells() {
    std::vector<UICollectionViewCellPtr> cells;
    // The map is sorted by index path, so the cells come in item order, not in the order they
    // appeared.
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
    std::vector<NSIndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

UICollectionViewCellPtr UICollectionView::cellForItemAtIndexPath(NSIndexPath indexPath) {
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCellPtr& cell) {
    for (const auto& [path, shown] : visibleCells_) {
        if (shown == cell) return path;
    }
    return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) {
    prepareLayoutIfNeeded();
    // The topmost item under the point.
    std::optional<NSIndexPath> found;
    // The lowest possible value lets an item with a negative zIndex be found too.
    int64_t foundZ = INT64_MIN;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(CGRectMake(point.x, point.y, 1, 1))) {
        if (attributes->representedElementCategory() != UICollectionElementCategoryCell) continue;
        if (!CGRectContainsPoint(attributes->frame, point) || !holds(attributes->indexPath)) continue;
        // Among equal zIndex values the later one wins, which matches stackViews, where later
        // views lie on top.
        if (!found || attributes->zIndex >= foundZ) {
            found = attributes->indexPath;
            foundZ = attributes->zIndex;
        }
    }
    return found;
}

UICollectionViewLayoutAttributesPtr UICollectionView::layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) {
    prepareLayoutIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(indexPath);
}

UICollectionViewLayoutAttributesPtr UICollectionView::layoutAttributesForSupplementaryElementOfKind(const std::string& kind,
                                                                                                   NSIndexPath indexPath) {
    prepareLayoutIfNeeded();
    return layout_->layoutAttributesForSupplementaryViewOfKind(kind, indexPath);
}

std::vector<std::shared_ptr<UICollectionReusableView>> UICollectionView::visibleSupplementaryViewsOfKind(
    const std::string& kind) {
    std::vector<std::shared_ptr<UICollectionReusableView>> views;
    for (const auto& [key, view] : visibleSupplementary_) {
        if (key.first == kind) views.push_back(view);
    }
    return views;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(const std::string& kind,
                                                                                           NSIndexPath indexPath) {
    auto it = visibleSupplementary_.find({kind, indexPath});
    return it == visibleSupplementary_.end() ? nullptr : it->second;
}

// Works out the offset that puts the item at the asked edge or centre of the area inside the
// insets. An item without attributes causes no scroll.
void UICollectionView::scrollToItemAtIndexPath(NSIndexPath indexPath, uint64_t position, bool animated) {
    auto attributes = layoutAttributesForItemAtIndexPath(indexPath);
    if (!attributes) return;
    CGRect frame = attributes->frame;
    UIEdgeInsets inset = contentInset();
    CGSize visible{bounds().size.width - inset.left - inset.right, bounds().size.height - inset.top - inset.bottom};
    CGPoint offset = contentOffset();
    // For an item at y 1000, 100 high, in bounds 500 high with insets 20 above and 30 below, the
    // area is 450 high. Top gives 980, centred 1050 - 20 - 225 = 805, bottom 1100 - 20 - 450 =
    // 630. If several vertical flags are set, the last one tested wins.
    if (position & UICollectionViewScrollPositionTop) offset.y = frame.origin.y - inset.top;
    if (position & UICollectionViewScrollPositionCenteredVertically) offset.y = CGRectGetMidY(frame) - inset.top - visible.height / 2;
    if (position & UICollectionViewScrollPositionBottom) offset.y = CGRectGetMaxY(frame) - inset.top - visible.height;
    if (position & UICollectionViewScrollPositionLeft) offset.x = frame.origin.x - inset.left;
    if (position & UICollectionViewScrollPositionCenteredHorizontally) {
        offset.x = CGRectGetMidX(frame) - inset.left - visible.width / 2;
    }
    if (position & UICollectionViewScrollPositionRight) offset.x = CGRectGetMaxX(frame) - inset.left - visible.width;
    // With no position asked for, the scroll view decides how to bring the frame into view.
    if (position == UICollectionViewScrollPositionNone) {
        scrollRectToVisible(frame, animated);
        return;
    }
    CGPoint low = minimumContentOffset();
    CGPoint high = maximumContentOffset();
    // Items near either end cannot reach the asked position without scrolling past the content, so
    // the offset is held within the limits.
    setContentOffsetAnimated({ScrollPhysics::clamp(offset.x, low.x, high.x), ScrollPhysics::clamp(offset.y, low.y, high.y)},
                             animated);
}

// Selection.

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() {
    ensureLoaded();
    std::vector<NSIndexPath> paths;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& items = sections_[s].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].selected) paths.push_back({static_cast<int64_t>(s), static_cast<int64_t>(i)});
        }
    }
    return paths;
}

// The item's flag is the lasting record and the cell just mirrors it. An item without a shown cell
// gets its look in placeViews when it appears.
void UICollectionView::setItemSelected(NSIndexPath indexPath, bool selected) {
    if (!holds(indexPath)) return;
    sections_[static_cast<std::size_t>(indexPath.section)].items[static_cast<std::size_t>(indexPath.row)].selected = selected;
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(selected);
}

// Selection from code: the delegate's should and did methods are not called, unlike in
// selectItemByUser. An empty path clears the selection, even when several items may be selected.
void UICollectionView::selectItemAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, uint64_t position) {
    ensureLoaded();
    if (!allowsMultipleSelection || !indexPath) {
        for (const auto& path : indexPathsForSelectedItems()) {
            if (path != indexPath) setItemSelected(path, false);
        }
    }
    if (!indexPath || !holds(*indexPath)) return;
    setItemSelected(*indexPath, true);
    if (position != UICollectionViewScrollPositionNone) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void UICollectionView::deselectItemAtIndexPath(NSIndexPath indexPath, bool) {
    setItemSelected(indexPath, false);
}

// Selection by tap, with the delegate asked before anything changes and told afterwards. With
// multiple selection a tap on a selected item deselects it.
void UICollectionView::selectItemByUser(NSIndexPath indexPath) {
    if (!allowsSelection || !holds(indexPath)) return;
    auto self = sharedCollection();
    auto delegate = this->delegate();
    bool selected = sections_[static_cast<std::size_t>(indexPath.section)].items[static_cast<std::size_t>(indexPath.row)].selected;
    if (allowsMultipleSelection && selected) {
        if (delegate && !delegate->shouldDeselectItemAtIndexPath(self, indexPath)) return;
        setItemSelected(indexPath, false);
        if (delegate) delegate->didDeselectItemAtIndexPath(self, indexPath);
        return;
    }
    if (delegate && !delegate->shouldSelectItemAtIndexPath(self, indexPath)) return;
    // In single selection the old item gives way first. With item 2 selected and item 5 tapped,
    // the delegate hears shouldSelect 5, didDeselect 2, didSelect 5.
    if (!allowsMultipleSelection) {
        for (const auto& path : indexPathsForSelectedItems()) {
            if (path == indexPath) continue;
            setItemSelected(path, false);
            if (delegate) delegate->didDeselectItemAtIndexPath(self, path);
        }
    }
    setItemSelected(indexPath, true);
    if (delegate) delegate->didSelectItemAtIndexPath(self, indexPath);
}

std::optional<NSIndexPath> UICollectionView::itemOfTouch(const std::shared_ptr<UITouch>& touch) {
    // The touch may have hit a label or image inside a cell, so the search climbs the superviews
    // to the nearest cell and stops at this view.
    for (auto view = touch->view(); view && view.get() != this; view = view->superview()) {
        if (auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view)) return indexPathForCell(cell);
    }
    return std::nullopt;
}

void UICollectionView::touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    auto path = itemOfTouch(touches.front());
    if (!path) {
        UIScrollView::touchesBegan(touches, event);
        return;
    }
    auto delegate = this->delegate();
    if (!allowsSelection || (delegate && !delegate->shouldHighlightItemAtIndexPath(sharedCollection(), *path))) return;
    // Remembered so that touchesEnded or touchesCancelled can undo the highlight, whichever comes.
    highlightedItem_ = path;
    if (auto cell = cellForItemAtIndexPath(*path)) cell->setHighlighted(true);
}

void UICollectionView::touchesEnded(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    auto path = itemOfTouch(touches.front());
    if (!path) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    // The highlight goes before the selection is decided, so it ends even if the finger left the
    // cell.
    if (highlightedItem_) {
        if (auto cell = cellForItemAtIndexPath(*highlightedItem_)) cell->setHighlighted(false);
        highlightedItem_.reset();
    }
    auto cell = cellForItemAtIndexPath(*path);
    // A touch keeps the view it began in, so the path names the first cell touched. Lifting the
    // finger outside that cell selects nothing.
    if (cell && cell->pointInside(touches.front()->locationInView(cell), event)) selectItemByUser(*path);
}

void UICollectionView::touchesCancelled(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) {
    // A cancelled touch on a highlighted cell ends without selecting; without a highlight the
    // scroll view handles the cancellation.
    if (highlightedItem_) {
        if (auto cell = cellForItemAtIndexPath(*highlightedItem_)) cell->setHighlighted(false);
        highlightedItem_.reset();
        return;
    }
    UIScrollView::touchesCancelled(touches, event);
}
