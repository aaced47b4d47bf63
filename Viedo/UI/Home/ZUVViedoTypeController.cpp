/*
 * Builds a category's grid, starts its loads and answers the grid's questions from arrayViedos_,
 * where videos and ads share one order, so an index path's item is directly an index into that
 * list. Loads go through the refresh header: beginHeaderRefresh starts it, its action
 * refreshFirstPage sends the request, and configFootFailedSUccess settles the placeholder
 * afterwards. The grid has to exist before the refresh helpers are set up, since they take it by
 * reference. Opening a video remembers its position, record and id, which removeOpenedVideo uses
 * when the play screen reports a block or a deletion.
 */
#include "UI/Home/ZUVViedoTypeController.h"

#include <algorithm>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVAdThemeView.h"
#include "App/Ads/ZUVVideoAdinfoCollectionCell.h"
#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "Common/Layout/UICollectionViewEqualLayout.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbVtidRefresh.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSNotificationCenter.h"
#include "UI/Home/Rows/ZUVOpenedVideo.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

// Grid rows are numbered from this code in the analytics.
constexpr int64_t kCategoryRowCodeBase = 501;
// Placeholders leave room for the navigation and category bars.
constexpr double kPlaceholderHeightMargin = 64 + 40;
constexpr uint32_t kRetryBorderColor = 0xD9D9D9;

}  // namespace

// Passes the plain pointer because shared_from_this() no longer works once destruction has begun.
ZUVViedoTypeController::~ZUVViedoTypeController() { RemoveNotificationObserver(this, kAddToBlackListNotification); }

// Needs the page to be owned by a shared_ptr, as create() returns it; it cannot be used in a
// constructor.
std::shared_ptr<ZUVViedoTypeController> ZUVViedoTypeController::sharedSelf() {
    return std::static_pointer_cast<ZUVViedoTypeController>(shared_from_this());
}

bool ZUVViedoTypeController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These strings are the same ones viewDidLoad and installFirstPage hand out as targets, so a
    // renamed action must change in both places. Names not listed go to the base class.
    static const ActionTable<ZUVViedoTypeController> actions{
        {"refreshFirstPage", &ZUVViedoTypeController::refreshFirstPage},
        {"loadMorePage", &ZUVViedoTypeController::loadMorePage},
        {"handleAddingBlackList", &ZUVViedoTypeController::handleAddingBlackList}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVViedoTypeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(itemSort ? itemSort->name : "");
    arrayViedos_.clear();
    buildGrid();
    UIScrollView_ZUVRefresh::configRefreshStateHeaderTarget(*collectView_, shared_from_this(), "refreshFirstPage");
    // Covers a loadInfoIsFirstTime call that came before the view was built. It runs after the
    // header got its target, so the refresh finds refreshFirstPage in place.
    if (needLoadInfo_) beginHeaderRefresh();
    AddNotificationObserver(shared_from_this(), "handleAddingBlackList", kAddToBlackListNotification);
}

void ZUVViedoTypeController::buildGrid() {
    auto self = sharedSelf();
    auto layout = UICollectionViewEqualLayout::create();
    layout->spacingInteritem = kSpacing;
    layout->spacingLine = kSpacing;
    layout->sectionInset = UIEdgeInsetsMake(kSpacing, kSpacing, kSpacing, kSpacing);
    // Its bottom stays clear of the tab bar as the pager sizes the page.
    const CGRect bounds = view()->bounds();
    // A page 667 high gives a grid of 618; one lower than the tab bar gives 0 instead of a
    // negative height.
    collectView_ = UICollectionView::create(
        CGRectMake(0, 0, bounds.size.width, std::max(0.0, bounds.size.height - kTabBarHeight)), layout);
    // Flexible width and height keep the margins fixed, so the 49 points at the bottom survive
    // when the pager resizes the page.
    collectView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    collectView_->setClipsToBounds(false);
    collectView_->registerClassForCellWithReuseIdentifier<ZUVVideoCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>());
    collectView_->registerClassForCellWithReuseIdentifier<ZUVVideoAdinfoCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoAdinfoCollectionCell>());
    // The page owns the grid, so the grid refers back weakly; a strong reference would keep both
    // alive forever.
    collectView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    view()->addSubview(collectView_);
}

// --- Showing and refreshing

