/*
 * Keeps a horizontal pager and the category strip above it on the same page. The strip's items and
 * selected index are the shared state: cell count, page lookup and tracking all read them, so new
 * items go to the strip before the pager reloads. An arriving category list is ordered in
 * changeVideoSort and shown later by applyVideoSort. Page changes made by code mostly pass through
 * scrollViewToPage, those made by a finger through scrollViewDidScroll, and both end in
 * changeVideoPageTo, which loads the page and settles the recommend page's playback. Page
 * controllers are made on first request and then reused.
 */
#include "UI/Home/ZUVHomePageController.h"

#include <algorithm>
#include <cmath>

#include "ApplicationState.h"
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/DB/ZUVDbVtidHotNew.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Sort/ZUVSortCollectionCell.h"
#include "UI/Home/ZUVViedoTypeController.h"
#include "UI/Live/ZUVOneLiveController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UICollectionViewFlowLayout.h"
#include "UIColor.h"
#include "UIScreen.h"

// The observers are removed by this object's address, so none may stay registered once the
// controller is gone.
ZUVHomePageController::~ZUVHomePageController() {
    RemoveNotificationObserver(this, UIApplicationDidBecomeActiveNotification);
    RemoveNotificationObserver(this, KeyNotification_LoginByTokenSuccess);
    RemoveNotificationObserver(this, kNetEnviromentChangedNotification);
}

void ZUVHomePageController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // The one shared player view exists from here on, for every page.
    ZUVPlayerView::sharedPlayerView();
    hasFirstIn_ = true;
    // configView makes the pager and configNavbar makes barSort_, which the pager's data source
    // dereferences. The pager must therefore not be asked for its items between these two calls.
    configView();
    configNavbar();
    addNotification();

    // Until the first category list arrives the bar holds only "精选".
    barSort_->bar()->setItems({ZUVBarItem::itemJingXuan()});
    barSort_->bar()->setSelectIndex(0);
    configDuobaoButton();
}

void ZUVHomePageController::configView() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    // With no spacing, page i starts exactly at i times the screen width, which
    // scrollViewDidScroll relies on to compute its progress.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // The top 64 points are the strip's 20 point offset plus its height of 44. A 375 by 667 screen
    // leaves a pager of 375 by 603.
    collectionView_ = UICollectionView::create(CGRectMake(0, 64, screen.width, screen.height - 64), layout);
    collectionView_->setPagingEnabled(true);
    collectionView_->showsHorizontalScrollIndicator = false;
    // UIKit honours a tap on the status bar only when a single scroll view on screen accepts it,
    // so the pager leaves that gesture to the pages.
    collectionView_->scrollsToTop = false;
    collectionView_->setClipsToBounds(false);
    collectionView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE7E7E7));
    // The recommend page has a reuse identifier of its own, so its cell is not recycled for
    // category pages or the other way round.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSortCollectionCell>(
        ZUVSortCollectionCell::kRecommendReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVSortCollectionCell>(
        ZUVSortCollectionCell::kReuseIdentifier);
    auto self = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    // Weak, because the controller owns the pager and a strong pointer back would keep both alive.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectionView_);
    configNotiView();
}

void ZUVHomePageController::configNavbar() {
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0x272729));
    addZUVNavigationBar();
    bar()->setBackgroundColor(UIColor::clearColor());
    bar()->addBlurveEffect();

    barSort_ = ZUVToolBarView::create(CGRectMake(0, 20, UIScreen::mainScreen()->bounds().size.width, 44));
    barSort_->setBackgroundColor(UIColor::clearColor());
    const auto& strip = barSort_->bar();
    strip->setColorNormal(UIColor_Extend::colorWithRGBHex(0xB2B2B2));
    strip->setColorSelected(UIColor_Extend::colorWithRGBHex(0xE6453C));
    // The strip stores these callbacks and is itself owned by this controller, so they hold it
    // weakly to avoid a cycle.
    std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    strip->clickCompletion = [weak](int64_t index) {
        if (auto self = weak.lock()) self->scrollViewToPage(index);
    };
    strip->sortEventCompletion = [weak](bool changed, const ZUVSortToolbar::Items& items,
                                        const std::shared_ptr<ZUVBarItem>& itemClick) {
        if (auto self = weak.lock()) self->eventSortChanged(changed, items, itemClick);
    };
    bar()->addSubview(barSort_);
}

