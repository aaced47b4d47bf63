#include "UI/Search/ZUVSearchAllUsersController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Rows/ZUVSearchUserCell.h"
#include "UINavigationController.h"

namespace {

constexpr const char* kAllUsersRowIdentifier = "_cellId_ZUVSearchUserCell";

}  // namespace

ZUVSearchAllUsersController::~ZUVSearchAllUsersController() {
    RemoveNotificationObserver(this, KeyNotification_FollowUnFollow);
}

bool ZUVSearchAllUsersController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSearchAllUsersController> actions{
        {"buttonSearchUserAddFollowClick:", &ZUVSearchAllUsersController::buttonSearchUserAddFollowClick},
        {"changeFollowStatusNotification:", &ZUVSearchAllUsersController::changeFollowStatusNotification}};
    return actions.find(this, name, handler) || ZUVSearchAllListController::lookupAction(name, handler);
}

std::string ZUVSearchAllUsersController::countLine() const {
    return "搜索到" + std::to_string(itemSearch ? itemSearch->SearchedUserCnt : 0) + "个用户";
}

void ZUVSearchAllUsersController::registerRows(UITableView& table) {
    table.registerClassForCellReuseIdentifier<ZUVSearchUserCell>(kAllUsersRowIdentifier);
}

void ZUVSearchAllUsersController::viewDidLoad() {
    ZUVSearchAllListController::viewDidLoad();
    AddNotificationObserver(shared_from_this(), "changeFollowStatusNotification:", KeyNotification_FollowUnFollow);
}

void ZUVSearchAllUsersController::viewWillAppear(bool animated) {
    ZUVSearchAllListController::viewWillAppear(animated);
    if (!needReloadData) return;
    needReloadData = false;
    tableView->reloadData();
}

UITableViewCellPtr ZUVSearchAllUsersController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                      NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVSearchUserCell>(
        table->dequeueReusableCellWithIdentifierForIndexPath(kAllUsersRowIdentifier, indexPath));
    if (!cell) return UITableViewCell::create(UITableViewCellStyleDefault, "");
    cell->setItem(recordAt(indexPath));
    for (const auto& button : {cell->buttonCareAdd, cell->buttonCareCancle}) {
        NSObject_prama::setIndexPathParameter(*button, indexPath);
        button->addTarget(shared_from_this(), "buttonSearchUserAddFollowClick:", UIControlEventTouchUpInside);
    }
    return cell;
}

void ZUVSearchAllUsersController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                          NSIndexPath indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(recordAt(indexPath));
    if (person) ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
}

void ZUVSearchAllUsersController::buttonSearchUserAddFollowClick(const NSObjectPtr& sender) {
    ZUVSearchUserCell::followTappedInTable(tableView, sender);
}

void ZUVSearchAllUsersController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    auto change = ZUVSearchUserCell::followChangeOf(notification);
    if (!change) return;
    // The shared person records are written on the main queue only, where
    // the table reads them.
    std::weak_ptr<ZUVSearchAllUsersController> weak =
        std::static_pointer_cast<ZUVSearchAllUsersController>(shared_from_this());
    DispatchQueue::main()->async([weak, uid = change->first, follow = change->second] {
        auto self = weak.lock();
        if (!self) return;
        for (const Value& record : self->arrayRecords) {
            auto person = record.objectAs<ZUVPersonInfo>();
            if (!person || person->uid != uid) continue;
            const int32_t relation = ZUVSearchUserCell::relationAfterChange(person->userRelation, follow);
            if (relation == person->userRelation) continue;
            person->userRelation = relation;
            self->needReloadData = true;
        }
    });
}
