/*
 * Shows the categories as a horizontally scrolling strip with one selected item, and can show a
 * button that opens and closes the category panel. items_ and selectIndex_ are the state the cells
 * are drawn from: a change of selection stores the index, reloads the cells and scrolls the item
 * to the centre. A page swipe is followed by changing the two visible cells directly, and becomes
 * a selection only near its end. Taps and panel changes are reported through clickCompletion and
 * openCompletion. The views are made in initWithFrame, which must run before the setters.
 */
#include "UI/Home/Sort/ZUVSortToolbar.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DispatchQueue.h"
#include "NSString+Drawing.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Sort/ZUVSortToolBarCell.h"
#include "UI/Home/Sort/ZUVSortTopView.h"
#include "UICollectionViewFlowLayout.h"
#include "UICollectionViewLayoutAttributes.h"
#include "UIImage.h"

namespace {

constexpr const char* kStripFooterIdentifier = "_footer_ZUVSortToolbar";
constexpr double kRightMaskWidth = 10;
constexpr double kRightMaskInset = 30;
constexpr double kSeparatorHeight = 17;
constexpr double kSeparatorWidth = 0.5;
// From here on a swipe counts as arrived (and below the floor as not begun).
constexpr double kSwipeDone = 0.99;
constexpr double kSwipeNotBegun = 0.01;

// A transform changes only how the content is drawn, so the item keeps its measured width in the
// strip at any scale.
CGAffineTransform stripCellScale(double scale) { return CGAffineTransformMakeScale(scale, scale); }

// The colour `progress` of the way from `from` to `to`, opaque, mixed on
// the 0...255 components.
UIColorPtr stripMixedColour(const UIColorPtr& from, const UIColorPtr& to, double progress) {
    auto start = UIColor_Extend::rgb(*from);
    auto end = UIColor_Extend::rgb(*to);
    // With the default colours, 151 for the selected and 102 for the normal name, halfway gives
    // 126.5, or about 0.496 once divided by 255.
    auto component = [&](int i) { return (start[i] + (end[i] - start[i]) * progress) / 255.0; };
    return UIColor::colorWithRed(component(0), component(1), component(2), 1);
}

}  // namespace

std::shared_ptr<ZUVSortToolbar> ZUVSortToolbar::create(CGRect frame) {
    return createObject<ZUVSortToolbar>([&](ZUVSortToolbar& view) { return view.initWithFrame(frame); });
}

bool ZUVSortToolbar::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // shared_from_this needs an owning shared pointer, so the view must already be under one when
    // this runs.
    auto self = std::static_pointer_cast<ZUVSortToolbar>(shared_from_this());
    setBackgroundColor(UIColor::whiteColor());
    setClipsToBounds(true);

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSortToolBarCell>(ZUVSortToolBarCell::kReuseIdentifier);
    collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
        UICollectionElementKindSectionFooter, kStripFooterIdentifier);
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    addSubview(collectionView_);
    // Comes after addSubview, since the constraints tie the collection view to this view and need
    // both in one hierarchy.
    placeCollectionView();

    viewRightMask_ = UIView::create();
    viewRightMask_->setBackgroundColor(UIColor::clearColor());
    viewRightMask_->setUserInteractionEnabled(false);
    // The mask lies over the strip, so touches have to pass through it to the cells.
    viewRightMask_->setHidden(true);
    addSubview(viewRightMask_);
    viewRightMask_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self);
        make.width.equalTo(kRightMaskWidth);
        make.height.equalTo(kHeight);
        make.right.equalTo(self).offset(-kRightMaskInset);
    });
    // Only made here; it joins the mask when setShowOpenCloseButton turns the button on.
    sepeateLine_ = UIView::create();
    sepeateLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x606066));

    sortTopView_ = ZUVSortTopView::create();
    sortTopView_->setAlpha(0);
    addSubview(sortTopView_);
    sortTopView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });

    // Added last, so it lies above sortTopView_, which covers the whole strip, and still gets its
    // taps.
    buttonOpen_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonOpen_->setImage(UIImage::imageNamed("sort_add"), UIControlStateNormal);
    buttonOpen_->setHidden(true);
    buttonOpen_->addTarget(self, "clickChangeItemSort:", UIControlEventTouchUpInside);
    addSubview(buttonOpen_);
    buttonOpen_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(self);
        make.top.equalTo(self);
        make.bottom.equalTo(self);
        make.width.equalTo(kOpenButtonWidth);
    });
    return true;
}

