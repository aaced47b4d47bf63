/*
 * Runs a paged list of people and keeps each row's follow button in step with the server. Refresh
 * actions go through load() to the paging helper, whose reply comes back to applyPage and changes
 * people_, the list every table callback reads. A button tap passes the login check, then either
 * follows at once or asks through an alert that carries the person; both paths end in
 * changeRelation, which edits the shared record before redrawing its row. Replies hold the screen
 * weakly, so one that comes after the screen has gone is dropped.
 */
#include "UI/Follow/People/ZUVPersonListController.h"

#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Follow/People/ZUVPersonRelationCell.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr const char* kAlertPersonKey = "userInfoModel";
constexpr const char* kAlertIndexPathKey = "IndexPath";

}  // namespace

std::shared_ptr<ZUVPersonListController> ZUVPersonListController::sharedSelf() {
    return std::static_pointer_cast<ZUVPersonListController>(shared_from_this());
}

bool ZUVPersonListController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Built once and shared by all instances, which is why find() is given this. The names must
    // match the strings registered elsewhere: "refreshHeader" in viewDidLoad and "refreshFooter"
    // in the constructor's paging_. A name not found here is left to the base class.
    static const ActionTable<ZUVPersonListController> actions{
        {"refreshHeader", &ZUVPersonListController::refreshHeader},
        {"refreshFooter", &ZUVPersonListController::refreshFooter}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// Works as if relation were two bits, 1 for followed and 2 for a fan: a follow sets the first and
// an unfollow clears it. A fan (2) who is followed becomes 3, and unfollowing gives 2 again.
// Repeating the same step changes nothing, since 3 stays 3 on a second follow.
int32_t ZUVPersonListController::relationAfter(int32_t relation, bool follow) {
    if (follow) return relation == 2 ? 3 : (relation == 0 ? 1 : relation);
    return relation == 3 ? 2 : (relation == 1 ? 0 : relation);
}

void ZUVPersonListController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    configTableView();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
    // This asks for the first page, so the table and its header target must be set up before it.
    UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);

    auto navigationBar = bar();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    navigationBar->setTitle(texts_.title);
}

void ZUVPersonListController::configTableView() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // The top kListTop points are left to the navigation bar: on a 375 x 667 screen the table is
    // 375 x 603 and starts at y 64.
    tableView_ = UITableView::create(CGRectMake(0, kListTop, screen.size.width, screen.size.height - kListTop),
                                     UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto self = sharedSelf();
    // The controller owns the table, so the table gets weak references back; strong ones would
    // keep both alive for ever.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    auto empty = TableFootView::create(view()->frame());
    empty->setTitle(texts_.emptyText);
    // Hidden at first, so the empty text does not show before the first page has been answered.
    empty->setHidden(true);
    tableView_->setBackgroundView(empty);
    view()->addSubview(tableView_);
}

// --- Paging

void ZUVPersonListController::refreshHeader() { load(true); }

void ZUVPersonListController::refreshFooter() { load(false); }

void ZUVPersonListController::load(bool firstPage) {
    std::weak_ptr<ZUVPersonListController> weak = sharedSelf();
    // With no listed user set, the request goes out with uid 0.
    paging_.load(shared_from_this(), userInfo_ ? userInfo_->uid : 0, firstPage, people_,
                 [weak](ZUVUserListPage::Outcome outcome, Value::List records, bool first) {
                     if (auto screen = weak.lock()) screen->applyPage(outcome, std::move(records), first);
                 });
}

void ZUVPersonListController::applyPage(ZUVUserListPage::Outcome outcome, Value::List records, bool firstPage) {
    // The table is made in viewDidLoad and is dereferenced below, so a call before that must stop
    // here.
    if (!tableView_) return;
    // people_ is changed in place first and the table reloaded after, because the reload takes its
    // row count and records from people_. When apply() returns false the table is left as it is.
    if (paging_.apply(outcome, std::move(records), firstPage, people_, *tableView_, shared_from_this()))
        tableView_->reloadData();
}

// --- Rows

std::shared_ptr<ZUVPersonInfo> ZUVPersonListController::personAt(NSIndexPath indexPath) const {
    // Checked while still signed: a negative row cast to size_t would become a huge index. With 20
    // people, rows 0 to 19 give a record and row 20 gives null.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int64_t>(people_.size())) return nullptr;
    return people_[static_cast<std::size_t>(indexPath.row)].objectAs<ZUVPersonInfo>();
}

int64_t ZUVPersonListController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(people_.size());
}

UITableViewCellPtr ZUVPersonListController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                  NSIndexPath indexPath) {
    auto cell = personCell(tableView);
    // A row without a record gets null, which empties a reused cell instead of leaving the last
    // person in it.
    cell->setOtherInfo(personAt(indexPath));
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    return cell;
}

double ZUVPersonListController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return ZUVPersonRelationCell::heightForCell();
}

