/*
 * Runs two scroll views through one delegate: an outer vertical one that collapses the head, and a
 * horizontal pager inside it with one page per rank list. A reply to getBangList fills the bar,
 * and the bar's items then drive the rest: the pager counts them, and pages are looked up by the
 * bid of the item at an index. Taps on the bar go through scrollViewToPage, finger swipes through
 * pagerDidScroll, and both end in changeVideoPageTo, which makes the page current and loads it.
 * The outer offset is kept in currentOffsetY_ and handed to pages, while a few flags make the
 * collapse a one-way step.
 */
#include "UI/Home/ZUVListViewController.h"

#include <algorithm>
#include <cmath>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Views/ZUVTouchScrollView.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Sort/ZUVSortCollectionCell.h"
#include "UI/Home/Sort/ZUVSortToolbar.h"
#include "UI/Home/ZUVAllNetListController.h"
#include "UI/Home/ZUVListTopView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Search/ZUVHomeSearchController.h"
#include "UICollectionViewFlowLayout.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kListTabBackground = 0x272729;
constexpr double kListBarRightInset = 10;
// Leaves room for the 40-point search button plus the 1-point separator, which stands 40 from the
// right edge.
constexpr double kListBarRightInsetCollapsed = 41;
constexpr double kListSearchBarButtonWidth = 40;
// The collapsed bar's search button slides in over the last points of the
// collapse: its right edge lies this far beyond the head's at offset 0 and
// moves in by kListSearchSlideRate per point.
constexpr double kListSearchSlideStart = 1133;
// The button is 40 wide, so it begins to show once its offset drops below 40, near scroll offset
// 131.2. At 136 the offset is 1133 - 1133.33, about -0.33, which puts it flush with the head's
// right edge.
constexpr double kListSearchSlideRate = 8.333333015441895;
constexpr double kListSeparatorRightInset = 40;
constexpr uint32_t kListSeparatorColor = 0x606066;
constexpr const char* kListSearchRoute = "A20:102";

CGSize listScreenSize() { return UIScreen::mainScreen()->bounds().size; }

}  // namespace

// Works only while a shared_ptr owns the controller, so it can't be called from a constructor.
std::shared_ptr<ZUVListViewController> ZUVListViewController::sharedSelf() {
    return std::static_pointer_cast<ZUVListViewController>(shared_from_this());
}

bool ZUVListViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key must match the string given to addTarget in buildHead for both search buttons. Names
    // not found here go on to the base class.
    static const ActionTable<ZUVListViewController> actions{
        {"searchButtonClick:", &ZUVListViewController::searchButtonClick}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

bool ZUVListViewController::prefersStatusBarHidden() const {
    return ZUVPlayerView::sharedPlayerView()->isFullScreen();
}

void ZUVListViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // The one shared player view exists from here on, for every page.
    ZUVPlayerView::sharedPlayerView();
    controllerInfos_.clear();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kListTabBackground));
    // The order matters. The scroll view must exist before the pager and the head are added to it,
    // and the head comes after the pager so that it lies on top. The request goes last because its
    // reply handlers use the bar and the pager.
    buildScrollView();
    buildPager();
    buildHead();
    getBangList();
    canScroll_ = true;
}

// --- Building

void ZUVListViewController::buildScrollView() {
    const CGSize screen = listScreenSize();
    scrollView_ = ZUVTouchScrollView::create();
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->setClipsToBounds(false);
    scrollView_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(sharedSelf()));
    view()->addSubview(scrollView_);
    auto root = view();
    scrollView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(root);
        make.left.equalTo(root);
        make.right.equalTo(root);
        make.bottom.equalTo(root).offset(-kTabBarHeight);
    });
    // With the root view filling the screen, this gives a scroll range of 200 points: on a
    // 667-point screen the frame is 618 high and the content 818. That is more than the 136 the
    // head may collapse, so outerViewDidScroll has to hold the offset at the limit.
    scrollView_->setContentSize(CGSizeMake(screen.width, screen.height - kTabBarHeight + kHeadHeight));
}

