/*
 * Shows the categories in a three-column grid, lets a long press reorder them, and runs the
 * sorting tip. configItems fills items_, and the collection view's callbacks read that list, so a
 * change to it has to be matched by a reload or a move. A press runs through eventGesturePan:
 * pressBegan hides the held item and floats a copy over the grid, pressMoved reorders items_ as
 * the finger crosses cells, and pressEnded brings the copy home and stores the order.
 * indexPathOld_ ties these steps together by naming the held item's current place.
 */
#include "UI/Home/Sort/ZUVSortView.h"

#include <algorithm>
#include <cmath>

#include "ConstraintMaker.h"
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Sort/ZUVSortSubView.h"
#include "UI/Home/Sort/ZUVSortViewCell.h"
#include "UICollectionViewFlowLayout.h"
#include "UICollectionViewLayoutAttributes.h"
#include "UIImage.h"
#include "UILongPressGestureRecognizer.h"
#include "UIScreen.h"
#include "UIVisualEffectView.h"

namespace {

constexpr const char* kPanelFooterIdentifier = "_footer_ZUVSortView";
constexpr double kPanelFloatingAlpha = 0.7;

CGSize panelScreenSize() { return UIScreen::mainScreen()->bounds().size; }

}  // namespace

std::shared_ptr<ZUVSortView> ZUVSortView::create(CGRect frame) {
    return createObject<ZUVSortView>([&](ZUVSortView& view) { return view.initWithFrame(frame); });
}

bool ZUVSortView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // shared_from_this needs a shared_ptr that already owns the panel, so make panels through
    // create rather than initialising a bare object.
    auto self = std::static_pointer_cast<ZUVSortView>(shared_from_this());
    setBackgroundColor(UIColor::colorWithWhite(1, 0.75));
    setClipsToBounds(true);

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    // The frosted backdrop: what lies behind the panel shows blurred.
    auto backdrop = UIView::create();
    auto frost = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
    // The frost has a fixed frame and no constraints, so it takes the screen's size; the panel may
    // still have a zero frame here.
    frost->setFrame(CGRectMake(0, 0, panelScreenSize().width, panelScreenSize().height));
    backdrop->addSubview(frost);
    collectionView_->setBackgroundView(backdrop);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSortViewCell>(ZUVSortViewCell::kReuseIdentifier);
    collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
        UICollectionElementKindSectionFooter, kPanelFooterIdentifier);
    // Both links are weak because the panel owns the collection view; strong ones would form a
    // cycle and keep the panel alive.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    collectionView_->addGestureRecognizer(UILongPressGestureRecognizer::create(self, "eventGesturePan:"));
    addSubview(collectionView_);
    collectionView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return true;
}

bool ZUVSortView::lookupAction(const std::string& name, ActionHandler* handler) {
    // Maps the names used for the gesture and the delayed dismissal to methods. A renamed method
    // has to be changed here and where its name is passed as a string.
    static const ActionTable<ZUVSortView> actions{{"eventGesturePan:", &ZUVSortView::eventGesturePan},
                                                  {"dismissTipAlertView", &ZUVSortView::dismissTipAlertView}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVSortView::configItems(const Items& items) {
    // Copies the list but shares the item objects: reordering here leaves the caller's list alone,
    // while isMovingSelected is set on the caller's items too.
    items_ = items;
    // The rows are counted in single precision.
    const float rows = std::ceil(static_cast<float>(items_.size()) / 3.0f);
    // On a screen 667 high, 10 items make 4 rows: 667 - 64 - 40 - 360 = 203, plus 1 gives 204.
    // With 20 items the 7 rows need 630, the difference is negative, and the footer is 1 high. It
    // must be set before the reload, which asks for the footer size again.
    heightFoot_ = std::max(panelScreenSize().height - kTopOffset - kFooterSpare - rows * kCellHeight, 0.0) + 1;
    collectionView_->reloadData();
}

// --- Cells

int64_t ZUVSortView::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(items_.size());
}

UICollectionViewCellPtr ZUVSortView::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                            NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSortViewCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVSortViewCell::kReuseIdentifier, indexPath));
    // An index outside the list returns the cell unconfigured, since the code below indexes items_
    // directly.
    if (!cell || !holds(indexPath.item())) return cell;
    const auto& item = items_[static_cast<size_t>(indexPath.item())];
    const auto& shown = cell->sortSubView();
    shown->setItem(item);
    bool fixed = item && item->isCannotSort;
    // Cells are reused, so colour and visibility are set on every pass, for both outcomes;
    // otherwise a cell would keep the look of its last item.
    shown->labelItem()->setTextColor(UIColor_Extend::colorWithRGBHex(fixed ? 0xE6453C : 0x666666));
    // The floating copy stands in for the held item.
    shown->setHidden(!fixed && item && item->isMovingSelected);
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUVSortView::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    auto footer = collectionView->dequeueReusableSupplementaryViewOfKind(kind, kPanelFooterIdentifier, indexPath);
    if (footer) footer->setBackgroundColor(UIColor::clearColor());
    return footer;
}