void ZUVViedoTypeController::loadInfoIsFirstTime() {
    // An answered page reloads only if the stored day is not today. One without an answer yet
    // falls through and starts its load.
    if (hasLoadInfo_) {
        if (!ZUVDbVtidRefresh::isSameDayFromVtid(static_cast<uint64_t>(vtid()))) beginHeaderRefresh();
        return;
    }
    // The flag is set first: without a view nothing can refresh yet, and viewDidLoad picks the
    // flag up later.
    needLoadInfo_ = true;
    if (isViewLoaded()) beginHeaderRefresh();
}

void ZUVViedoTypeController::changeToolBarAgainSelect() { beginHeaderRefresh(); }

void ZUVViedoTypeController::beginHeaderRefresh() {
    // Before the view is built there is no grid, and the request to refresh is simply ignored.
    if (collectView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectView_);
}

void ZUVViedoTypeController::refreshFirstPage(const NSObjectPtr&) {
    // Old placeholders go before the request is sent; configFootFailedSUccess puts the right one
    // back if the page is still empty.
    if (loadFailedView_) loadFailedView_->removeFromSuperview();
    if (loadNothingView_) loadNothingView_->removeFromSuperview();
    getViedoListDatasFromIsFirstPage(true, false);
}

void ZUVViedoTypeController::loadMorePage(const NSObjectPtr&) { getViedoListDatasFromIsFirstPage(false, false); }

void ZUVViedoTypeController::configFootFailedSUccess(bool success) {
    // Entries on the grid outrank the outcome: after a failed refresh the old videos stay visible
    // and no failure view covers them.
    if (!arrayViedos_.empty()) {
        if (loadFailedView_) loadFailedView_->removeFromSuperview();
        if (loadNothingView_) loadNothingView_->removeFromSuperview();
        return;
    }
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // On a screen 667 high the placeholder is 563 high, 104 less.
    const CGRect frame = CGRectMake(0, 0, screen.size.width, screen.size.height - kPlaceholderHeightMargin);
    UIViewPtr shown;
    if (success) {
        // Each branch removes the other view first, so the two placeholders are never on the grid
        // together.
        if (loadFailedView_) loadFailedView_->removeFromSuperview();
        if (!loadNothingView_) loadNothingView_ = ZUVLoadNothingView::create(frame);
        shown = loadNothingView_;
    } else {
        if (loadNothingView_) loadNothingView_->removeFromSuperview();
        if (!loadFailedView_) {
            loadFailedView_ = ZUVLoadFailedView::create(frame);
            loadFailedView_->buttonAgain->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kRetryBorderColor));
            // The page owns this view and the view owns the block, so the block holds the page
            // weakly to avoid a cycle.
            std::weak_ptr<ZUVViedoTypeController> weak = sharedSelf();
            loadFailedView_->blockAgainEvent = [weak] {
                if (auto self = weak.lock()) self->beginHeaderRefresh();
            };
        }
        shown = loadFailedView_;
    }
    // Repeated failures reuse the same view; it is added only when it is not already on the grid.
    if (shown->superview() != collectView_) collectView_->addSubview(shown);
}

// --- Grid

int64_t ZUVViedoTypeController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(arrayViedos_.size());
}

UICollectionViewCellPtr ZUVViedoTypeController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    // An index past the end yields an empty Value instead of reading beyond the list.
    const Value entry = index < arrayViedos_.size() ? arrayViedos_[index] : Value();
    if (auto ad = entry.objectAs<ZUVAdInfo>()) {
        auto cell = std::dynamic_pointer_cast<ZUVVideoAdinfoCollectionCell>(
            collectionView->dequeueReusableCellWithReuseIdentifier(
                ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoAdinfoCollectionCell>(), indexPath));
        // The category name goes onto the ad before the cell and the tracking call receive it, so
        // both can see it.
        ad->advInCategory = itemSort ? itemSort->name : "";
        if (cell) cell->setAdInfo(ad);
        ad->trackShownOnce();
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUVVideoCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>(), indexPath));
    if (!cell) return cell;
    cell->isCalculationHeight = true;
    cell->setItem(entry.object());
    // The cell belongs to the grid and the grid to the page, so a strong capture would close an
    // ownership cycle.
    std::weak_ptr<ZUVViedoTypeController> weak = sharedSelf();
    cell->blockPersonDidClick = [weak](const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto self = weak.lock()) self->clickPerson(video);
    };
    return cell;
}

