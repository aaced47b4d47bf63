#include "UI/SnatchTreasure/ZUVWinPrizeRecordController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UINavigationController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordCell.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

}  // namespace

void ZUVWinPrizeRecordController::viewDidLoad() {
    QnSubViewController::viewDidLoad();
    Refresh::beginHeaderRefresh(*tableView());
    tableView()->setBackgroundView(loadNothingView());
}

const std::shared_ptr<ZUVLoadNothingView>& ZUVWinPrizeRecordController::loadNothingView() {
    if (!loadNothingView_) loadNothingView_ = makeLoadNothingView(kEmptyText);
    return loadNothingView_;
}

void ZUVWinPrizeRecordController::refreshHeader() {
    QnSubViewController::refreshHeader();
    Refresh::stopRefreshFooterResetNoData(*tableView());
    requestUserWinPrizeDataIsFirst(true);
}

void ZUVWinPrizeRecordController::refreshFooter() { requestUserWinPrizeDataIsFirst(false); }

void ZUVWinPrizeRecordController::requestUserWinPrizeDataIsFirst(bool first) {
    // "page" counts the rows held, as the server reads it.
    Json parameters{{"page", first ? 1 : rowCount()}, {"limit", kPageSize}, {"uid", uid}};
    AddLoginToken(parameters);
    // The tab stays alive until its reply has been handled.
    auto self = std::static_pointer_cast<ZUVWinPrizeRecordController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [self, first](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (!success || !result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kFailedMessage);
                if (first) {
                    Refresh::stopRefreshHeader(*self->tableView());
                } else {
                    Refresh::stopRefreshFooter(*self->tableView());
                }
                self->reloadDatas();
                return;
            }
            std::vector<std::shared_ptr<ZUVTreasureModel>> records;
            if (result->data.isList()) {
                for (const Value& element : result->data.list())
                    if (auto record = element.objectAs<ZUVTreasureModel>()) records.push_back(record);
            }
            self->handleRequestResult(records, first);
        });
}

void ZUVWinPrizeRecordController::handleRequestResult(const std::vector<std::shared_ptr<ZUVTreasureModel>>& records,
                                                      bool isFirst) {
    auto& table = *tableView();
    if (records.empty()) {
        if (isFirst) {
            Refresh::stopRefreshHeader(table);
        } else {
            Refresh::stopRefreshFooterNoData(table);
        }
    } else if (isFirst) {
        dataArray = Value::List(records.begin(), records.end());
        Refresh::stopRefreshHeader(table);
        Refresh::configRefreshFootTarget(table, shared_from_this(), "refreshFooter");
    } else {
        if (static_cast<int64_t>(records.size()) >= kPageSize) {
            Refresh::stopRefreshFooter(table);
        } else {
            Refresh::stopRefreshFooterNoData(table);
        }
        if (!dataArray) dataArray.emplace();
        dataArray->insert(dataArray->end(), records.begin(), records.end());
    }
    reloadDatas();
}

void ZUVWinPrizeRecordController::reloadDatas() {
    tableView()->reloadData();
    loadNothingView()->setHidden(rowCount() > 0);
}

std::shared_ptr<ZUVTreasureModel> ZUVWinPrizeRecordController::issueAt(int64_t row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return (*dataArray)[static_cast<std::size_t>(row)].objectAs<ZUVTreasureModel>();
}

int64_t ZUVWinPrizeRecordController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return rowCount();
}

UITableViewCellPtr ZUVWinPrizeRecordController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                      NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVWinPrizeRecordCell>(table);
    cell->setTreasureInfo(issueAt(indexPath.row));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVWinPrizeRecordController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVWinPrizeRecordCell::heightForCell();
}

void ZUVWinPrizeRecordController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath.row);
    if (!issue) return;
    auto detail = ZUVSnatchTreasureDetailController::create();
    detail->setTreasureModel(issue);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
