/*
 * Feeds one table from two sources, the notification store and the server, which meet in
 * placeBatch. A store read and a server reply each become a batch on a global queue; placeBatch
 * merges it into the shown list, handelRequestResult then ends the refresh controls, and
 * configFootViewBySuccess picks the placeholder. Jobs on the global queue work on copies and
 * captured values, not on the page's own fields. Taps go through selectRow or gotoPersonCenterBy,
 * which derive the analytics position from the row index.
 */
#include "UI/Notify/ZUVNotifyListController.h"

#include <algorithm>
#include <limits>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "UI/Notify/ZUVNotifyCell.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

using ZUVNotifyListMerge::Notices;

ZUVNotifyListController::~ZUVNotifyListController() = default;

// Needs a shared_ptr that already owns the page, so a constructor cannot call it.
std::shared_ptr<ZUVNotifyListController> ZUVNotifyListController::sharedSelf() {
    return std::static_pointer_cast<ZUVNotifyListController>(shared_from_this());
}

bool ZUVNotifyListController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The keys must match the strings handed to the refresh helpers in viewDidLoad and
    // reloadDatasource, because the action is given there by name only. Other names fall through
    // to the base class.
    static const ActionTable<ZUVNotifyListController> actions{
        {"refreshHeader", &ZUVNotifyListController::refreshHeader},
        {"refreshFooter", &ZUVNotifyListController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

int64_t ZUVNotifyListController::newestRequestTs(double storeTime) {
    return ZUVNotifyTool::defaultNotifyTool()->newestRequestTime(storeTime);
}

void ZUVNotifyListController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    from_ = 0;
    dataArray_.clear();
    // The table has to exist before the header set-up below, which dereferences tableView_.
    buildTable();
    // The rows arrive later through the main queue, so the table starts out empty.
    loadDBDataIsFirstPage(true);
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
}

void ZUVNotifyListController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    Log::debug("notification page {} will appear", pageCode());
}

void ZUVNotifyListController::buildTable() {
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto self = sharedSelf();
    // Passed weakly: the page owns the table, and strong references back would keep both alive.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
}

void ZUVNotifyListController::eventViewWillAppear() {
    auto tool = ZUVNotifyTool::defaultNotifyTool();
    switch (notifyKind()) {
        case ZUVNotifyKindLike:
            // Returning here also skips the recount at the end, since a counter already at zero
            // leaves the total unchanged.
            if (tool->unReadLikeMsgCount() <= 0) return;
            UpdateUnreadLikeCount(0, false);
            break;
        case ZUVNotifyKindComment:
            if (tool->unReadCommentMsgCount() <= 0) return;
            UpdateUnreadCommentCount(0, false);
            break;
        // Every kind other than likes and comments is counted as official.
        default:
            if (tool->unReadOfficialMsgCount() <= 0) return;
            UpdateUnreadOfficialCount(0, false);
            break;
    }
    // Has to follow the clearing, or the total would still include this kind's notices.
    RecountUnreadMessages();
}

// --- Loading

void ZUVNotifyListController::loadDBDataIsFirstPage(bool firstPage) {
    const int32_t kind = notifyKind();
    // The next page starts after the shown rows; its bound is read on the
    // global queue only when nothing is shown.
    std::optional<ZUVNotifyListMerge::PageStart> start;
    if (firstPage) {
        from_ = 0;
    } else if (!dataArray_.empty()) {
        // Bound and offset both come from the shown rows. With an empty list start stays unset,
        // and the read falls back to the first page's bound with offset 0.
        start = ZUVNotifyListMerge::nextPageStart(dataArray_, 0);
    }
    std::weak_ptr<ZUVNotifyListController> weak = sharedSelf();
    // The first-page bound is the page's own; it is read here, on the main
    // thread, as the page may go before the global job runs.
    const double bound = start ? start->bound : firstPageBound();
    const int64_t offset = start ? start->offset : 0;
    DispatchQueue::global()->async([weak, kind, bound, offset, firstPage] {
        Notices rows = ZUVNotifyTool::defaultNotifyTool()->loadNotifyMsgByType(kind, offset, kPageCount, bound);
        DispatchQueue::main()->async([weak, rows = std::move(rows), firstPage]() mutable {
            auto self = weak.lock();
            if (!self) return;
            self->placeBatch(std::move(rows), firstPage, [weak, firstPage](bool added) {
                auto page = weak.lock();
                if (!page) return;
                // Set before handelRequestResult, because the placeholder choice at its end reads
                // this flag.
                page->isDbFinish_ = true;
                page->handelRequestResult(added, firstPage);
            });
        });
    });
}