std::optional<CGSize> ZUVViedoTypeController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                     NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    if (index >= arrayViedos_.size()) return std::nullopt;
    const Value& entry = arrayViedos_[index];
    // Videos and ads share one column width; only the height depends on the kind of entry.
    const double width = ZUVVideoCollectionCell::columnWidth();
    if (auto ad = entry.objectAs<ZUVAdInfo>())
        return CGSizeMake(width, ZUVVideoAdinfoCollectionCell::heightCellForItem(ad));
    return CGSizeMake(width, ZUVVideoCollectionCell::heightCellForItem(entry.objectAs<ZUVViedoInfo>(), true, false));
}

void ZUVViedoTypeController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                      NSIndexPath indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.item());
    // A tap whose index no longer fits the list is ignored. An entry that is neither an ad nor a
    // video does nothing either.
    if (index >= arrayViedos_.size()) return;
    const Value& entry = arrayViedos_[index];
    if (auto ad = entry.objectAs<ZUVAdInfo>())
        ZUVAdThemeView::gotoAdInfoShared(ad, sharedSelf(), true);
    else if (auto video = entry.objectAs<ZUVViedoInfo>())
        openVideo(video, indexPath);
}

void ZUVViedoTypeController::openVideo(const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath indexPath) {
    // The row code counts from 501 over all entries, ads included: item 0 ends the route with
    // ":501", item 3 with ":504".
    const std::string route =
        ZUVStatisticData::getMutablePage("A12", vtid()) + ":" + std::to_string(kCategoryRowCodeBase + indexPath.item());
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, route, route, Json{{"s0002", "A10"}});
    auto play = ZUVPlayController::create();
    play->route = route;
    play->setInfoViedo(video);
    // The source has to be this page, because handleAddingBlackList accepts only notifications
    // that carry it as their object.
    play->setSource(sharedSelf());
    std::weak_ptr<ZUVViedoTypeController> weak = sharedSelf();
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto page = weak.lock()) page->deleteVideoByVid(vid);
    };
    if (auto navigation = navigationController()) navigation->pushViewController(play, true);
    // Position, record and id are stored together and cleared together in removeOpenedVideo. The
    // record is held weakly, so it may be gone by then, while the id remains usable.
    selectedIndexPath_ = indexPath;
    selectedVideo_ = video;
    selectedVid_ = video->vid;
}

void ZUVViedoTypeController::clickPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    auto person = ZUVPersonInfo::otherInfoUid(video->uid, video->userHead, video->userNick);
    ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
}

// --- Removal after the play screen

void ZUVViedoTypeController::deleteVideoByVid(int64_t vid) {
    // Also rules out 0, the value selectedVid_ has while no video is remembered.
    if (vid <= 0) return;
    removeOpenedVideo(nullptr, vid, false);
}

void ZUVViedoTypeController::handleAddingBlackList(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    // Each loaded category page observes this notification, so the object is compared by address
    // and the pages that did not open the video stop here.
    if (!notification || notification->object().get() != this) return;
    removeOpenedVideo(selectedVideo_.lock(), selectedVid_, true);
}

void ZUVViedoTypeController::removeOpenedVideo(const std::shared_ptr<ZUVViedoInfo>& record, int64_t vid,
                                               bool animated) {
    std::optional<int64_t> remembered;
    if (selectedIndexPath_) remembered = selectedIndexPath_->item();
    // The remembered position is only a hint, as a refresh may have replaced the list since the
    // video was opened. With no match, the list and the remembered entry stay untouched.
    const auto index = ZUVOpenedVideo::indexIn(arrayViedos_, remembered, record, vid);
    if (!index) return;

    // Erasing comes before the grid is told: deleteItemsAtIndexPaths expects the data source to
    // report the reduced count already. Removing item 4 of 12 must find numberOfItemsInSection
    // returning 11.
    arrayViedos_.erase(arrayViedos_.begin() + static_cast<std::ptrdiff_t>(*index));
    // The remembered entry is gone: a second removal must find its video again.
    selectedIndexPath_.reset();
    selectedVideo_.reset();
    selectedVid_ = 0;
    if (!collectView_) return;
    if (animated)
        collectView_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(static_cast<int64_t>(*index), 0)});
    else
        collectView_->reloadData();
}