void ZUVHomePageController::recommendControllerRequestVideoSorts(const std::vector<std::shared_ptr<ZUVHomeSort>>& sorts) {
    ZUVSortToolbar::Items items;
    for (const auto& sort : sorts) {
        if (!sort) continue;
        auto item = ZUVBarItem::itemVtid(sort->vtid, sort->name);
        item->imgIconUrl = sort->imgUrl;
        item->showIconNew = sort->newFlag;
        item->newFlagTime = sort->newFlagTime;
        item->showIconHot = sort->hotFlag;
        item->hotFlagTime = sort->hotFlagTime;
        items.push_back(std::move(item));
    }
    // An empty list, or one of nulls only, leaves the present bar untouched instead of clearing
    // it.
    if (items.empty()) return;
    changeVideoSort(items);
}

std::shared_ptr<ZUVBarItem> ZUVHomePageController::itemFromVtid(int64_t vtid, const ZUVSortToolbar::Items& items) {
    for (const auto& item : items)
        if (item && item->vtid == vtid) return item;
    return nullptr;
}

// The vector is copied but its items are shared, so the sortindex values written below also show
// in the caller's items. Without a user order, or when the server forces its own, the incoming
// order is kept as it is.
void ZUVHomePageController::changeVideoSort(const ZUVSortToolbar::Items& items) {
    ZUVSortToolbar::Items ordered = items;
    if (ZUVDbBarItem::hasSortByUser() && !ZUVDataManager::sharedDataManager()->ForceVtSeq()) {
        const auto stored = ZUVDbBarItem::allSortItemsFromDB();
        for (const auto& item : ordered) {
            const auto same = itemFromVtid(item->vtid, stored);
            // If A and C are stored at 2 and 1 and B is not stored, the server's A, B, C becomes
            // C, A, B, as B gets 99999 and sorts last.
            item->sortindex = same ? same->sortindex : kNewSortIndex;
        }
        // Stable: new categories keep the server's order among themselves.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a->sortindex < b->sortindex; });
    }
    // Added after the sort, so that no stored position can move it from the front.
    ordered.insert(ordered.begin(), ZUVBarItem::itemJingXuan());

    // The selection is carried over by vtid because its index may differ in the new order. With 9
    // selected and categories 7 and 9 arriving, the list is front item, 7, 9 and the index is 2. A
    // category that is gone gives index 0.
    const auto kept = itemFromVtid(selectedVtid(), ordered);
    const auto found = std::find(ordered.begin(), ordered.end(), kept);
    const int64_t index = kept ? static_cast<int64_t>(found - ordered.begin()) : 0;
    std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    // The block holds the controller weakly, so a list still waiting when the tab is destroyed is
    // dropped.
    DispatchQueue::main()->after(kApplySortDelay, [weak, ordered, index] {
        if (auto self = weak.lock()) self->applyVideoSort(ordered, index);
    });
}

void ZUVHomePageController::applyVideoSort(const ZUVSortToolbar::Items& items, int64_t index) {
    const auto& strip = barSort_->bar();
    strip->setItems(items);
    if (index >= static_cast<int64_t>(items.size())) index = 0;
    strip->setSelectIndex(index);
    collectionView_->reloadData();
    // The first list jumps to its page without animation and calls changeVideoPageTo directly, so
    // the quick-select flag is not raised. Later lists take the animated path in scrollViewToPage.
    if (hasFirstIn_) {
        // reloadData leaves the new cells to the next layout pass. Forcing that pass now gives the
        // scroll below an item to go to.
        collectionView_->layoutIfNeeded();
        collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0),
                                                 UICollectionViewScrollPositionCenteredHorizontally, false);
        changeVideoPageTo(index);
        hasFirstIn_ = false;
    } else {
        scrollViewToPage(index);
    }
    // A failed write is not the user's concern: the next reply writes again.
    ZUVDbBarItem::insertBarItems(items);
}

int64_t ZUVHomePageController::selectedVtid() const {
    const auto& strip = barSort_->bar();
    const int64_t selected = strip->selectIndex();
    if (selected <= 0 || selected >= static_cast<int64_t>(strip->items().size())) return 0;
    return strip->items()[static_cast<size_t>(selected)]->vtid;
}