// The store read takes its offset from nextPageStart; from_ only records how many rows were shown
// when the pull began. Lowering isDbFinish_ holds back the no-messages placeholder while the read
// runs.
void ZUVNotifyListController::refreshFooter() {
    isDbFinish_ = false;
    from_ = static_cast<int64_t>(dataArray_.size());
    loadDBDataIsFirstPage(false);
}

void ZUVNotifyListController::refreshHeader() {
    // While this is false, a failed exchange leads to the network placeholder instead of the
    // no-messages one.
    isNetFinish_ = false;
    getNotifyMsgIsFirstPage(true);
}

void ZUVNotifyListController::getNotifyMsgIsFirstPage(bool firstPage) {
    Json parameters = requestParameters();
    AddLoginToken(parameters);
    const int32_t kind = notifyKind();
    std::weak_ptr<ZUVNotifyListController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, kind, firstPage](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !self->tableView_) return;
            // On a failed exchange isNetFinish_ stays false, so an empty list gets the network
            // placeholder with its retry button.
            if (!exchanged || !result) {
                self->configFootViewBySuccess(false);
                UIScrollView_ZUVRefresh::stopRefreshHeader(*self->tableView_);
                return;
            }
            // The server answered but reported no success. This counts as finished, so an empty
            // list shows the no-messages placeholder once the store read is done too; the flag is
            // therefore set before configFootViewBySuccess.
            if (!result->success) {
                UIScrollView_ZUVRefresh::stopRefreshHeader(*self->tableView_);
                self->tableView_->reloadData();
                self->isNetFinish_ = true;
                self->configFootViewBySuccess(true);
                return;
            }
            // The reply is mapped off the main thread; the list waits for
            // the mapping only, never for the store.
            auto reply = std::make_shared<Json>(result->dataOriginal());
            DispatchQueue::global()->async([weak, reply, kind, firstPage] {
                std::shared_ptr<Notices> notices = ZUVNotifyListMerge::noticesFromReply(*reply, kind);
                // A null result, or a non-empty array from which no notice could be mapped, is
                // malformed. An empty array mapped to an empty list is not: it goes on to
                // placeBatch, adds nothing and still marks the request finished.
                const bool malformed = !notices || (notices->empty() && reply->is_array() && !reply->empty());
                if (notices && !notices->empty()) {
                    // Stores the whole reply, including the notices that the cut below leaves off
                    // the list. The captured pointer keeps them alive until the job ends.
                    DispatchQueue::global()->async([notices] {
                        for (const auto& notice : *notices)
                            ZUVNotifyTool::defaultNotifyTool()->saveNotifyMsg(notice, notice->notify_type);
                    });
                }
                Notices shown;
                if (notices) {
                    // Copies the vector, because the saving job may be walking *notices at this
                    // moment and must not see it reordered or shortened.
                    shown = *notices;
                    // Sorted before the cut, so that the newest notices are the ones kept.
                    ZUVNotifyListMerge::sortNewestFirst(shown);
                    if (shown.size() > ZUVNotifyListMerge::kShownPerReply)
                        shown.resize(ZUVNotifyListMerge::kShownPerReply);
                }
                DispatchQueue::main()->async([weak, shown = std::move(shown), malformed, firstPage]() mutable {
                    auto page = weak.lock();
                    if (!page || !page->tableView_) return;
                    if (malformed) {
                        // Nothing usable came: as a failed exchange.
                        Log::error("GetNewNotifys: a reply without notices");
                        page->configFootViewBySuccess(false);
                        UIScrollView_ZUVRefresh::stopRefreshHeader(*page->tableView_);
                        return;
                    }
                    page->placeBatch(std::move(shown), firstPage, [weak, firstPage](bool added) {
                        auto held = weak.lock();
                        if (!held) return;
                        held->isNetFinish_ = true;
                        held->handelRequestResult(added, firstPage);
                    });
                });
            });
        });
}