void ZUVListViewController::buildPager() {
    const CGSize screen = listScreenSize();
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // Starts right under the head. After a collapse of 136 its top lies at 64 and, being 64
    // shorter than the screen, it ends at the screen's bottom. That is below the scroll view's own
    // frame, which is why clipping is off there.
    collectionView_ =
        UICollectionView::create(CGRectMake(0, kHeadHeight, screen.width, screen.height - 64), layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->scrollsToTop = false;
    collectionView_->setClipsToBounds(false);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSortCollectionCell>(
        ZUVSortCollectionCell::kReuseIdentifier);
    auto self = sharedSelf();
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    scrollView_->addSubview(collectionView_);
}

void ZUVListViewController::buildHead() {
    topView_ = ZUVListTopView::create(CGRectMake(0, 0, listScreenSize().width, kHeadHeight));
    topView_->searchButton()->addTarget(shared_from_this(), "searchButtonClick:", UIControlEventTouchUpInside);
    scrollView_->addSubview(topView_);
    auto head = topView_;

    barSort_ = ZUVSortToolbar::create();
    barSort_->setBackgroundColor(UIColor::clearColor());
    barSort_->setColorNormal(UIColor_Extend::colorWithRGBHex(0xB3B3B3));
    barSort_->setColorSelected(UIColor_Extend::colorWithRGBHex(0xFFB00B));
    // The controller owns the bar and the bar owns this closure, so a strong capture would keep
    // both alive forever.
    std::weak_ptr<ZUVListViewController> weak = sharedSelf();
    barSort_->clickCompletion = [weak](int64_t index) {
        if (auto self = weak.lock()) self->scrollViewToPage(index);
    };
    topView_->addSubview(barSort_);
    barSort_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(head);
        make.right.equalTo(head).offset(-kListBarRightInset);
        make.bottom.equalTo(head);
        make.height.equalTo(ZUVSortToolbar::kHeight);
    });

    searchBarButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    const UIImagePtr icon = UIImage::imageNamed("list_search_button_icon");
    searchBarButton_->setImage(icon, UIControlStateNormal);
    searchBarButton_->setImage(icon, UIControlStateHighlighted);
    searchBarButton_->addTarget(shared_from_this(), "searchButtonClick:", UIControlEventTouchUpInside);
    topView_->addSubview(searchBarButton_);
    searchBarButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(head);
        // Pushed right by its own width, the button starts just outside the head. Scrolling then
        // moves this same constraint in showOrHiddenSortBarRightBtn.
        make.right.equalTo(head).offset(kListSearchBarButtonWidth);
        make.width.equalTo(kListSearchBarButtonWidth);
        make.height.equalTo(ZUVSortToolbar::kHeight);
    });

    barSeperateLine_ = UIView::create();
    barSeperateLine_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kListSeparatorColor));
    // Stays hidden until barToTopSettings shows it, when the search button stands beside the bar.
    barSeperateLine_->setHidden(true);
    topView_->addSubview(barSeperateLine_);
    auto bar = barSort_;
    barSeperateLine_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(1.0);
        make.height.equalTo(17.0);
        make.right.equalTo(head).offset(-kListSeparatorRightInset);
        make.centerY.equalTo(bar);
    });
}

// --- Rank lists

void ZUVListViewController::getBangList() {
    // A reply that arrives after the tab is gone is dropped.
    std::weak_ptr<ZUVListViewController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, Json::object(),
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // No exchange or no result counts as both a network and a list failure; a reply that
            // reports no success, further down, counts as a list failure alone. The flags are set
            // before the handler runs because it passes them on to the page it opens.
            if (!exchanged || !result) {
                self->isNetFail_ = true;
                self->isBangListFail_ = true;
                self->handelRequestBangListFailNetFail();
                return;
            }
            self->isNetFail_ = false;
            if (result->success) {
                self->isBangListFail_ = false;
                self->handelRequestResult(result->dataOriginal());
            } else {
                self->isBangListFail_ = true;
                self->handelRequestBangListFailNetFail();
            }
        });
}

