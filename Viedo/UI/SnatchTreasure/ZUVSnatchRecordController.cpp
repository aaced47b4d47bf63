/*
 * Loads a user's issues and shows them in a table, with running issues in one section and drawn
 * ones in another. A header refresh leads to requestData(), whose reply replaces dataArray, and
 * reloadDatas() then updates the table and the empty view. Table callbacks reach dataArray through
 * listAt() and issueAt(), which check the bounds, so a bad index or an odd reply gives null
 * instead of a crash. Taps inside a row come back through the cell's CellAction to cellAction(),
 * which opens a page or reloads the row.
 */
#include "UI/SnatchTreasure/ZUVSnatchRecordController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UINavigationController.h"
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

// The two lists of a usable reply, or none.
bool holdsTwoLists(const std::optional<Value::List>& data) {
    // Used only to decide on the empty view; the sections themselves come from dataArray as it is.
    return data && data->size() == 2 && (*data)[0].isList() && (*data)[1].isList();
}

}  // namespace

void ZUVSnatchRecordController::viewDidLoad() {
    QnSubViewController::viewDidLoad();
    Refresh::beginHeaderRefresh(*tableView());
    // As the table's background the view lies behind the rows; reloadDatas() hides it once there
    // is an issue.
    tableView()->setBackgroundView(loadNothingView());
}

const std::shared_ptr<ZUVLoadNothingView>& ZUVSnatchRecordController::loadNothingView() {
    // Made on first use and kept, so later calls hide or show the same view.
    if (!loadNothingView_) loadNothingView_ = makeLoadNothingView(kEmptyText);
    return loadNothingView_;
}

void ZUVSnatchRecordController::refreshHeader() {
    QnSubViewController::refreshHeader();
    requestData();
}

void ZUVSnatchRecordController::requestData() {
    Json parameters{{"uid", uid}};
    AddLoginToken(parameters);
    // The request may outlive the page, so the callback holds it weakly and does nothing once it
    // is gone.
    std::weak_ptr<ZUVSnatchRecordController> weak =
        std::static_pointer_cast<ZUVSnatchRecordController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // Stopped before the result is checked, so that a failed request also ends the refresh
            // animation.
            Refresh::stopRefreshHeader(*self->tableView());
            // Both the request and the server's own result must succeed; otherwise the message is
            // shown and the rows already loaded stay.
            if (!success || !result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kFailedMessage);
                return;
            }
            if (!result->data.isList()) return;
            // An empty outer list leaves the earlier rows in place. Two empty inner lists do
            // replace them, since the outer list then has two entries, and the empty view appears.
            if (!result->data.list().empty()) self->dataArray = result->data.list();
            self->reloadDatas();
        });
}

void ZUVSnatchRecordController::reloadDatas() {
    tableView()->reloadData();
    bool anyIssue = false;
    if (holdsTwoLists(dataArray))
        anyIssue = !(*dataArray)[0].list().empty() || !(*dataArray)[1].list().empty();
    loadNothingView()->setHidden(anyIssue);
}

// The pointer leads into dataArray and is valid only until the next reply replaces it, so callers
// use it at once and do not keep it.
const Value::List* ZUVSnatchRecordController::listAt(int64_t section) const {
    if (!dataArray || section < 0 || section >= static_cast<int64_t>(dataArray->size())) return nullptr;
    const Value& list = (*dataArray)[static_cast<std::size_t>(section)];
    return list.isList() ? &list.list() : nullptr;
}

// Null for a section or row out of range; callers must check it or pass it on to code that takes
// null.
std::shared_ptr<ZUVTreasureModel> ZUVSnatchRecordController::issueAt(NSIndexPath indexPath) const {
    const Value::List* list = listAt(indexPath.section);
    if (!list || indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(indexPath.row)].objectAs<ZUVTreasureModel>();
}

// --- Table

int64_t ZUVSnatchRecordController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    return dataArray ? static_cast<int64_t>(dataArray->size()) : 0;
}