void ZUVSortView::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    if (!holds(indexPath.item())) return;
    if (auto owner = delegate())
        owner->sortViewClickItem(items_[static_cast<size_t>(indexPath.item())],
                                 std::static_pointer_cast<ZUVSortView>(shared_from_this()));
}

std::optional<CGSize> ZUVSortView::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    // Three cells fill a row exactly, for example 125 each on a screen 375 wide. This relies on
    // the zero spacing between items below; a wider gap would push the third cell to the next row.
    return CGSizeMake(panelScreenSize().width / 3, kCellHeight);
}

std::optional<double> ZUVSortView::minimumLineSpacingForSectionAtIndex(const Collection&, const Layout&, int64_t) {
    return 0.0;
}

std::optional<double> ZUVSortView::minimumInteritemSpacingForSectionAtIndex(const Collection&, const Layout&, int64_t) {
    return 0.0;
}

std::optional<CGSize> ZUVSortView::referenceSizeForFooterInSection(const Collection&, const Layout&, int64_t) {
    return CGSizeMake(panelScreenSize().width, heightFoot_);
}

// --- Dragging a category

bool ZUVSortView::isFixedAt(const std::optional<NSIndexPath>& indexPath) const {
    // With no path the index falls back to 0, so a press beside the cells is refused when the
    // first item is fixed.
    const int64_t index = indexPath ? indexPath->item() : 0;
    return holds(index) && items_[static_cast<size_t>(index)] && items_[static_cast<size_t>(index)]->isCannotSort;
}

void ZUVSortView::reloadItem(const std::optional<NSIndexPath>& indexPath) {
    if (indexPath && holds(indexPath->item())) collectionView_->reloadItemsAtIndexPaths({*indexPath});
}

void ZUVSortView::eventGesturePan(const NSObjectPtr& sender) {
    auto press = std::dynamic_pointer_cast<UIGestureRecognizer>(sender);
    if (!press) return;
    // Cell lookup needs the point in the collection view's own coordinates, which include
    // scrolling. The floating copy is a subview of the panel, so its centre is taken in the
    // panel's coordinates instead.
    const CGPoint point = press->locationInView(collectionView_);
    const auto target = collectionView_->indexPathForItemAtPoint(point);
    switch (press->state()) {
    case UIGestureRecognizerStateBegan:
        if (isFixedAt(target)) {
            // Cancelling calls back here with the cancelled state, which
            // ends the press like any other.
            press->setEnabled(false);
            press->setEnabled(true);
            return;
        }
        pressBegan(target);
        break;
    case UIGestureRecognizerStateChanged:
        if (viewGestureMove_) viewGestureMove_->setCenter(press->locationInView(sharedView()));
        pressMoved(target);
        break;
    default:
        // Ended, cancelled and failed presses all finish the same way, so the held item never
        // depends on a normal release to show again.
        pressEnded();
        break;
    }
}

void ZUVSortView::pressBegan(const std::optional<NSIndexPath>& target) {
    // A copy is still here when a new press starts before the last one has settled. The old item's
    // flag is cleared before its reload, because cellForItemAtIndexPath hides a cell by that flag.
    if (viewGestureMove_) {
        if (indexPathOld_ && holds(indexPathOld_->item()) && items_[static_cast<size_t>(indexPathOld_->item())])
            items_[static_cast<size_t>(indexPathOld_->item())]->isMovingSelected = false;
        reloadItem(indexPathOld_);
        viewGestureMove_->removeFromSuperview();
        viewGestureMove_ = nullptr;
    }
    indexPathOld_ = target;
    std::shared_ptr<ZUVBarItem> held;
    CGRect frame = CGRectZero;
    if (target && holds(target->item())) {
        held = items_[static_cast<size_t>(target->item())];
        if (held) held->isMovingSelected = true;
        reloadItem(target);
        // The attributes' frame is in the collection view's coordinates and has to be converted
        // before the copy can cover the cell. Without a cell the frame stays zero and the copy has
        // no item.
        if (auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(*target))
            frame = collectionView_->convertRectToView(attributes->frame, sharedView());
    }
    viewGestureMove_ = ZUVSortSubView::create(frame);
    viewGestureMove_->setItem(held);
    viewGestureMove_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9));
    viewGestureMove_->setAlpha(kPanelFloatingAlpha);
    insertSubviewAboveSubview(viewGestureMove_, collectionView_);
}

void ZUVSortView::pressMoved(const std::optional<NSIndexPath>& target) {
    // The fixed first item never moves: nothing is moved to or from index 0,
    // and a finger on no cell moves nothing.
    if (!indexPathOld_ || indexPathOld_->item() == 0 || !target || *target == *indexPathOld_) return;
    if (isFixedAt(target)) return;
    const int64_t from = indexPathOld_->item();
    const int64_t to = target->item();
    if (!holds(from) || !holds(to)) return;
    auto moving = items_[static_cast<size_t>(from)];
    // Removing first makes `to` the final index, as moveItemAtIndexPath expects. With A B C D E,
    // from 1 and to 3: erasing B leaves A C D E, and inserting at 3 gives A C D B E. Since `to`
    // was in range before the erase, it is at most the end afterwards.
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, moving);
    collectionView_->moveItemAtIndexPath(*indexPathOld_, *target);
    // The held item now sits at the target, so the next move and the final settling must start
    // from there.
    indexPathOld_ = target;
}