void ZUVListViewController::handelRequestResult(const Json& data) {
    // Success with an empty or non-array body leaves the bar and the pages as they are. The next
    // step makes the same check on the parsed items.
    if (!data.is_array() || data.empty()) return;
    allNetListControllerRequestVideoSorts(ZUVBangItem::itemsFromArray(data));
}

void ZUVListViewController::allNetListControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVBangItem>>& items) {
    if (!items.empty()) changeVideoSort(items);
}

void ZUVListViewController::changeVideoSort(const std::vector<std::shared_ptr<ZUVBangItem>>& items) {
    // Read the old selection before setItems replaces the items, as bangItemAt looks into the bar.
    // With the first item selected, or none found, the search is for bid 0.
    const int64_t selected = barSort_->selectIndex();
    const auto previous = selected != 0 ? bangItemAt(selected) : nullptr;
    const int64_t previousBid = previous ? previous->bid : 0;
    int64_t index = 0;
    // Example: index 2 with bid 7 is selected and the new bids are 0, 7, 9, so the selection moves
    // to index 1. If bid 7 is gone, index stays 0.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->bid == previousBid) {
            index = static_cast<int64_t>(i);
            break;
        }
    barSort_->setItems(ZUVSortToolbar::Items(items.begin(), items.end()));
    barSort_->setSelectIndex(index < static_cast<int64_t>(items.size()) ? index : 0);
    // The pager counts the bar's items, so it reloads after setItems and before the scroll, which
    // checks its index against the pager's count.
    collectionView_->reloadData();
    scrollViewToPage(index);
}

void ZUVListViewController::handelRequestBangListFailNetFail() {
    // Expects isNetFail_ and isBangListFail_ to be set already. The failed page stays in
    // controllerInfos_ under its bid, and picks up fresh flags the next time it is looked up.
    const auto items = ZUVBangItem::allListItemsWithDefault(kDefaultListName);
    barSort_->setItems(ZUVSortToolbar::Items(items.begin(), items.end()));
    barSort_->setSelectIndex(0);
    collectionView_->reloadData();
    scrollViewToPage(0);
    if (auto page = pageViewControllerAtIndex(0)) {
        page->isBanglistFail = isBangListFail_;
        page->isNetFail = isNetFail_;
    }
}

void ZUVListViewController::allNetListHasNotLoadInfoRetry() {
    auto data = ZUVDataManager::sharedDataManager();
    if (!data->isFailedForGetAppConfigInfo) {
        getBangList();
        return;
    }
    // The launch configuration failed: sign in by token first, then ask
    // whatever that gave.
    std::weak_ptr<ZUVListViewController> weak = sharedSelf();
    // The outcome of the sign-in is ignored here; the list request itself reports a failure
    // through its own path.
    data->loginByTokenCompletion([weak](bool, const std::shared_ptr<ZUVResult>&, const std::shared_ptr<NSError>&) {
        if (auto self = weak.lock()) self->getBangList();
    });
}

bool ZUVListViewController::bangListItemSortSelected(const std::shared_ptr<ZUVBangItem>& item) {
    // Compares bids, not pointers: each page holds its own item built from bid and name, and a new
    // list replaces the bar's items. A null item or an empty bar gives false.
    const auto selected = bangItemAt(barSort_->selectIndex());
    return item && selected && selected->bid == item->bid;
}

std::shared_ptr<ZUVBangItem> ZUVListViewController::bangItemAt(int64_t index) const {
    const auto& items = barSort_->items();
    // Callers rely on null for an index outside the bar, such as before the first lists arrive.
    // The cast gives null too if the bar holds an item of another type.
    if (index < 0 || index >= static_cast<int64_t>(items.size())) return nullptr;
    return std::dynamic_pointer_cast<ZUVBangItem>(items[static_cast<std::size_t>(index)]);
}

// --- Pages

std::string ZUVListViewController::pageRoute(int64_t index, int64_t bid) {
    return std::string("A20:") + FormatStatCodePosition(501, index, bid);
}

