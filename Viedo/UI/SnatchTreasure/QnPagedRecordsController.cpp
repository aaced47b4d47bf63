/*
 * Fills a table with a user's records page by page. Header and footer refreshes both go through
 * requestUserWinPrizeDataIsFirst, whose flag tells the reply handler whether to replace dataArray
 * or append to it. Success and failure both stop the matching refresh control and end in
 * reloadDatas, which also decides whether the empty view shows.
 */
#include "UI/SnatchTreasure/QnPagedRecordsController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

}  // namespace

void QnPagedRecordsController::viewDidLoad() {
    QnSubViewController::viewDidLoad();
    Refresh::beginHeaderRefresh(*tableView());
    tableView()->setBackgroundView(loadNothingView());
}

// The text is read when the view is first made, so a later change of emptyText() does not show.
const std::shared_ptr<ZUVLoadNothingView>& QnPagedRecordsController::loadNothingView() {
    if (!loadNothingView_) loadNothingView_ = makeLoadNothingView(emptyText());
    return loadNothingView_;
}

void QnPagedRecordsController::refreshHeader() {
    QnSubViewController::refreshHeader();
    // Clears the no-more-data state a previous run may have left, so the footer can load again
    // after the new first page.
    Refresh::stopRefreshFooterResetNoData(*tableView());
    requestUserWinPrizeDataIsFirst(true);
}

void QnPagedRecordsController::refreshFooter() { requestUserWinPrizeDataIsFirst(false); }

void QnPagedRecordsController::requestUserWinPrizeDataIsFirst(bool first) {
    // "page" counts the rows held, as the server reads it.
    Json parameters{{"page", first ? 1 : rowCount()}, {"limit", kPageSize}, {"uid", uid}};
    AddLoginToken(parameters);
    // The tab stays alive until its reply has been handled.
    auto self = std::static_pointer_cast<QnPagedRecordsController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        apiKey(), parameters,
        [self, first](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The request and the server's own result must both succeed; otherwise the rows
            // already held stay.
            if (success && result && result->success) {
                self->handleRequestResult(self->recordsOf(result->data), first);
                return;
            }
            ZUVProgressHUD::showErrorMessageWithStatus(self->failedMessage());
            if (first) {
                Refresh::stopRefreshHeader(*self->tableView());
            } else {
                Refresh::stopRefreshFooter(*self->tableView());
            }
            self->reloadDatas();
        });
}

// A later page shorter than kPageSize, or empty, marks the end of the list. A first page is not
// measured, so a short one still gets a footer, and the end shows on the next request.
void QnPagedRecordsController::handleRequestResult(const Value::List& records, bool isFirst) {
    auto& table = *tableView();
    if (records.empty()) {
        if (isFirst) {
            Refresh::stopRefreshHeader(table);
        } else {
            Refresh::stopRefreshFooterNoData(table);
        }
    } else if (isFirst) {
        dataArray = records;
        Refresh::stopRefreshHeader(table);
        Refresh::configRefreshFootTarget(table, shared_from_this(), "refreshFooter");
    } else {
        if (static_cast<int64_t>(records.size()) >= kPageSize) {
            Refresh::stopRefreshFooter(table);
        } else {
            Refresh::stopRefreshFooterNoData(table);
        }
        // dataArray is an optional and must hold a list before rows can be appended.
        if (!dataArray) dataArray.emplace();
        dataArray->insert(dataArray->end(), records.begin(), records.end());
    }
    reloadDatas();
}

void QnPagedRecordsController::reloadDatas() {
    tableView()->reloadData();
    loadNothingView()->setHidden(rowCount() > 0);
}

NSObjectPtr QnPagedRecordsController::recordAt(int64_t row) const {
    // The range check comes first because dataArray may hold no list; a record that is no object
    // also gives null.
    if (row < 0 || row >= rowCount()) return nullptr;
    const Value& record = (*dataArray)[static_cast<std::size_t>(row)];
    return record.isObject() ? record.object() : nullptr;
}

int64_t QnPagedRecordsController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return rowCount();
}