int64_t ZUVSnatchRecordController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    const Value::List* list = listAt(section);
    return list ? static_cast<int64_t>(list->size()) : 0;
}

UITableViewCellPtr ZUVSnatchRecordController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                    NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    std::shared_ptr<ZUVSnatchIssueCell> cell;
    // Sections other than the running one use the drawn cell. heightForRowAtIndexPath() makes the
    // same choice, and the two must stay in step or rows get the other layout's height.
    if (indexPath.section == SectionRunning) {
        auto running = ZUVBaseCell::cellFromTableView<ZUVSnatchingCell>(table);
        running->setTreasureInfo(issue);
        cell = running;
    } else {
        auto drawn = ZUVBaseCell::cellFromTableView<ZUVOpenedSnatchCell>(table);
        drawn->setHisTreasureInfo(issue);
        cell = drawn;
    }
    cell->setSepLineShow(true);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    std::weak_ptr<ZUVSnatchRecordController> weak =
        std::static_pointer_cast<ZUVSnatchRecordController>(shared_from_this());
    std::weak_ptr<UITableView> weakTable = table;
    // The table holds the cell and the cell holds this closure, so strong captures of the page or
    // table would form a cycle.
    cell->CellAction = [weak, weakTable](int64_t action, const std::shared_ptr<ZUVBaseCell>& sender) {
        auto self = weak.lock();
        auto table = weakTable.lock();
        if (!self || !table) return;
        // The index path is looked up at the time of the tap, not captured, because the cell may
        // by then serve another row. A cell no longer in the table has none, and the tap is
        // dropped.
        if (auto indexPath = table->indexPathForCell(sender)) self->cellAction(action, *indexPath);
    };
    return cell;
}

double ZUVSnatchRecordController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    return indexPath.section == SectionRunning ? ZUVSnatchingCell::heightForCellWithItemInfo(issue)
                                               : ZUVOpenedSnatchCell::heightForCellWithInfoItem(issue);
}

void ZUVSnatchRecordController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    if (!issue) return;
    auto detail = ZUVSnatchTreasureDetailController::create();
    detail->setTreasureModel(issue);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// --- Row actions

void ZUVSnatchRecordController::cellAction(int64_t action, NSIndexPath indexPath) {
    // The list may have been reloaded since the row was drawn, so the issue is fetched again.
    auto issue = issueAt(indexPath);
    if (!issue) return;
    switch (action) {
        case ZUVSnatchCellActionReward: {
            auto join = ZUVSelectRewardObjectController::create();
            join->goodsId = issue->goodsid;
            if (auto navigation = navigationController()) navigation->pushViewController(join, true);
            eventClickRewardBtnIndexPath(indexPath);
            break;
        }
        case ZUVSnatchCellActionCheckNum:
            // The cell has already flipped the issue's flag; reloading the row makes the table ask
            // for its height and cell again, which opens or closes the grid.
            tableView()->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
            break;
        case ZUVSnatchCellActionAllNums: {
            auto numbers = ZUVAllSnatchNumController::create();
            // Hands over the issue's own number lists, so this page makes no request for them.
            numbers->setSnatchNumLists(issue->joinNumberLists());
            if (auto navigation = ZUVJumpTool::getCurrentNaviVc()) navigation->pushViewController(numbers, true);
            break;
        }
        default:
            break;
    }
}

// Reports the tap with no route, only the position, made of the page, the button and the row
// counted from kRowPositionBase. The goods id would be 0 without an issue, but cellAction() has
// already ruled that out.
void ZUVSnatchRecordController::eventClickRewardBtnIndexPath(NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    const std::string position = std::string(kPagePosition) + ":" + std::to_string(kRewardPosition) + ":" +
                                 std::to_string(indexPath.row + kRowPositionBase);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, std::nullopt,
                                               Json{{"s0025", issue ? issue->goodsid : 0}});
}