std::shared_ptr<ZUVAllNetListController> ZUVListViewController::pageViewControllerAtIndex(int64_t index) {
    // Fetching the page a jump aims at starts the countdown that gives the bar back to finger
    // scrolling. scrollViewToPage reaches this at once through changeVideoPageTo, so the wait runs
    // from the jump, not from the end of its animation.
    if (isSelectIndexQuickly_ && index == seleceIndexQuickly_) {
        std::weak_ptr<ZUVListViewController> weak = sharedSelf();
        DispatchQueue::main()->after(kQuickSelectSettle, [weak] {
            if (auto self = weak.lock()) self->isSelectIndexQuickly_ = false;
        });
    }
    const auto item = bangItemAt(index);
    if (!item) return nullptr;
    // The reference points into the map, so the assignment below stores the new page. The null
    // check has to come first, or a missing item could not be keyed. Keying by bid lets a rank
    // list keep its page when it changes place in the bar.
    auto& page = controllerInfos_[item->bid];
    // A kept page gets just the failure flags here; its route and item stay as first made, and
    // changeVideoPageTo passes it the current offset.
    if (page) {
        page->isNetFail = isNetFail_;
        page->isBanglistFail = isBangListFail_;
        return page;
    }
    page = ZUVAllNetListController::create();
    // A new page knows of a failed list request too: made for the default
    // list, it must not load before the tab has told it.
    page->isNetFail = isNetFail_;
    page->isBanglistFail = isBangListFail_;
    page->setSuperOffsetY(currentOffsetY_);
    page->route = pageRoute(index, item->bid);
    // Weak, because this controller already owns the page through controllerInfos_.
    page->delegate = std::weak_ptr<ZUVAllNetListControllerDelegate>(sharedSelf());
    page->itemSort = ZUVBangItem::itemBid(item->bid, item->name);
    return page;
}

void ZUVListViewController::changeVideoPageTo(int64_t index) {
    const auto& items = barSort_->items();
    // An index outside the bar changes nothing: no event is tracked and the player keeps running.
    if (index < 0 || index >= static_cast<int64_t>(items.size())) return;
    if (const auto item = bangItemAt(index)) {
        const std::string position = ZUVStatisticData::getMutablePage("A21", item->bid);
        ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, position,
                                                   JoinStatRoute(pageRoute(index, item->bid), position), nullptr);
    }
    // The player is shared by the pages, so it is stopped before another page becomes current.
    ZUVPlayerView::sharedPlayerView()->stop();
    if (auto page = pageViewControllerAtIndex(index)) {
        currentListController_ = page;
        page->loadInfoNeeded();
        // A kept page may still hold the offset from when it was last shown, so it is told the
        // present one.
        page->setSuperOffsetY(currentOffsetY_);
    }
}

void ZUVListViewController::scrollViewToPage(int64_t index) {
    // Must be set before the animated scroll, whose callbacks reach pagerDidScroll and would
    // otherwise move the bar as if a finger were dragging.
    isSelectIndexQuickly_ = true;
    seleceIndexQuickly_ = index;
    // The pager may hold fewer items than the caller assumes, and scrolling to an index path that
    // doesn't exist is an error in UIKit.
    if (index >= 0 && index < collectionView_->numberOfItemsInSection(0))
        collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0),
                                                 UICollectionViewScrollPositionCenteredHorizontally, true);
    changeVideoPageTo(index);
}

void ZUVListViewController::eventForTapTabbarController() {
    if (currentListController_) currentListController_->eventForTapTabbarController();
}

void ZUVListViewController::changeToolBarAgainSelect() {
    // The outer scroll is held at 136, so any smaller offset means the head is still at least
    // partly open and nothing refreshes.
    if (currentOffsetY_ < kCollapseHeight || !currentListController_) return;
    if (auto table = currentListController_->tableView()) UIScrollView_ZUVRefresh::beginHeaderRefresh(*table);
}

// --- Pager

