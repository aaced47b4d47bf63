/*
 * Builds one ranking page's table and passes cells, heights, taps and inline play on to rows_,
 * which reads and edits arrayViedos_ through a pointer callback. A load starts as a header
 * refresh, asked for by the tab through loadInfoNeeded, or by viewDidLoad when that request came
 * before there was a table. hasLoadInfo_ then decides between a first load, a daily reload and the
 * choice of footer. Changes arriving by notification set needReloadData_, which viewWillAppear
 * turns into one reload. Opening a video leaves its row, record and id behind, so that a later
 * delete or block can find it.
 */
#include "UI/Home/ZUVAllNetListController.h"

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVFollowVideoAdinfoCell.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DeviceFacts.h"
#include "JsonValue.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIScreen.h"

namespace {

// The table gives way to the outer scroll view only on systems above 8.
bool rankListSystemAbove8() { return JsonValue::doubleFromText(DeviceFacts::shared()->systemVersion()) > 8; }

}  // namespace

// Undoes addNotifications, so a name observed there needs its removal here. It passes the raw
// pointer because shared_from_this() can no longer give an owner during destruction.
ZUVAllNetListController::~ZUVAllNetListController() {
    ZUVVideoRowsSync::removeRowObservers(this);
    for (const char* name :
         {ZUVLoginToken::kLoginOutNotification, kGoTopViewListNotification, kAddToBlackListNotification})
        RemoveNotificationObserver(this, name);
}

// The cast is unchecked and the object must already be owned by a shared_ptr, so this cannot be
// used in a constructor or the destructor.
std::shared_ptr<ZUVAllNetListController> ZUVAllNetListController::sharedSelf() {
    return std::static_pointer_cast<ZUVAllNetListController>(shared_from_this());
}

// Gives 0 while no rank list is set. viewDidLoad fixes this id in the rows' statistics position,
// so itemSort has to be set before the view loads.
int64_t ZUVAllNetListController::bid() const { return itemSort ? itemSort->bid : 0; }

bool ZUVAllNetListController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Built once and shared by the pages. The keys must match the strings given to the refresh
    // header and the observers letter for letter; the trailing colon marks a handler that takes
    // the notification. A name missing here goes to the base class.
    static const ActionTable<ZUVAllNetListController> actions{
        {"refreshHeader", &ZUVAllNetListController::refreshHeader},
        {"refreshFooter", &ZUVAllNetListController::refreshFooter},
        {"changeFavorStatusNumber:", &ZUVAllNetListController::changeFavorStatusNumber},
        {"changeDiscussNumber:", &ZUVAllNetListController::changeDiscussNumber},
        {"changeFollowStatusNotification:", &ZUVAllNetListController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVAllNetListController::notification_ShareVideoSuccess},
        {"notificationLoginOut:", &ZUVAllNetListController::notificationLoginOut},
        {"notificationGoTopViewList:", &ZUVAllNetListController::notificationGoTopViewList},
        {"handleAddingBlackList:", &ZUVAllNetListController::handleAddingBlackList}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVAllNetListController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColor));
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    // The callbacks capture the page weakly because the page owns rows_, and a strong capture
    // would keep both alive for good. The list is handed over as a pointer to the live member, so
    // rows_ sees later changes without being told.
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [weak]() -> Value::List* {
            auto self = weak.lock();
            return self ? &self->arrayViedos_ : nullptr;
        },
        ZUVVideoListRowsStyle{0, FormatStatPosition(kPlayPageCode, bid()), true, false});
    rows_->setOpenVideo([weak](NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto self = weak.lock()) self->openVideo(indexPath, video);
    });
    buildTable();
    UIScrollView_ZUVRefresh::configHeaderRefreshTarget(*tableView_, shared_from_this(), "refreshHeader");
    // Makes up for a loadInfoNeeded that came before the table existed, when beginHeaderRefresh
    // did nothing. It has to follow the line that installs the refresh header.
    if (needLoadInfo_) beginHeaderRefresh();
    addNotifications();
}

void ZUVAllNetListController::buildTable() {
    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    tableView_->setClipsToBounds(false);
    // Just an estimate, a square row as wide as the screen; heightForRowAtIndexPath supplies the
    // real heights.
    tableView_->setEstimatedRowHeight(UIScreen::mainScreen()->bounds().size.width);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColor));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(root);
        make.left.equalTo(root);
        make.right.equalTo(root);
        // The negative offset lifts the bottom edge 49 points, so the last row can scroll clear of
        // the tab bar.
        make.bottom.equalTo(root).offset(-kTabBarHeight);
    });
    ZUVVideoListRows::registerCells(*tableView_);
    configAutoPlayTableView(tableView_);
}

void ZUVAllNetListController::addNotifications() {
    auto self = shared_from_this();
    ZUVVideoRowsSync::addRowObservers(self);
    AddNotificationObserver(self, "notificationLoginOut:", ZUVLoginToken::kLoginOutNotification);
    AddNotificationObserver(self, "notificationGoTopViewList:", kGoTopViewListNotification);
    AddNotificationObserver(self, "handleAddingBlackList:", kAddToBlackListNotification);
}

void ZUVAllNetListController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    // Without a table the flag stays set, so the pending reload is not lost.
    if (!needReloadData_ || !tableView_) return;
    needReloadData_ = false;
    tableView_->reloadData();
}

// --- Sent by the lists tab

bool ZUVAllNetListController::loadedToday() const {
    // Whatever the helper's name says, the date is read here as this rank list's last load. The
    // calendar day counts, not the hours: a load at 23:50 is no longer today's at 00:10. No date
    // means not loaded.
    auto last = Common::getAppLastEnterBackgroundDateByBid(bid());
    return last && NSDate_Utilities::isToday(*last);
}