void ZUVPersonListController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto person = personAt(indexPath);
    auto navigation = navigationController();
    if (!person || !navigation) return;
    // Kept as a pair for userRelationChangeIsFollow: the path says which row to redraw, the uid
    // proves that the same person is still there.
    selectedIndexPath_ = indexPath;
    selectedUid_ = person->uid;
    auto centre = ZUVOtherCenterController::create();
    centre->delegate = std::weak_ptr<ZUVOtherCenterControllerDelegate>(sharedSelf());
    centre->setUserInfo(person);
    navigation->pushViewController(centre, true);
}

void ZUVPersonListController::reloadRowOf(const std::shared_ptr<ZUVPersonInfo>& person) {
    if (!tableView_) return;
    // Matches the record object itself, not its uid. If a refresh has replaced the record, nothing
    // matches and no row is reloaded.
    for (std::size_t row = 0; row < people_.size(); ++row)
        if (people_[row].object() == person) {
            tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<int64_t>(row), 0)},
                                               UITableViewRowAnimationNone);
            return;
        }
}

// --- Follow and unfollow

void ZUVPersonListController::rowButtonTapped(const std::shared_ptr<ZUVPersonRelationCell>& cell,
                                              const std::shared_ptr<ZUVPersonInfo>& item) {
    if (!cell || !item || !tableView_) return;
    const std::optional<NSIndexPath> indexPath = tableView_->indexPathForCell(cell);
    // A cell the table no longer places has no path, and its tap is dropped.
    if (!indexPath) return;
    // Both follow and unfollow send a login token. A tap made while logged out opens the login
    // view and is not repeated afterwards.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    // Anything but 1 or 3 counts as not followed, so 0 and 2 go straight to the request without a
    // question.
    if (item->userRelation != 1 && item->userRelation != 3) {
        followPerson(item);
        return;
    }
    auto alert = ZUVAlert::create(std::string("提示"), std::string(texts_.unfollowQuestion),
                                  std::weak_ptr<ZUVAlertDelegate>(sharedSelf()), {"取消", "确认"});
    // The alert carries the person itself, so the answer applies to whoever was asked about even
    // if the rows change while it is open.
    NSObject_prama::setParameter(
        *alert, Value(Value::Map{{kAlertPersonKey, Value(item)},
                                 {kAlertIndexPathKey, Value(Json{{"section", indexPath->section}, {"row", indexPath->row}})}}));
    alert->show();
}

void ZUVPersonListController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    // Index 1 is "确认", the second title given to the alert; 0 is "取消" and leaves the relation
    // alone.
    if (index != 1 || !alertView) return;
    const Value parameter = NSObject_prama::parameter(*alertView);
    if (!parameter.isMap()) return;
    const auto found = parameter.map().find(kAlertPersonKey);
    if (found == parameter.map().end()) return;
    if (auto person = found->second.objectAs<ZUVPersonInfo>()) unfollowPerson(person);
}

void ZUVPersonListController::followPerson(const std::shared_ptr<ZUVPersonInfo>& person) {
    Json parameters = {{"uid", person->uid}};
    AddLoginToken(parameters);
    // The screen is held weakly and the person strongly: the reply may outlive the screen, and the
    // record must last until the reply even if a refresh drops it from people_.
    std::weak_ptr<ZUVPersonListController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kFollowKey, parameters,
        [weak, person](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto screen = weak.lock()) screen->changeRelation(person, true, result && result->success);
        });
}

void ZUVPersonListController::unfollowPerson(const std::shared_ptr<ZUVPersonInfo>& person) {
    Json parameters = {{"uid", person->uid}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVPersonListController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kUnfollowKey, parameters,
        [weak, person](bool, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The callback's first argument is ignored; success needs a result whose own flag is
            // set, so a null result counts as a failure.
            if (auto screen = weak.lock()) screen->changeRelation(person, false, result && result->success);
        });
}

void ZUVPersonListController::changeRelation(const std::shared_ptr<ZUVPersonInfo>& person, bool follow,
                                             bool succeeded) {
    // The relation moves after the server agrees, so a failure has nothing to undo and the button
    // still shows the old state.
    if (!succeeded) {
        ZUVProgressHUD::showErrorMessageWithStatus(follow ? "关注失败" : "取消关注失败");
        return;
    }
    // The record is shared with people_ and the cell, so this edit must come before the reload
    // that draws it.
    person->userRelation = relationAfter(person->userRelation, follow);
    ZUVProgressHUD::showSuccessMessageWithStatus(follow ? "已关注" : "已取消关注");
    // The row the person is on now: a refresh may have moved or dropped it.
    reloadRowOf(person);
    PostNotification(kFollowCountNotification, {{"follow_count", Value(follow ? "add" : "cut")}});
}

void ZUVPersonListController::userRelationChangeIsFollow(bool isFollow) {
    if (!selectedIndexPath_) return;
    auto person = personAt(*selectedIndexPath_);
    // Rows refreshed since the centre opened may hold somebody else there.
    if (!person || person->uid != selectedUid_) return;
    // The centre was given this same record, so it may already hold the new relation. Applying the
    // step again is harmless: relationAfter(3, true) is 3.
    person->userRelation = relationAfter(person->userRelation, isFollow);
    if (tableView_) tableView_->reloadRowsAtIndexPaths({*selectedIndexPath_}, UITableViewRowAnimationNone);
}