void ZUVHomePageController::eventSortChanged(bool, const ZUVSortToolbar::Items& itemsEnd,
                                             const std::shared_ptr<ZUVBarItem>& itemClick) {
    const auto& strip = barSort_->bar();
    int64_t vtid = 0;
    // A category tapped in the panel wins. Otherwise the selected vtid is read now, because
    // applyBarItems replaces the items that the index refers to.
    if (itemClick)
        vtid = itemClick->vtid;
    else if (strip->selectIndex() >= 0 && strip->selectIndex() < static_cast<int64_t>(strip->items().size()))
        vtid = strip->items()[static_cast<size_t>(strip->selectIndex())]->vtid;
    // An empty list from the panel means that the bar's present items are applied again.
    applyBarItems(itemsEnd.empty() ? strip->items() : itemsEnd, vtid);
}

// Selecting by vtid survives a reorder: for vtids 0, 9, 7 and a wanted 7 the index is 2, and for a
// wanted 5 it stays 0.
void ZUVHomePageController::applyBarItems(const ZUVSortToolbar::Items& items, int64_t vtid) {
    int64_t index = 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->vtid == vtid) {
            index = static_cast<int64_t>(i);
            break;
        }
    const auto& strip = barSort_->bar();
    strip->setItems(items);
    strip->setSelectIndex(index < static_cast<int64_t>(strip->items().size()) ? index : 0);
    collectionView_->reloadData();
    // Comes after the reload, since scrollViewToPage checks the index against the pager's own item
    // count.
    scrollViewToPage(strip->selectIndex());
}

void ZUVHomePageController::scrollViewToPage(int64_t index) {
    // Raised before the animated scroll starts, so that scrollViewDidScroll ignores the pages
    // passed on the way. The changeVideoPageTo call below asks for this same index, and
    // pageViewControllerAtIndex then schedules the clearing of the flag.
    isSelectIndexQuickly_ = true;
    seleceIndexQuickly_ = index;
    if (index >= 0 && index < collectionView_->numberOfItemsInSection(0))
        collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0),
                                                 UICollectionViewScrollPositionCenteredHorizontally, true);
    changeVideoPageTo(index);
    // The recommend page reloads when it has nothing to show.
    if (recommend_ && index >= 0 && index < static_cast<int64_t>(barSort_->bar()->items().size()) &&
        recommendControllerBarSelected())
        recommend_->loginSuccess();
}

// Expects the strip to hold the new items already; an index outside them does nothing. The strip's
// selection is not moved here, that is the caller's part.
void ZUVHomePageController::changeVideoPageTo(int64_t index) {
    const auto& strip = barSort_->bar();
    if (index < 0 || index >= static_cast<int64_t>(strip->items().size())) return;
    const auto item = strip->items()[static_cast<size_t>(index)];
    auto data = ZUVDataManager::sharedDataManager();
    if (item->vtid == 0 && recommend_)
        recommend_->changeStatusForPageScroll();
    else
        data->isShowControllerRecommend = false;
    // Moving to a live or category page has just cleared the flag, so the recommend page stops
    // playing before the new page is asked to load.
    if (!data->isShowControllerRecommend && recommend_) recommend_->stop();

    // Each page decides itself whether to load or refresh.
    const auto page = pageViewControllerAtIndex(index);
    if (auto live = std::dynamic_pointer_cast<ZUVOneLiveController>(page))
        live->loadInfoIsFirstTime();
    else if (auto category = std::dynamic_pointer_cast<ZUVViedoTypeController>(page))
        category->loadInfoIsFirstTime();
    else if (auto recommend = std::dynamic_pointer_cast<ZUVRecommendController>(page))
        recommend->loadInfoIsFirstTime();

    if (item->showIconHot || item->showIconNew) {
        // Seen: the category is marked again only for other server times.
        ZUVDbVtidHotNew::insertVtid(item->vtid, item->hotFlagTime, item->newFlagTime);
        // The item is the strip's own object, reached through a shared pointer, so clearing the
        // marks and redrawing this one entry is enough.
        item->showIconHot = false;
        item->showIconNew = false;
        strip->reloadItemIndex(index);
    }
    trackPageShown(*item, index);
}

// The live and recommend pages report fixed codes. For a category the position depends on the vtid
// alone, while the route also carries its index on the bar, so a reorder changes the route but not
// the position.
void ZUVHomePageController::trackPageShown(const ZUVBarItem& item, int64_t index) {
    std::string position;
    std::string route;
    if (item.vtid == ZUVBarItem::kLiveVtid) {
        position = route = "A26";
    } else if (item.vtid == 0) {
        position = route = "A01:501";
    } else {
        position = ZUVStatisticData::getMutablePage("A12", item.vtid);
        route = "A01:" + FormatStatCodePosition(501, index, item.vtid);
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, position, route, nullptr);
}