void ZUVSortView::pressEnded() {
    CGRect home = CGRectZero;
    if (indexPathOld_)
        if (auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(*indexPathOld_))
            home = collectionView_->convertRectToView(attributes->frame, sharedView());
    // The copy settles on the item's place; only then does the item show
    // again.
    std::weak_ptr<ZUVSortView> weak = std::static_pointer_cast<ZUVSortView>(shared_from_this());
    // The completion holds the copy weakly and compares it with viewGestureMove_, so a late
    // completion does not clear the copy of a newer press.
    std::weak_ptr<ZUVSortSubView> floating = viewGestureMove_;
    auto settle = [weak, floating](bool) {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& item : self->items_)
            if (item) item->isMovingSelected = false;
        self->collectionView_->reloadData();
        auto copy = floating.lock();
        if (!copy) return;
        copy->removeFromSuperview();
        if (self->viewGestureMove_ == copy) self->viewGestureMove_ = nullptr;
    };
    // There is no copy when the press was refused on a fixed item, for example; the clean-up then
    // runs at once.
    if (viewGestureMove_)
        UIView::animateWithDuration(
            kMoveDuration, [copy = viewGestureMove_, home] { copy->setFrame(home); }, settle);
    else
        settle(true);

    // Every finished press stores the order and claims it as the user's,
    // even when nothing moved.
    hasChangedSort_ = true;
    // The order counts as the user's only if storing it succeeded, whereas hasChangedSort_ is set
    // either way.
    if (ZUVDbBarItem::insertBarItems(items_)) ZUVDbBarItem::configIsSortByUser(true);
}

// --- The tip

void ZUVSortView::makeTip() {
    // The tip's views are built once, on first use, and then kept, so other methods must allow for
    // a null viewTip_.
    if (viewTip_) return;
    viewTip_ = UIImageView::createWithImage(UIImage::imageNamed("sort_tipalert"));
    labelTip_ = UILabel::create();
    labelTip_->setFont(MakeSystemFont(14));
    labelTip_->setTextColor(UIColor::whiteColor());
    labelTip_->setBackgroundColor(UIColor::clearColor());
    labelTip_->setTextAlignment(NSTextAlignmentCenter);
    labelTip_->setText(kTipText);
    viewTip_->addSubview(labelTip_);
    auto tip = viewTip_;
    labelTip_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(tip); });
}

void ZUVSortView::placeTip(double bottomBelowPanel) {
    const CGRect panel = bounds();
    // On a panel 375 wide and 603 high, the shown tip gets x = (375 - 134) / 2 = 120.5 and y = 603
    // - 15 - 66 = 522, which puts its bottom at 588, 15 above the edge.
    viewTip_->setFrame(CGRectMake((panel.size.width - kTipWidth) / 2,
                                  panel.size.height + bottomBelowPanel - kTipHeight, kTipWidth, kTipHeight));
}

void ZUVSortView::beginSortTipAnimate() {
    auto manager = ZUVDataManager::sharedDataManager();
    // The flag lives in the shared manager because each panel is a new object and could not
    // remember an earlier showing. It is set before the animation, so a second call returns here.
    if (manager->isShowSortTip) return;
    manager->isShowSortTip = true;
    makeTip();
    addSubview(viewTip_);
    viewTip_->setHidden(false);
    placeTip(kTipHiddenDrop);
    std::weak_ptr<ZUVSortView> weak = std::static_pointer_cast<ZUVSortView>(shared_from_this());
    UIView::animateWithDuration(
        kMoveDuration,
        [weak] {
            if (auto self = weak.lock()) self->placeTip(-kTipShownInset);
        },
        [weak](bool finished) {
            // A tip stopped on its way up has nothing left to dismiss.
            auto self = weak.lock();
            if (self && finished) self->performSelectorAfterDelay("dismissTipAlertView", nullptr, kTipShowSeconds);
        });
}

void ZUVSortView::dismissTipAlertView() {
    if (!viewTip_) return;
    std::weak_ptr<ZUVSortView> weak = std::static_pointer_cast<ZUVSortView>(shared_from_this());
    UIView::animateWithDuration(
        kMoveDuration,
        [weak] {
            if (auto self = weak.lock()) self->placeTip(kTipHiddenDrop);
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->endSortTipAnimate();
        });
}

void ZUVSortView::endSortTipAnimate() {
    if (viewTip_) {
        // Removing the animations ends a running slide as unfinished, so the completion in
        // beginSortTipAnimate schedules no dismissal.
        viewTip_->layer()->removeAllAnimations();
        viewTip_->setHidden(true);
    }
    // This cancels every delayed call aimed at the panel, not just the tip's, so any other delayed
    // selector added later would be dropped too.
    cancelPreviousPerformRequestsWithTarget(this);
}
