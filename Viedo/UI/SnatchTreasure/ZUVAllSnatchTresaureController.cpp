/*
 * Fills a table with lottery issues and leads from a row to its detail page or to joining. The
 * pull-down header and the join notification both call refreshHeader(), which asks gate_ before
 * requestData() sends anything. The reply passes through handleReuslt() into allTreasureArray_,
 * the array the table callbacks read by row. A tap on a cell's button comes back through the
 * closure set in cellForRowAtIndexPath(), which opens the next page and then tracks the tap.
 */
#include "UI/SnatchTreasure/ZUVAllSnatchTresaureController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UINavigationController.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchListStat.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"

namespace Refresh = UIScrollView_ZUVRefresh;

ZUVAllSnatchTresaureController::~ZUVAllSnatchTresaureController() {
    // Undoes the registration in viewDidLoad(). It takes the raw pointer because
    // shared_from_this() can no longer yield an owner inside a destructor.
    RemoveNotificationObserver(this, ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
}

std::shared_ptr<ZUVAllSnatchTresaureController> ZUVAllSnatchTresaureController::sharedSelf() {
    return std::static_pointer_cast<ZUVAllSnatchTresaureController>(shared_from_this());
}

// The name must stay equal to the strings given to AddNotificationObserver and
// configRefreshHeaderTarget; names not in the table go on to the base class.
bool ZUVAllSnatchTresaureController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAllSnatchTresaureController> actions{
        {"refreshHeader", &ZUVAllSnatchTresaureController::refreshHeader}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVAllSnatchTresaureController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    AddNotificationObserver(shared_from_this(), "refreshHeader",
                            ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
    configSubViews();
}

void ZUVAllSnatchTresaureController::configSubViews() {
    auto self = sharedSelf();
    tableView_ = UITableView::create(view()->bounds(), UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    // The page owns the table through tableView_, so the table gets weak references back; shared
    // ones would form a cycle and keep both alive.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets(UIEdgeInsetsZero); });
    // The target is set before the refresh begins, because the first load comes only through this
    // action: nothing here calls requestData() directly.
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
    Refresh::beginHeaderRefresh(*tableView_);
}

// --- Loading

void ZUVAllSnatchTresaureController::refreshHeader() {
    // Each begin() that returns true must be answered by one finish(), which the reply handler in
    // requestData() calls. A refused call sends nothing.
    if (gate_.begin()) requestData();
}

void ZUVAllSnatchTresaureController::requestData() {
    Json parameters = Json::object();
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    auto self = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters, [self](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            // Stops the header on success and failure alike. The null test covers a call to the
            // public requestData() before configSubViews() has made the table.
            if (self->tableView_) Refresh::stopRefreshHeader(*self->tableView_);
            // The call and the server's own result must both report success, otherwise the toast
            // appears. A successful reply whose data is not a list changes nothing and shows no
            // toast.
            if (success && result && result->success) {
                if (result->data.isList()) {
                    std::vector<std::shared_ptr<ZUVTreasureModel>> list;
                    // Elements that yield no model are skipped, so the rows hold no null from
                    // here.
                    for (const Value& element : result->data.list())
                        if (auto issue = element.objectAs<ZUVTreasureModel>()) list.push_back(issue);
                    self->handleReuslt(list);
                }
            } else {
                ZUVProgressHUD::showErrorMessageWithStatus(kFailedMessage);
            }
            // Comes last, after the rows are updated, and on failure too; a true answer starts one
            // more load, again through the gate.
            if (self->gate_.finish()) self->refreshHeader();
        });
}

void ZUVAllSnatchTresaureController::handleReuslt(const std::vector<std::shared_ptr<ZUVTreasureModel>>& list) {
    if (list.empty()) return;
    allTreasureArray_ = list;
    if (tableView_) tableView_->reloadData();
}

// --- Rows

int64_t ZUVAllSnatchTresaureController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(allTreasureArray_.size());
}

UITableViewCellPtr ZUVAllSnatchTresaureController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                         NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVAllSnatchTreasureCell>(table);
    // A negative row becomes a huge unsigned value, so the single comparison with size() rejects
    // it as well as a row past the end.
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setTreasureInfo(row < allTreasureArray_.size() ? allTreasureArray_[row] : nullptr);
    cell->setSepLineShow(false);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Weak, because the page holds the table, which holds its cells. The issue is read from the
    // tapped cell at tap time, so no row number can go stale after a reload.
    std::weak_ptr<ZUVAllSnatchTresaureController> weak = sharedSelf();
    cell->ClickedGoRewardButton = [weak](const std::shared_ptr<ZUVAllSnatchTreasureCell>& tapped) {
        auto page = weak.lock();
        if (!page || !tapped->treasureInfo()) return;
        page->goSelectRewardObjectWithInfo(tapped->treasureInfo());
        // Runs for signed-out users too, since the early return in goSelectRewardObjectWithInfo()
        // ends only that method.
        page->eventClickRewardBtnCell(tapped);
    };
    return cell;
}

double ZUVAllSnatchTresaureController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVAllSnatchTreasureCell::heightForCell();
}

void ZUVAllSnatchTresaureController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                             NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= allTreasureArray_.size()) return;
    auto detail = ZUVSnatchTreasureDetailController::create();
    detail->setTreasureModel(allTreasureArray_[row]);
    if (auto navigation = ZUVJumpTool::getCurrentNaviVc()) navigation->pushViewController(detail, true);
}

// --- Joining

void ZUVAllSnatchTresaureController::goSelectRewardObjectWithInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    // The issue must not be null, as its goodsid is read below; the cell's closure checks this
    // first. Without a navigation controller neither page opens.
    auto navigation = ZUVJumpTool::getCurrentNaviVc();
    if (!ZUVLoginToken::getLoginState()) {
        if (navigation) ZUVJumpTool::shareInstance()->jumpToLoginViewByController(navigation, Value());
        return;
    }
    auto join = ZUVSelectRewardObjectController::create();
    join->goodsId = issue->goodsid;
    if (navigation) navigation->pushViewController(join, true);
}

void ZUVAllSnatchTresaureController::eventClickRewardBtnCell(const std::shared_ptr<ZUVAllSnatchTreasureCell>& cell) {
    if (!tableView_ || !cell || !cell->treasureInfo()) return;
    // The row is looked up at the moment of the tap; a cell the table no longer knows has no index
    // path and is not tracked.
    const auto indexPath = tableView_->indexPathForCell(cell);
    if (!indexPath) return;
    ZUVSnatchListStat::trackRewardTap(kPageCode, indexPath->row, cell->treasureInfo()->goodsid, route);
}