void ZUVHomePageController::changeToolBarAgainSelect() {
    // An invalid selection gives a null page. Each cast then fails too, and nothing is called.
    const auto page = pageViewControllerAtIndex(barSort_->bar()->selectIndex());
    if (auto recommend = std::dynamic_pointer_cast<ZUVRecommendController>(page))
        recommend->changeToolBarAgainSelect();
    else if (auto live = std::dynamic_pointer_cast<ZUVOneLiveController>(page))
        live->changeToolBarAgainSelect();
    else if (auto category = std::dynamic_pointer_cast<ZUVViedoTypeController>(page))
        category->changeToolBarAgainSelect();
}

std::shared_ptr<ZUVRecommendController> ZUVHomePageController::controllerRecommendCurrent() {
    if (!recommend_) {
        recommend_ = ZUVRecommendController::create();
        // Through this delegate the recommend page hands over the category list and asks for a
        // category to be opened.
        recommend_->delegate = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    }
    return recommend_;
}

// Besides finding the page, this ends a quick selection: a request for the target index schedules
// the flag's clearing 0.2 seconds later. It is called from changeVideoPageTo and from the cell
// code, so several timers may run, each merely setting the flag to false.
std::shared_ptr<UIViewController> ZUVHomePageController::pageViewControllerAtIndex(int64_t index) {
    if (isSelectIndexQuickly_ && index == seleceIndexQuickly_) {
        std::weak_ptr<ZUVHomePageController> weak = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
        DispatchQueue::main()->after(kQuickSelectSettle, [weak] {
            if (auto self = weak.lock()) self->isSelectIndexQuickly_ = false;
        });
    }
    const auto& items = barSort_->bar()->items();
    if (index < 0 || index >= static_cast<int64_t>(items.size())) return nullptr;
    const auto& item = items[static_cast<size_t>(index)];
    if (item->vtid == ZUVBarItem::kLiveVtid) {
        if (!live_) live_ = ZUVOneLiveController::create();
        return live_;
    }
    if (item->vtid == 0) return controllerRecommendCurrent();
    // The lookup inserts an empty entry for a new vtid, and the reference lets the code below fill
    // it in place. Keyed by vtid, a category keeps its page when the bar is reordered.
    auto& page = controllerInfos_[item->vtid];
    if (!page) {
        page = ZUVViedoTypeController::create();
        // The page receives only the vtid and name; the other fields keep what create() gave them.
        auto sort = ZUVHomeSort::create();
        sort->vtid = item->vtid;
        sort->name = item->name;
        page->itemSort = sort;
    }
    return page;
}

bool ZUVHomePageController::recommendControllerBarSelected() const {
    const auto& strip = barSort_->bar();
    const int64_t selected = strip->selectIndex();
    return selected >= 0 && selected < static_cast<int64_t>(strip->items().size()) &&
           strip->items()[static_cast<size_t>(selected)]->vtid == 0;
}

void ZUVHomePageController::recommendControllerClickMoreVideoType(const std::shared_ptr<ZUVHomeSort>& sort) {
    // A vtid of 0 stands for the recommend page itself, so it is not a category to open.
    if (!sort || sort->vtid == 0) return;
    const auto& strip = barSort_->bar();
    const auto& items = strip->items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& item) { return item && item->vtid == sort->vtid; });
    if (found == items.end()) return;
    const auto index = static_cast<int64_t>(found - items.begin());
    // The strip is selected first because scrollViewToPage does not move it, yet reads its
    // selection to decide whether the recommend page should reload.
    strip->setSelectIndex(index);
    scrollViewToPage(index);
    const std::string position = "A01:501:" + FormatStatCode(501, index) + ":" +
                                 FormatStatPosition("A07", sort->vtid) + ":102";
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, position,
                                               Json{{"s0002", FormatStatPosition("A12", sort->vtid)}});
}