bool ZUVSortToolbar::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSortToolbar> actions{{"clickChangeItemSort:", &ZUVSortToolbar::clickChangeItemSort}};
    // Names this class does not know go on to the base class.
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVSortToolbar::placeCollectionView() {
    auto self = sharedView();
    double right = showOpenCloseButton_ ? kOpenButtonWidth : 0;
    // Remade rather than added to: the right inset changes with the open button, and an older
    // right edge would conflict with the new one.
    collectionView_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self);
        make.top.equalTo(self);
        make.bottom.equalTo(self);
        make.right.equalTo(self).offset(-right);
    });
}

// --- Items and selection

void ZUVSortToolbar::setItems(const Items& items) {
    // An empty list is ignored and the former categories stay. A new list leaves selectIndex_ as
    // it is, whichever item now stands there.
    if (items.empty()) return;
    items_ = items;
    collectionView_->reloadData();
}

void ZUVSortToolbar::setSelectIndex(int64_t index) {
    // An index outside the list changes nothing. clickCompletion is not called from here, so a
    // page can set the selection without hearing it back as a tap.
    if (!holds(index)) return;
    selectIndex_ = index;
    // The reload also gives the cells their resting size and colour again after a swipe has
    // altered them.
    collectionView_->reloadData();
    centreItem(index);
}

void ZUVSortToolbar::reloadItemIndex(int64_t index) {
    if (!holds(index)) return;
    // Redraws one item, for instance after its marks changed, without touching the selection.
    collectionView_->reloadItemsAtIndexPaths({NSIndexPath::indexPathForItem(index, 0)});
    centreItem(index);
}

void ZUVSortToolbar::centreItem(int64_t index) {
    // The strip lays its cells out first, so a fresh list centres too.
    collectionView_->layoutIfNeeded();
    // The index is not checked here; each caller has tested it with holds() before.
    collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0),
                                             UICollectionViewScrollPositionCenteredHorizontally, true);
}

UIColorPtr ZUVSortToolbar::colorNormal() {
    // Filled on first use. Setting a null colour therefore brings the default back at the next
    // read.
    if (!colorNormal_) colorNormal_ = UIColor_Extend::colorWithRGBHex(0x666666);
    return colorNormal_;
}

void ZUVSortToolbar::setColorNormal(const UIColorPtr& color) {
    colorNormal_ = color;
    collectionView_->reloadData();
}

UIColorPtr ZUVSortToolbar::colorSelected() {
    if (!colorSelected_) colorSelected_ = UIColor_Extend::colorWithRGBHex(0x979797);
    return colorSelected_;
}

void ZUVSortToolbar::setColorSelected(const UIColorPtr& color) {
    colorSelected_ = color;
    collectionView_->reloadData();
}

void ZUVSortToolbar::setShowOpenCloseButton(bool show) {
    showOpenCloseButton_ = show;
    placeCollectionView();
    viewRightMask_->setHidden(!show);
    buttonOpen_->setHidden(!show);
    if (!show) {
        // Leaving the mask also drops the constraints between the two, which is why they are made
        // again on every show.
        sepeateLine_->removeFromSuperview();
        return;
    }
    viewRightMask_->addSubview(sepeateLine_);
    auto mask = viewRightMask_;
    sepeateLine_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(mask);
        make.centerY.equalTo(mask);
        make.width.equalTo(kSeparatorWidth);
        make.height.equalTo(kSeparatorHeight);
    });
}

// --- Following a page swipe

std::shared_ptr<ZUVSortToolBarCell> ZUVSortToolbar::visibleCell(int64_t index) {
    // Null when the item is scrolled out of sight, as the collection view has a cell only for
    // visible items. Callers must test it.
    return std::dynamic_pointer_cast<ZUVSortToolBarCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
}

// `progress` runs from 0 to 1 towards the item before the selected one when `back` is set, else
// towards the one after it.
void ZUVSortToolbar::changeAnimateProgress(double progress, bool back) {
    const int64_t last = static_cast<int64_t>(items_.size()) - 1;
    // There is no neighbour beyond either end. For an empty list `last` is -1, so a selection of 0
    // stops here in both directions.
    if (back ? selectIndex_ <= 0 : selectIndex_ >= last) return;
    const int64_t neighbour = back ? selectIndex_ - 1 : selectIndex_ + 1;
    if (progress >= kSwipeDone) {
        // Selecting reloads the cells, which replaces the in-between look. Later calls are
        // measured from this new index.
        setSelectIndex(neighbour);
        return;
    }
    // Below the floor the cells are left as they are, not set back to rest.
    if (progress <= kSwipeNotBegun) return;

    // At the end of the swipe the two would have traded size and colour.
    const double grow = 2 * progress / 17;
    if (auto current = visibleCell(selectIndex_)) {
        current->baseView()->setTransform(stripCellScale(1 - grow));
        current->labelItem()->setTextColor(stripMixedColour(colorSelected(), colorNormal(), progress));
    }
    if (auto next = visibleCell(neighbour)) {
        next->baseView()->setTransform(stripCellScale(kUnselectedScale + grow));
        next->labelItem()->setTextColor(stripMixedColour(colorNormal(), colorSelected(), progress));
    }
}