void ZUVAllNetListController::loadInfoNeeded() {
    if (hasLoadInfo_) {
        if (!loadedToday()) beginHeaderRefresh();
        return;
    }
    // Set before the refresh is tried, because without a table the refresh does nothing and
    // viewDidLoad has to know of the request.
    needLoadInfo_ = true;
    if (!isBanglistFail) beginHeaderRefresh();
}

void ZUVAllNetListController::setSuperOffsetY(double offset) {
    superOffsetY_ = offset;
    // With 136 as the limit, an offset of 135 holds the table and 136 frees it. It is worked out
    // anew on each call, so expanding the head again locks the table, even after
    // notificationGoTopViewList had freed it.
    canScroll_ = offset >= kOuterCollapseHeight;
}

void ZUVAllNetListController::eventForTapTabbarController() {
    // Rows waiting for a reload are left alone, since what is on screen no longer matches the
    // records.
    if (!hasLoadInfo_ || needReloadData_ || !loadedToday()) return;
    // Runs before the autoplay test, so with autoplay off a tap on the tab still stops the current
    // video.
    stop();
    if (ZUVPlayerConfig::isAutoPlay() && tableView_) compareContentOffset(tableView_->contentOffset());
}

void ZUVAllNetListController::beginHeaderRefresh() {
    if (tableView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);
}

// --- Rows

int64_t ZUVAllNetListController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(arrayViedos_.size());
}

UITableViewCellPtr ZUVAllNetListController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                  NSIndexPath indexPath) {
    UITableViewCellPtr cell = rows_->cellForRowAtIndexPath(tableView, indexPath);
    // Tested first so that an ad leaves before the badge step. With an ad at index 2, the ad gets
    // no badge and the video below it is still given 3.
    if (auto ad = std::dynamic_pointer_cast<ZUVFollowVideoAdinfoCell>(cell)) {
        ad->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
        return cell;
    }
    if (auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(cell)) {
        // The badge counts ad rows too: it is the row's place in the list.
        row->showListLevel(true, indexPath.row);
        if (UIScreen::mainScreen()->bounds().size.width <= 320) row->layoutIfNeeded();
        // With 20 rows, index 19 is the last, as 19 + 1 equals 20.
        row->isLastRow(indexPath.row + 1 == static_cast<int64_t>(arrayViedos_.size()));
    }
    return cell;
}

double ZUVAllNetListController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                        NSIndexPath indexPath) {
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVAllNetListController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                      NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVAllNetListController::openVideo(NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
    auto navigation = navigationController();
    if (!navigation) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    pushPlayScreen(navigation, play);
    play->setSource(sharedSelf());
    // Kept in three forms because a refresh can move the row or replace the record before
    // removeBlockedVideo runs. The record is held weakly and may be gone by then; the id remains.
    selectedIndexPath_ = indexPath;
    selectedVideo_ = video;
    selectedVid_ = video->vid;
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto self = weak.lock()) self->deleteVideoByVid(vid);
    };
}

void ZUVAllNetListController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    // The first request after the page is made (its first autoplay) is
    // not played.
    if (!isNotFirstLoadPage_) {
        isNotFirstLoadPage_ = true;
        return;
    }
    // Only the page of the rank list selected in the tab plays.
    auto tab = delegate.lock();
    // When the tab is gone there is nobody to ask and the row plays. The skipped first request
    // above is used up before this test, so it counts even for a page that is not selected.
    if (tab && !tab->bangListItemSortSelected(itemSort)) return;
    rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

void ZUVAllNetListController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    // The reset below touches offsets above 0 alone: pulling down past the top still works for the
    // header refresh, and a further call at 0 changes nothing.
    if (scrollView != tableView_ || canScroll_) return;
    // Until the tab's head has collapsed, the outer view scrolls instead.
    if (scrollView->contentOffset().y > 0 && rankListSystemAbove8()) scrollView->setContentOffset(CGPointZero);
}

void ZUVAllNetListController::deleteVideoByVid(int64_t vid) {
    // rows_ deletes from this same list, so an unchanged size means the id was not in it and the
    // footer can stay.
    const std::size_t before = arrayViedos_.size();
    rows_->deleteVideoByVid(vid);
    if (arrayViedos_.size() == before) return;
    // Deleting another video keeps the memory, though its row may now be off: with row 5 open and
    // row 2 deleted, the video sits at 4. removeBlockedVideo checks the row before using it.
    if (selectedVid_ == vid) {
        selectedIndexPath_.reset();
        selectedVideo_.reset();
        selectedVid_ = 0;
    }
    configTableFootView();
}

// Picks the footer from two facts, and the order matters: an empty list before the first load gets
// the failure view with its retry, while an empty list after a load gets the nothing view. The
// views are kept for reuse, so their frame is set again each time.
void ZUVAllNetListController::configTableFootView() {
    if (!tableView_) return;
    const CGRect frame = tableView_->bounds();
    if (!hasLoadInfo_) {
        if (!loadFailedView_) {
            loadFailedView_ = ZUVLoadFailedView::create(frame);
            std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
            // Weak because the page owns this view.
            loadFailedView_->blockAgainEvent = [weak] {
                if (auto self = weak.lock()) self->beginHeaderRefresh();
            };
        }
        loadFailedView_->setFrame(frame);
        tableView_->setTableFooterView(loadFailedView_);
    } else if (arrayViedos_.empty()) {
        if (!footNothingView_) footNothingView_ = ZUVLoadNothingView::create(frame);
        footNothingView_->setFrame(frame);
        tableView_->setTableFooterView(footNothingView_);
    } else {
        tableView_->setTableFooterView(nullptr);
    }
}