// Merges into a snapshot and checks generation_ before placing the outcome. For example, a store
// page and a reply both start at generation 3; the first to land makes it 4, and the second finds
// 4 instead of 3 and merges its batch again into the new list. The callback runs only after a
// merge is accepted, and not at all if the page has gone.
void ZUVNotifyListController::placeBatch(Notices batch, bool firstPage, std::function<void(bool added)> placed) {
    // Read together with the copy below, so the number stands for exactly the list being merged.
    const uint64_t generation = generation_;
    auto snapshot = std::make_shared<Notices>(dataArray_);
    auto incoming = std::make_shared<Notices>(std::move(batch));
    std::weak_ptr<ZUVNotifyListController> weak = sharedSelf();
    DispatchQueue::global()->async([weak, snapshot, incoming, firstPage, generation, placed = std::move(placed)] {
        Notices merged = *snapshot;
        // What comes back is the part of the batch still to be joined to the list. When it is
        // empty the batch brought no new row, and a further page then counts as the end of the
        // list.
        Notices rest = ZUVNotifyListMerge::mergeBatch(merged, *incoming);
        const bool added = !rest.empty();
        if (firstPage) {
            rest.insert(rest.end(), merged.begin(), merged.end());
            merged = std::move(rest);
        } else {
            merged.insert(merged.end(), rest.begin(), rest.end());
        }
        ZUVNotifyListMerge::sortNewestFirst(merged);
        DispatchQueue::main()->async(
            [weak, merged = std::move(merged), incoming, firstPage, generation, added, placed]() mutable {
                auto self = weak.lock();
                if (!self) return;
                // The list changed meanwhile: merge again into what is shown now.
                if (self->generation_ != generation) {
                    // The batch can be moved out because this run is over. The next run works out
                    // added afresh, as rows brought by the other batch are no longer new.
                    self->placeBatch(std::move(*incoming), firstPage, placed);
                    return;
                }
                self->dataArray_ = std::move(merged);
                ++self->generation_;
                placed(added);
            });
    });
}

// Both sources end here. Only a further page can report the end of the list; a first page clears
// that state, so that the footer can load again.
void ZUVNotifyListController::handelRequestResult(bool added, bool firstPage) {
    if (!tableView_) return;
    if (firstPage) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        // Comes before the footer reset, since this call may be what attaches the footer.
        reloadDatasource();
        UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    } else if (added) {
        reloadDatasource();
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    } else {
        const double delay = noMoreDataDelay();
        if (delay <= 0) {
            UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
        } else {
            // The delayed job needs just the table, so it holds that weakly and not the page.
            std::weak_ptr<UITableView> table = tableView_;
            DispatchQueue::main()->after(delay, [table] {
                if (auto held = table.lock()) UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*held);
            });
        }
    }
    // Comes last, because the choice depends on the list and both finish flags as they now stand.
    configFootViewBySuccess(true);
}

void ZUVNotifyListController::reloadDatasource() {
    // The footer is attached once, with the first rows, so a list that has never had rows offers
    // no pull for more.
    if (!dataArray_.empty() && !footerAttached_) {
        UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
        footerAttached_ = true;
    }
    tableView_->reloadData();
}

// Two finished sources choose the no-messages view and a failure chooses the network view, while a
// success with one source still open only reloads and leaves the footer view as it was. A chosen
// view is shown only under an empty list; when there are rows the footer view is cleared.
void ZUVNotifyListController::configFootViewBySuccess(bool success) {
    if (!tableView_) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // kHolderMargin is 64 + 49 = 113, so a screen 667 points high gives a placeholder 554 points
    // high.
    const CGRect frame = CGRectMake(0, 0, screen.size.width, screen.size.height - kHolderMargin);
    std::shared_ptr<ZUVHolderView> candidate;
    if (isNetFinish_ && isDbFinish_) {
        if (!holderViewNoMsg_) holderViewNoMsg_ = ZUVHolderView::holderViewNoInfoNotificationWithFrame(frame);
        candidate = holderViewNoMsg_;
    } else if (success) {
        tableView_->reloadData();
        return;
    } else {
        if (!holderViewNetFailed_) {
            holderViewNetFailed_ = ZUVHolderView::holderViewNetFailedWithFrame(frame);
            // The table can hold this view as its footer and the view holds the block, so a strong
            // capture would close a cycle.
            std::weak_ptr<UITableView> table = tableView_;
            holderViewNetFailed_->blockButtonEvent = [table] {
                if (auto held = table.lock()) UIScrollView_ZUVRefresh::beginHeaderRefresh(*held);
            };
        }
        candidate = holderViewNetFailed_;
    }
    tableView_->setTableFooterView(dataArray_.empty() ? candidate : nullptr);
    tableView_->reloadData();
}

// --- Rows

int64_t ZUVNotifyListController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(dataArray_.size());
}

UITableViewCellPtr ZUVNotifyListController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                  NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVNotifyCell>(tableView);
    // An index outside the list returns a cell that has not been filled, instead of reading past
    // the end.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(dataArray_.size())) return cell;
    auto notice = dataArray_[static_cast<std::size_t>(indexPath.row)];
    // Written into the shared notice itself, so later readers of the notice see this name too, not
    // just the cell.
    if (notifyKind() == ZUVNotifyKindOfficial) notice->nick = ZUVNotifyCell::kOfficialNick;
    cell->setNotifyModel(notice);
    // The page holds the table, which holds its cells and their blocks; a strong capture would
    // keep the page alive.
    std::weak_ptr<ZUVNotifyListController> weak = sharedSelf();
    cell->setBlockShowBtnClicked([weak](const std::shared_ptr<ZUVNotifyCell>& shown) {
        if (auto self = weak.lock()) self->reloadCell(shown);
    });
    if (hasPersonAction()) {
        cell->setBlockPersonDidClick([weak](const std::shared_ptr<ZUVNotifyModel>& person) {
            if (auto self = weak.lock()) self->gotoPersonCenterBy(person);
        });
    } else {
        cell->setBlockPersonDidClick(nullptr);
    }
    return cell;
}