// --- The open button

void ZUVSortToolbar::clickChangeItemSort(const NSObjectPtr&) {
    // A second tap while the panel drops or rises would undo the first.
    buttonOpen_->setEnabled(false);
    // Held weakly, so the pending block does not keep the button alive once the strip is gone.
    std::weak_ptr<UIButton> button = buttonOpen_;
    DispatchQueue::main()->after(kOpenButtonPause, [button] {
        if (auto strong = button.lock()) strong->setEnabled(true);
    });
    // The pause only stops taps; openSortView and closeSortView can still be called directly.
    if (openSort)
        closeSortView();
    else
        openSortView();
}

void ZUVSortToolbar::openSortView() {
    // Set before the callback, which therefore already reads the strip as open.
    openSort = true;
    if (openCompletion) openCompletion(true);
}

void ZUVSortToolbar::closeSortView() {
    // Here the callback runs first and still reads openSort as true; the flag falls once it has
    // returned.
    if (openCompletion) openCompletion(false);
    openSort = false;
}

// --- Cells

CGSize ZUVSortToolbar::sizeForItem(ZUVBarItem& item) {
    // The measured width is kept in the item, and anything below 1 means not measured yet. An item
    // whose name changes must have lengthWidth put back below 1 to be measured again.
    if (item.lengthWidth < 1) {
        NSAttributes attributes;
        attributes[NSFontAttributeName] = MakeSystemFont(kMeasureFontSize);
        // Text up to 1000 points wide is measured as a single line.
        CGRect box = NSString_Drawing::boundingRectWithSize(item.name, CGSizeMake(1000, 50),
                                                            NSStringDrawingUsesLineFragmentOrigin, attributes);
        item.lengthWidth = box.size.width + kTextPadding;
    }
    // The mark's width is left out of the stored value, so marks can come and go without a new
    // measurement: 13.6 is added only while one shows.
    bool marked = item.showIconNew || item.showIconHot;
    return CGSizeMake(item.lengthWidth + (marked ? ZUVSortToolBarCell::kMarkWidth : 0), kHeight);
}

int64_t ZUVSortToolbar::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(items_.size());
}

UICollectionViewCellPtr ZUVSortToolbar::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                               NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSortToolBarCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVSortToolBarCell::kReuseIdentifier, indexPath));
    // For an index outside the list the cell goes back unfilled, since the collection view still
    // has to be given one.
    if (!cell || !holds(indexPath.item())) return cell;
    cell->setItem(items_[static_cast<size_t>(indexPath.item())]);
    bool selected = indexPath.item() == selectIndex_;
    cell->labelItem()->setTextColor(selected ? colorSelected() : colorNormal());
    // Both cases set the transform, because a reused cell can still carry the scale of a swipe or
    // of its former item.
    cell->baseView()->setTransform(selected ? CGAffineTransformIdentity : stripCellScale(kUnselectedScale));
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUVSortToolbar::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    // The identifier is registered for footers only, so `kind` has to be the footer kind.
    auto footer = collectionView->dequeueReusableSupplementaryViewOfKind(kind, kStripFooterIdentifier, indexPath);
    if (footer) footer->setBackgroundColor(UIColor::clearColor());
    return footer;
}

void ZUVSortToolbar::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    if (!holds(indexPath.item())) return;
    selectIndex_ = indexPath.item();
    collectionView_->reloadData();
    centreItem(selectIndex_);
    // Reported last, so the callback finds the new selection in place. Tapping the item already
    // selected reports it as well.
    if (clickCompletion) clickCompletion(selectIndex_);
}

std::optional<CGSize> ZUVSortToolbar::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath indexPath) {
    // A null entry or an index outside the list has no text to measure and gets the padding alone
    // as its width.
    if (!holds(indexPath.item()) || !items_[static_cast<size_t>(indexPath.item())]) return CGSizeMake(kTextPadding, kHeight);
    return sizeForItem(*items_[static_cast<size_t>(indexPath.item())]);
}

std::optional<double> ZUVSortToolbar::minimumLineSpacingForSectionAtIndex(const Collection&, const Layout&, int64_t) {
    return 0.0;
}

std::optional<double> ZUVSortToolbar::minimumInteritemSpacingForSectionAtIndex(const Collection&, const Layout&,
                                                                               int64_t) {
    return 0.0;
}

std::optional<CGSize> ZUVSortToolbar::referenceSizeForFooterInSection(const Collection&, const Layout&, int64_t) {
    // In a horizontal layout the footer's width counts: it leaves clear room after the last
    // category.
    return CGSizeMake(kFooterWidth, kHeight);
}
