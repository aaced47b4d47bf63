/*
 * Loads a person's videos page by page and shows them as table rows. Replies pass through
 * applyPage, which merges them into dataArray() and reloads the table. ZUVVideoListRows reads that
 * same list through a callback, so there is no second copy to keep in step. The table methods rely
 * on rows_, which exists only after renderUIWithInfo. Comment and share notifications, observed
 * from init until destruction, change the same list on the main queue.
 */
#include "UI/Follow/ZUVUserVideoViewController.h"

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIScreen.h"

bool ZUVUserVideoViewController::init() {
    if (!ZUVTableItemBaseViewController::init()) return false;
    // shared_from_this needs an owning shared_ptr, so the observers are added here and not in the
    // constructor.
    auto self = shared_from_this();
    AddNotificationObserver(self, "changeDiscussNumber:", ZUVVideoRowsSync::kCountCommentNotification);
    AddNotificationObserver(self, "notification_ShareVideoSuccess:", ZUVVideoRowsSync::kShareVideoSuccessNotification);
    return true;
}

ZUVUserVideoViewController::~ZUVUserVideoViewController() {
    // The raw pointer is used because shared_from_this can no longer give an owner during
    // destruction.
    RemoveNotificationObserver(this, ZUVVideoRowsSync::kCountCommentNotification);
    RemoveNotificationObserver(this, ZUVVideoRowsSync::kShareVideoSuccessNotification);
}

std::shared_ptr<ZUVUserVideoViewController> ZUVUserVideoViewController::sharedSelf() {
    return std::static_pointer_cast<ZUVUserVideoViewController>(shared_from_this());
}

bool ZUVUserVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the ones registered in init. Names not in the table go to the base
    // class.
    static const ActionTable<ZUVUserVideoViewController> actions{
        {"changeDiscussNumber:", &ZUVUserVideoViewController::changeDiscussNumber},
        {"notification_ShareVideoSuccess:", &ZUVUserVideoViewController::notification_ShareVideoSuccess}};
    return actions.find(this, name, handler) || ZUVTableItemBaseViewController::lookupAction(name, handler);
}

const UIViewPtr& ZUVUserVideoViewController::headerContianer() {
    // Made on the first call and then kept, so views placed in the strip stay there.
    if (!headerContianer_)
        headerContianer_ = UIView::create(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kHeaderHeight));
    return headerContianer_;
}

void ZUVUserVideoViewController::renderUIWithInfo(const Json& info) {
    ZUVTableItemBaseViewController::renderUIWithInfo(info);
    // The callbacks below hold the page weakly: rows_ is a member, so a strong pointer kept there
    // would let the page keep itself alive.
    std::weak_ptr<ZUVUserVideoViewController> weak = sharedSelf();
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [weak]() -> Value::List* {
            auto page = weak.lock();
            return page ? &page->dataArray() : nullptr;
        },
        ZUVVideoListRowsStyle{});
    rows_->setOpenVideo([weak](NSIndexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto page = weak.lock()) page->openVideo(video);
    });
    ZUVVideoListRows::registerCells(*tableView());
    // When hideDuobaoBtn is true the table gets no header, and the strip takes up no space above
    // the rows.
    if (!ZUVDataManager::sharedDataManager()->hideDuobaoBtn()) tableView()->setTableHeaderView(headerContianer());
}

// --- Loading

void ZUVUserVideoViewController::getVideosForUser(int64_t uid, bool isRefresh, int64_t videopage) {
    std::weak_ptr<ZUVUserVideoViewController> weak = sharedSelf();
    ZUVUserListPage::request(kApiKey, uid, videopage,
                             [weak, isRefresh](ZUVUserListPage::Outcome outcome, Value::List records) {
                                 // The page may be gone when the reply comes; the records are then
                                 // dropped.
                                 if (auto page = weak.lock()) page->applyPage(outcome, std::move(records), isRefresh);
                             });
}

void ZUVUserVideoViewController::applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool refresh) {
    if (!tableView()) return;
    // The list is moved out while the reply is applied, so dataArray() must not be read until it
    // is put back.
    Value::List list = std::move(dataArray());
    const bool changed = ZUVUserListPage::apply(outcome, std::move(records), refresh, list, *tableView());
    // Put back for every outcome, since a failed page must keep its rows, and before the reload,
    // which reads the list through rows_.
    dataArray() = std::move(list);
    if (changed) {
        pauseRemove();
        reloadDataByResults(dataArray());
    }
    // Sent after a failed refresh too, so the listener's refresh ends whatever the outcome.
    if (refresh) endRefresh();
}

void ZUVUserVideoViewController::reloadDataByResults(const Value::List& results) {
    // applyPage passes dataArray() itself; the address check then skips a needless copy.
    if (&results != &dataArray()) dataArray() = results;
    if (tableView()) tableView()->reloadData();
}

void ZUVUserVideoViewController::endRefresh() {
    if (auto listener = delegate.lock()) listener->tabItemEndRefresh();
}

// --- Rows

int64_t ZUVUserVideoViewController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    // Zero before renderUIWithInfo. The table then asks for no cells or heights, which is why the
    // row methods below use rows_ unchecked.
    return rows_ ? rows_->numberOfRows() : 0;
}

UITableViewCellPtr ZUVUserVideoViewController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                     NSIndexPath indexPath) {
    auto cell = rows_->cellForRowAtIndexPath(tableView, indexPath);
    if (cell) cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVUserVideoViewController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                           NSIndexPath indexPath) {
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVUserVideoViewController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVUserVideoViewController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    // Checked because this call need not come from the table and may arrive before the rows exist.
    if (rows_) rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

void ZUVUserVideoViewController::openVideo(const std::shared_ptr<ZUVViedoInfo>& video) {
    auto navigation = navigationController();
    if (!navigation || !video) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    // Captures nothing, so the play screen does not hold this page, and the deletion is announced
    // even if the page has gone.
    play->DeleteVideoCompletion = [](int64_t vid) {
        PostNotification(kDeleteVideoNotification, {{"vid", Value(Json(vid))}});
    };
    pushPlayScreen(navigation, play);
}

// --- Counts changed elsewhere

void ZUVUserVideoViewController::changeDiscussNumber(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVUserVideoViewController> weak = sharedSelf();
    // The list and the table are touched only inside the queued block. It holds the notification
    // strongly and the page weakly, so a page closed meanwhile is skipped.
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto page = weak.lock();
        if (page && ZUVVideoRowsSync::changeDiscussNumber(page->dataArray(), *note) && page->tableView())
            page->tableView()->reloadData();
    });
}

void ZUVUserVideoViewController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVUserVideoViewController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto page = weak.lock();
        if (!page) return;
        // No index means there is no row to refill.
        auto index = ZUVVideoRowsSync::shareVideoSuccess(page->dataArray(), *note, false);
        if (!index || !page->tableView()) return;
        const NSIndexPath path = NSIndexPath::indexPathForRow(*index, 0);
        // The table gives no cell for a row that is off screen. Such a row needs no refill, as it
        // is filled from the list when it scrolls in.
        auto row = std::dynamic_pointer_cast<ZUVFollowViedoCell>(page->tableView()->cellForRowAtIndexPath(path));
        auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(page->rows_->recordAt(path));
        if (row && video) row->setItem(video);
    });
}