bool ZUVHomePageController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Maps action names to methods; the names ending in a colon belong to methods that take an
    // argument. The table is shared by all instances, so the object is passed with each lookup,
    // and unknown names go on to the base class.
    static const ActionTable<ZUVHomePageController> actions{
        {"appBecomeActiveNotification", &ZUVHomePageController::appBecomeActiveNotification},
        {"notification_LoginByTokenSuccess", &ZUVHomePageController::notification_LoginByTokenSuccess},
        {"netWorkChanged:", &ZUVHomePageController::netWorkChanged},
        {"buttonClicked:", &ZUVHomePageController::buttonClicked}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

int64_t ZUVHomePageController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    // Read from the strip at each call, so once the pager has loaded, a change of the strip's
    // items must be followed by reloadData.
    return static_cast<int64_t>(barSort_->bar()->items().size());
}

UICollectionViewCellPtr ZUVHomePageController::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                      NSIndexPath indexPath) {
    const auto page = pageViewControllerAtIndex(indexPath.item());
    const bool recommend = std::dynamic_pointer_cast<ZUVRecommendController>(page) != nullptr;
    // The static cast holds because both identifiers are registered with ZUVSortCollectionCell.
    auto cell = std::static_pointer_cast<ZUVSortCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        recommend ? ZUVSortCollectionCell::kRecommendReuseIdentifier : ZUVSortCollectionCell::kReuseIdentifier,
        indexPath));
    cell->showPageController(page, std::static_pointer_cast<UIViewController>(shared_from_this()));
    return cell;
}

std::optional<CGSize> ZUVHomePageController::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Equal to the pager's frame, so that one paging step moves exactly one item.
    return CGSizeMake(screen.width, screen.height - 64);
}

void ZUVHomePageController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != collectionView_ || isSelectIndexQuickly_) return;
    // A long code-driven jump outlasts the settle time; only a finger's
    // scroll moves the bar.
    if (!scrollView->isDragging() && !scrollView->isDecelerating()) return;
    const auto& strip = barSort_->bar();
    // Progress is the distance from the selected page in page widths. At width 375 with page 1
    // selected, an offset of 562.5 gives 0.5 forward, and 187.5 gives 0.5 backward.
    const double x = scrollView->contentOffset().x;
    const int64_t selected = strip->selectIndex();
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const double origin = static_cast<double>(selected) * width;
    const float progress = static_cast<float>(std::abs(x - origin) / width);
    strip->changeAnimateProgress(progress, x < origin);
    // The strip may change its selection while handling the progress. Comparing with the index
    // read before runs the page change once per switch, not on each scroll event.
    if (strip->selectIndex() != selected) changeVideoPageTo(strip->selectIndex());
}

void ZUVHomePageController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    viewDidAppearEvent();
}

void ZUVHomePageController::viewDidDisappear(bool animated) {
    ZUVBaseViewController::viewDidDisappear(animated);
    viewDidDisappearEvent();
}

void ZUVHomePageController::viewDidAppearEvent() {
    auto data = ZUVDataManager::sharedDataManager();
    const auto& strip = barSort_->bar();
    const int64_t selected = strip->selectIndex();
    if (selected >= 0 && selected < static_cast<int64_t>(strip->items().size())) {
        const int64_t vtid = strip->items()[static_cast<size_t>(selected)]->vtid;
        // Returning to the recommend page brings its play state and video addresses up to date. If
        // that page does not exist yet, the last branch just clears the flag.
        if (vtid == 0 && recommend_) {
            recommend_->changeStatusForPageScroll();
            recommend_->changeStatusForPageNotification();
            recommend_->refreshScrollPageVideoUrls();
            recommend_->loginSuccess();
        } else if (vtid == ZUVBarItem::kLiveVtid) {
            if (live_) live_->loadInfoIsFirstTime();
            data->isShowControllerRecommend = false;
        } else {
            data->isShowControllerRecommend = false;
        }
    } else {
        data->isShowControllerRecommend = false;
    }
    // The player is shared by all pages, so it is stopped here only while the recommend page is
    // the one playing in it.
    if (!data->isShowControllerRecommend && recommend_ &&
        ZUVPlayerView::sharedPlayerView()->controllerPlay() == recommend_)
        recommend_->stop();
}

void ZUVHomePageController::viewDidDisappearEvent() {
    // Cleared even when another page is selected, so the flag is not left set while the tab is
    // covered.
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
    // Other pages' players are stopped by their own screens.
    if (recommend_ && ZUVPlayerView::sharedPlayerView()->controllerPlay() == recommend_) recommend_->stop();
}
