#include "UI/Search/ZUVSearchAllLiveUsersController.h"

#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "UI/Live/Model/ZUVLiveFollowRequest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Rows/ZUVLiveFollowCell.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/ZUVSearchRoomVisit.h"
#include "UIApplication.h"
#include "UINavigationController.h"

bool ZUVSearchAllLiveUsersController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSearchAllLiveUsersController> actions{
        {"buttonAddFollowLiveClick:", &ZUVSearchAllLiveUsersController::buttonAddFollowLiveClick},
        {"changeLiveFollowStatusNotification:", &ZUVSearchAllLiveUsersController::changeLiveFollowStatusNotification}};
    return actions.find(this, name, handler) || ZUVSearchAllListController::lookupAction(name, handler);
}

std::string ZUVSearchAllLiveUsersController::countLine() const {
    return "搜索到" + std::to_string(itemSearch ? itemSearch->SearchedYzbUserCnt : 0) + "个直播";
}

void ZUVSearchAllLiveUsersController::registerRows(UITableView& table) {
    table.registerClassForCellReuseIdentifier<ZUVLiveFollowCell>(ZUVBaseCell::cellBaseIdentifier<ZUVLiveFollowCell>());
}

ZUVSearchAllLiveUsersController::~ZUVSearchAllLiveUsersController() {
    RemoveNotificationObserver(this, ZUVLiveFollowRequest::kFollowChangedNotification);
}

void ZUVSearchAllLiveUsersController::viewDidLoad() {
    ZUVSearchAllListController::viewDidLoad();
    AddNotificationObserver(shared_from_this(), "changeLiveFollowStatusNotification:",
                            ZUVLiveFollowRequest::kFollowChangedNotification);
}

void ZUVSearchAllLiveUsersController::viewWillAppear(bool animated) {
    ZUVSearchAllListController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

UITableViewCellPtr ZUVSearchAllLiveUsersController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                          NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVLiveFollowCell>(table->dequeueReusableCellWithIdentifierForIndexPath(
        ZUVBaseCell::cellBaseIdentifier<ZUVLiveFollowCell>(), indexPath));
    if (!cell) return UITableViewCell::create(UITableViewCellStyleDefault, "");
    cell->setNoAnimatePulse(true);
    cell->setInfo(recordAt(indexPath));
    for (const auto& button : {cell->buttonCareAdd, cell->buttonCareCancle}) {
        NSObject_prama::setIndexPathParameter(*button, indexPath);
        button->addTarget(shared_from_this(), "buttonAddFollowLiveClick:", UIControlEventTouchUpInside);
    }
    return cell;
}

void ZUVSearchAllLiveUsersController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                              NSIndexPath indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    ZUVSearchRoomVisit::visit(std::dynamic_pointer_cast<ZUVLiveFollowsInfo>(recordAt(indexPath)), table, indexPath,
                              std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void ZUVSearchAllLiveUsersController::buttonAddFollowLiveClick(const NSObjectPtr& sender) {
    ZUVLiveFollowCell::followTappedInTable(tableView, sender);
}

void ZUVSearchAllLiveUsersController::changeLiveFollowStatusNotification(const NSObjectPtr& notification) {
    auto change = ZUVLiveFollowRequest::followChangeOf(notification);
    if (!change) return;
    bool changed = false;
    for (const Value& record : arrayRecords)
        if (auto anchor = record.objectAs<ZUVLiveFollowsInfo>();
            anchor && ZUVLiveFollowRequest::applyFollowChange(*change, anchor->memberid, anchor->isfocus))
            changed = true;
    if (changed) tableView->reloadData();
}