double ZUVNotifyListController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(dataArray_.size())) return 0;
    const auto& notice = dataArray_[static_cast<std::size_t>(indexPath.row)];
    return ZUVNotifyCell::heightForCellWithItem(notice, notice->isOpenContent);
}

// Reloading the row makes the table ask for its height again, which reads isOpenContent, so an
// opened or closed text gets the right height. A cell without an index path is left alone.
void ZUVNotifyListController::reloadCell(const std::shared_ptr<ZUVNotifyCell>& cell) {
    if (!cell || !tableView_) return;
    if (auto indexPath = tableView_->indexPathForCell(cell))
        tableView_->reloadRowsAtIndexPaths({*indexPath}, UITableViewRowAnimationNone);
}

void ZUVNotifyListController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(dataArray_.size())) return;
    selectRow(dataArray_[static_cast<std::size_t>(indexPath.row)], indexPath.row);
}

// --- Taps

std::string ZUVNotifyListController::rowPosition(int64_t row) const {
    // Row 2 of page A27 gives 501 + 2, so "A27:503".
    return std::string(pageCode()) + ":" + std::to_string(kFirstRowNumber + row);
}

std::string ZUVNotifyListController::rowRoute(int64_t row) const { return JoinStatRoute(route, rowPosition(row)); }

void ZUVNotifyListController::trackRowEvent(int64_t row) const {
    ZUVStatisticData::defaltStat()->trackEvent(kRowEvent, std::nullopt, rowPosition(row), rowRoute(row), nullptr);
}

std::shared_ptr<UINavigationController> ZUVNotifyListController::navigation() const {
    // A page that is not inside a navigation controller of its own uses the current one of the
    // app.
    if (auto navigation = navigationController()) return navigation;
    return ZUVJumpTool::getCurrentNaviVc();
}

bool ZUVNotifyListController::rowOpensVideo(const ZUVNotifyModel&) const { return false; }

void ZUVNotifyListController::selectRow(const std::shared_ptr<ZUVNotifyModel>& notice, int64_t row) {
    // A row for which rowOpensVideo is false sends no event and shows no toast. The base answer is
    // false, so a subclass must override that method or this one to react to taps.
    if (notice && rowOpensVideo(*notice)) selectRowGotoViedeoDetailByNotifyInfo(notice, row);
}

void ZUVNotifyListController::selectRowGotoViedeoDetailByNotifyInfo(const std::shared_ptr<ZUVNotifyModel>& notice,
                                                                   int64_t row) {
    if (!notice) return;
    // Checked before the event, so a tap on a notice without a positive video id shows the toast
    // and sends nothing.
    if (notice->vid <= 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(ZUVNotifyModel::kToastVideoGone);
        return;
    }
    trackRowEvent(row);
    auto video = ZUVViedoInfo::create();
    // Only the id is filled in here; nothing else from the notice reaches the play screen through
    // this object.
    video->vid = notice->vid;
    auto play = ZUVPlayController::create();
    if (routesPlayScreen()) play->route = rowRoute(row);
    play->setInfoViedo(video);
    if (auto held = navigation()) held->pushViewController(play, true);
}

void ZUVNotifyListController::gotoPersonCenterBy(const std::shared_ptr<ZUVNotifyModel>& notice) {
    if (!notice) return;
    if (notice->uid <= 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kToastUserGone);
        return;
    }
    // Compares pointers, so it finds the same notice object and not merely an equal one. If that
    // object is no longer in the list, row 0 stands in and the position ends in 501.
    auto found = std::find(dataArray_.begin(), dataArray_.end(), notice);
    const int64_t row = found == dataArray_.end() ? 0 : static_cast<int64_t>(found - dataArray_.begin());
    auto myself = ZUVPersonInfo::getMyself();
    if (myself && myself->uid == notice->uid) {
        // One's own avatar: as a tap on the row.
        selectRow(notice, row);
        return;
    }
    // For the third row of the like page the last argument is "A22:503:103".
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        navigation(), ZUVPersonInfo::otherInfoUid(notice->uid, notice->head, notice->nick),
        Value(rowPosition(row) + ":103"));
}