int64_t ZUVListViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(barSort_->items().size());
}

UICollectionViewCellPtr ZUVListViewController::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                      NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<ZUVSortCollectionCell>(
        collectionView->dequeueReusableCellWithReuseIdentifier(ZUVSortCollectionCell::kReuseIdentifier, indexPath));
    cell->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kListTabBackground));
    // Asking for the page creates it if this bid has none yet, so showing a cell is enough to
    // build its page.
    cell->showPageController(pageViewControllerAtIndex(indexPath.item()), sharedSelf());
    return cell;
}

std::optional<CGSize> ZUVListViewController::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    const CGSize screen = listScreenSize();
    // Has to agree with the pager's frame. The width matters most: pagerDidScroll takes page n to
    // begin at n times the screen width.
    return CGSizeMake(screen.width, screen.height - 64);
}

std::optional<double> ZUVListViewController::minimumLineSpacingForSectionAtIndex(const Collection&, const Layout&,
                                                                                int64_t) {
    // A gap here would shift each following page away from its multiple of the screen width.
    return 0.0;
}

std::optional<double> ZUVListViewController::minimumInteritemSpacingForSectionAtIndex(const Collection&,
                                                                                     const Layout&, int64_t) {
    return 0.0;
}

void ZUVListViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    // The pager is a scroll view too and reports to this same delegate, so the two are told apart
    // by identity.
    if (scrollView == scrollView_)
        outerViewDidScroll(scrollView->contentOffset().y);
    else if (scrollView == collectionView_)
        pagerDidScroll(*scrollView);
}

void ZUVListViewController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    // Fills in the current page if none has been set yet. It uses find, so unlike
    // pageViewControllerAtIndex it neither creates a page nor starts a timer.
    if (scrollView != scrollView_ || currentListController_) return;
    if (const auto item = bangItemAt(barSort_->selectIndex())) {
        const auto cached = controllerInfos_.find(item->bid);
        if (cached != controllerInfos_.end()) currentListController_ = cached->second;
    }
}

void ZUVListViewController::pagerDidScroll(const UIScrollView& pager) {
    if (isSelectIndexQuickly_) return;
    // A long code-driven jump outlasts the settle time; only a finger's
    // scroll moves the bar.
    if (!pager.isDragging() && !pager.isDecelerating()) return;
    // Progress is the distance from the selected page in page widths. With a width of 375 and
    // index 1 selected, the origin is 375; an x of 300 gives back = true and progress 75 / 375 =
    // 0.2.
    const double x = pager.contentOffset().x;
    const int64_t selected = barSort_->selectIndex();
    const double width = listScreenSize().width;
    const double origin = static_cast<double>(selected) * width;
    const bool back = origin > x;
    const float progress = static_cast<float>((back ? origin - x : x - origin) / width);
    barSort_->changeAnimateProgress(progress, back);
    // The bar may move its selection while handling the progress. The finger has already moved the
    // pager, so just the page change follows, without another scroll.
    if (barSort_->selectIndex() != selected) changeVideoPageTo(barSort_->selectIndex());
}

// --- The head

void ZUVListViewController::outerViewDidScroll(double offset) {
    currentOffsetY_ = offset;
    // The head cannot be pulled down. Each correction below scrolls again
    // and that call does the rest.
    if (offset < 0 && canScroll_) {
        scrollView_->setContentOffset(CGPointZero);
        return;
    }
    // Runs before the limits below are applied, so it can see offsets past 136; the fades clamp
    // for that. After the collapse canScroll_ is false, so a negative offset gets here as well and
    // is sent back to 136 further down.
    changeTopSubViewAlpha(offset);
    showOrHiddenSortBarRightBtn(offset);

    // Keeps the previous state so that the checks below react to a change and not to each scroll
    // callback.
    isTopIsCanNotMoveTabViewPre_ = isTopIsCanNotMoveTabView_;
    if (offset >= kCollapseHeight) {
        // An overshoot to 150 leaves the state untouched and scrolls to 136. The nested call then
        // arrives with exactly 136, marks the head collapsed and posts the notice.
        if (offset > kCollapseHeight) {
            scrollView_->setContentOffset(CGPointMake(0, kCollapseHeight));
            return;
        }
        isTopIsCanNotMoveTabView_ = true;
        barToTopSettings();
    } else {
        isTopIsCanNotMoveTabView_ = false;
    }
    // True just on the step from open to collapsed, so the notice goes out once. Clearing
    // canScroll_ is what makes the collapse final.
    if (isTopIsCanNotMoveTabView_ && !isTopIsCanNotMoveTabViewPre_) {
        PostNotification(kGoTopViewListNotification, {{"canScroll", Value(Json("1"))}});
        canScroll_ = false;
    }
    // A pull from 136 down to 100 ends up here. The flag is put back to true before scrolling,
    // because the nested call copies it as the previous state; left false, that call would look
    // like a new collapse and post again.
    if (!isTopIsCanNotMoveTabView_ && isTopIsCanNotMoveTabViewPre_ && !canScroll_) {
        // Collapsed for good: the head comes back to the top at once, and
        // stays collapsed (no second notice).
        isTopIsCanNotMoveTabView_ = true;
        scrollView_->setContentOffset(CGPointMake(0, kCollapseHeight));
    }
}

void ZUVListViewController::barToTopSettings() {
    // Called for each scroll callback at exactly 136, so each step has to stand repetition. The
    // panel's colour is cleared so that the blur has the pages passing behind it to work on.
    topView_->addBlurveEffect();
    topView_->setBackgroundColor(UIColor::clearColor());
    barSeperateLine_->setHidden(false);
}

double ZUVListViewController::alphaByOffset(double offset, double start, double maxAlpha) {
    // Linear and not clamped: for the search button at offset 88 it gives 0.4 * 48 / 96 = 0.2, but
    // past 136 it turns negative and before start it exceeds maxAlpha. Callers handle both ends,
    // and start must differ from the collapse height.
    return maxAlpha * (kCollapseHeight - offset) / (kCollapseHeight - start);
}

void ZUVListViewController::changeTopSubViewAlpha(double offset) {
    // The button holds 0.4 for the first 40 points and fades over the remaining 96, while the
    // pictures fade from the first point on and are at 0.5 by offset 68.
    const double searchAlpha =
        offset < kSearchButtonStart ? kSearchButtonAlpha : alphaByOffset(offset, kSearchButtonStart, kSearchButtonAlpha);
    const double pictureAlpha = offset <= 0 ? 1 : alphaByOffset(offset, 0, 1);
    topView_->searchButton()->setAlpha(std::max(0.0, searchAlpha));
    topView_->backgroundImageView()->setAlpha(std::max(0.0, pictureAlpha));
    topView_->backIconView()->setAlpha(std::max(0.0, pictureAlpha));
}

void ZUVListViewController::showOrHiddenSortBarRightBtn(double offset) {
    auto head = topView_;
    const double slide = kListSearchSlideStart - kListSearchSlideRate * offset;
    // Updates the right constraint made in buildHead; making a new one per callback would pile up
    // conflicting constraints.
    searchBarButton_->mas_updateConstraints([&](ConstraintMaker& make) { make.right.equalTo(head).offset(slide); });
    // The bar's inset doesn't slide but jumps from 10 to 41 at the collapse height, the same point
    // at which the separator appears.
    const double barInset = offset >= kCollapseHeight ? kListBarRightInsetCollapsed : kListBarRightInset;
    barSort_->mas_updateConstraints([&](ConstraintMaker& make) { make.right.equalTo(head).offset(-barInset); });
}

void ZUVListViewController::searchButtonClick(const NSObjectPtr&) {
    auto search = ZUVHomeSearchController::create();
    search->route = kListSearchRoute;
    // The event below is tracked even when there is no navigation controller to push onto.
    if (auto navigation = navigationController()) navigation->pushViewController(search, true);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, kListSearchRoute, kListSearchRoute,
                                               Json{{"s0002", "A25"}});
}
