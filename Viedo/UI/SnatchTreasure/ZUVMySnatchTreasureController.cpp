/*
 * Runs a three-section table: the address row, the running issues and the drawn ones. Pulling,
 * signing in and a successful join all lead to refreshHeader, where gate_ decides whether
 * requestData may send. A usable reply goes through handleReuslt into dataArray_, which the table
 * methods read through issuesIn and issueAt, so missing data and stale rows are dealt with there.
 * Cells report taps through callbacks that find their row again at that moment and pass it to
 * cellAction. The login state decides whether the table has sections at all.
 */
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UINavigationController.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressController.h"
#include "UI/SnatchTreasure/ZUVAddAddressCell.h"
#include "UI/SnatchTreasure/ZUVAllSnatchNumController.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVDuoBaoReuseView.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchCellAction.h"
#include "UI/SnatchTreasure/ZUVSnatchListStat.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;

// A grouped UITableView can take a height of 0 as a request for its default spacing, so a tiny
// positive height is used to close the gap.
constexpr double kNoHeight = 0.001;

// The models of one list of a "GetUserDuobaoList" result.
ZUVMySnatchTreasureController::IssueList issuesOf(const Value& list) {
    ZUVMySnatchTreasureController::IssueList issues;
    // Anything but a list counts as no issues, and elements that are not a ZUVTreasureModel are
    // skipped below, so the result holds no null issues.
    if (!list.isList()) return issues;
    for (const Value& element : list.list())
        if (auto issue = element.objectAs<ZUVTreasureModel>()) issues.push_back(issue);
    return issues;
}

}  // namespace

ZUVMySnatchTreasureController::~ZUVMySnatchTreasureController() {
    // Uses the plain this pointer, because sharedSelf() can no longer produce an owner during
    // destruction.
    RemoveNotificationObserver(this, ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
    if (observesLogin_) RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
}

std::shared_ptr<ZUVMySnatchTreasureController> ZUVMySnatchTreasureController::sharedSelf() {
    return std::static_pointer_cast<ZUVMySnatchTreasureController>(shared_from_this());
}

bool ZUVMySnatchTreasureController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the strings given to AddNotificationObserver and
    // configRefreshHeaderTarget, which name their handler by text. Names not listed go to the base
    // class.
    static const ActionTable<ZUVMySnatchTreasureController> actions{
        {"refreshHeader", &ZUVMySnatchTreasureController::refreshHeader},
        {"loginSuccess", &ZUVMySnatchTreasureController::loginSuccess},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVMySnatchTreasureController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    auto self = sharedSelf();
    if (isPush) {
        setTitle(kTitle);
        // The request holds the page until it ends.
        ZUVCheckWinInfoTool::checkUserNewestWinInfo(
            [self](const std::shared_ptr<ZUVTreasureModel>& prize) { self->promptUserWinPrizeWithInfo(prize); });
    }
    // The table must exist before the refresh below can start on it, and before the sign-in
    // placeholder is added, so that the placeholder covers it.
    configTableView();
    if (ZUVLoginToken::getLoginState()) {
        Refresh::beginHeaderRefresh(*tableView_);
    } else {
        // Sign-in is observed only when the page opens signed out. observesLogin_ records this, so
        // that loginSuccess and the destructor remove the observer only while it is registered.
        AddNotificationObserver(self, "loginSuccess", ZUVLoginService::kLoginSuccessNotification);
        observesLogin_ = true;
        auto placeholder = unLoginView();
        view()->addSubview(placeholder);
        auto root = view();
        placeholder->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets(UIEdgeInsetsZero); });
    }
    // Registered whether signed in or not; a successful join reloads through the same gated path
    // as a pull.
    AddNotificationObserver(self, "refreshHeader", ZUVSelectRewardObjectController::kRewardSuccessJoinDuobaoNotification);
}

void ZUVMySnatchTreasureController::configTableView() {
    auto self = sharedSelf();
    tableView_ = UITableView::create(view()->bounds(), UITableViewStyleGrouped);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->showsVerticalScrollIndicator = false;
    // The page owns the table, so the table gets only weak references back; strong ones would keep
    // both alive in a cycle.
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    view()->addSubview(tableView_);
    auto root = view();
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root).insets(UIEdgeInsetsZero); });
    Refresh::configRefreshHeaderTarget(*tableView_, self, "refreshHeader");
}

const std::shared_ptr<ZUVHolderView>& ZUVMySnatchTreasureController::unLoginView() {
    if (unLoginView_) return unLoginView_;
    unLoginView_ = ZUVHolderView::holderViewNoLoginWithFrame(view()->bounds());
    // The page owns this view and the view owns the block, so the block holds the page weakly.
    std::weak_ptr<ZUVMySnatchTreasureController> weak = sharedSelf();
    unLoginView_->blockButtonEvent = [weak] {
        if (!weak.lock()) return;
        if (auto navigation = ZUVJumpTool::getCurrentNaviVc())
            ZUVJumpTool::shareInstance()->jumpToLoginViewByController(navigation, Value());
    };
    return unLoginView_;
}

const std::shared_ptr<ZUVLoadNothingView>& ZUVMySnatchTreasureController::loadNothingView() {
    if (loadNothingView_) return loadNothingView_;
    // Falls back to the page's bounds when asked for before the table has been built.
    loadNothingView_ = ZUVLoadNothingView::create(tableView_ ? tableView_->bounds() : view()->bounds());
    loadNothingView_->labelDesc->setText(kNothingText);
    return loadNothingView_;
}

// Ends the signed-out state. The observer is removed and its flag cleared first, so neither a
// second sign-in nor the destructor handles it again. The reload then takes the table from no
// sections to three before the refresh fetches the lists.
void ZUVMySnatchTreasureController::loginSuccess(const NSObjectPtr&) {
    if (observesLogin_) RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
    observesLogin_ = false;
    if (unLoginView_) unLoginView_->removeFromSuperview();
    tableView_->reloadData();
    Refresh::beginHeaderRefresh(*tableView_);
}

// --- Loading

void ZUVMySnatchTreasureController::refreshHeader() {
    // When the gate refuses, this call sends nothing. The reply handler in requestData calls
    // finish() and comes back here if that answers true.
    if (gate_.begin()) requestData();
}

void ZUVMySnatchTreasureController::requestData() {
    auto myself = ZUVPersonInfo::getMyself();
    // Without a stored person the request goes out with uid 0.
    Json parameters{{"uid", myself ? myself->uid : 0}};
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    auto self = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters, [self](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            Refresh::stopRefreshHeader(*self->tableView_);
            if (success && result && result->success) {
                // A successful reply whose data is not a list changes no rows and shows no
                // message; only a failed one reaches the toast.
                if (result->data.isList()) {
                    std::vector<IssueList> lists;
                    for (const Value& list : result->data.list()) lists.push_back(issuesOf(list));
                    self->handleReuslt(lists);
                }
            } else {
                ZUVProgressHUD::showErrorMessageWithStatus(kFailedMessage);
            }
            // Runs after either outcome, and after handleReuslt, because it reads the lists just
            // stored.
            self->updateFooter();
            // Closing the gate comes last, so a repeated request starts only when this reply has
            // been fully handled.
            if (self->gate_.finish()) self->refreshHeader();
        });
}

void ZUVMySnatchTreasureController::handleReuslt(const std::vector<IssueList>& lists) {
    if (lists.empty()) return;
    // Resized to two entries next, so a reply with one list gets an empty history and a third list
    // is dropped. updateFooter and issuesIn rely on this and index 0 and 1 without checking the
    // size.
    dataArray_ = lists;
    // The page reads exactly two lists: running, then history.
    dataArray_->resize(2);
    tableView_->reloadData();
}

void ZUVMySnatchTreasureController::updateFooter() {
    // Before the first usable reply dataArray_ is absent, so the page does not claim there is
    // nothing. Once a list has issues, the null footer takes the notice away again.
    const bool nothing = dataArray_ && (*dataArray_)[0].empty() && (*dataArray_)[1].empty();
    tableView_->setTableFooterView(nothing ? UIViewPtr(loadNothingView()) : nullptr);
}

void ZUVMySnatchTreasureController::addressVcChangeAddressSuccess() {
    // Signed out there are no sections, and reloading a row that does not exist would be an error
    // in UITableView.
    if (!tableView_ || numberOfSectionsInTableView(tableView_) == 0) return;
    tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(0, SectionAddress)}, UITableViewRowAnimationNone);
}

// --- Table

const ZUVMySnatchTreasureController::IssueList& ZUVMySnatchTreasureController::issuesIn(int64_t section) const {
    // Static, because the method returns a reference that must outlive the call.
    static const IssueList none;
    if (!dataArray_ || (section != SectionRunning && section != SectionHistory)) return none;
    // The lists have no entry for the address section, so sections 1 and 2 map to indexes 0 and 1.
    return (*dataArray_)[static_cast<std::size_t>(section - SectionRunning)];
}

std::shared_ptr<ZUVTreasureModel> ZUVMySnatchTreasureController::issueAt(NSIndexPath indexPath) const {
    const IssueList& issues = issuesIn(indexPath.section);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Gives null for the address row, a negative row or one past the end. Callers that act on a
    // tap check for this.
    return indexPath.row >= 0 && row < issues.size() ? issues[row] : nullptr;
}

int64_t ZUVMySnatchTreasureController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    // Signed out, even the address row disappears, since the table has no sections.
    return ZUVLoginToken::getLoginState() ? int64_t{SectionCount} : 0;
}

int64_t ZUVMySnatchTreasureController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    if (section == SectionAddress) return 1;
    return static_cast<int64_t>(issuesIn(section).size());
}

UITableViewCellPtr ZUVMySnatchTreasureController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table,
                                                                        NSIndexPath indexPath) {
    // The table keeps the cells and the page keeps the table, so the callbacks stored in cells
    // hold the page weakly.
    std::weak_ptr<ZUVMySnatchTreasureController> weak = sharedSelf();
    if (indexPath.section == SectionAddress) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVAddAddressCell>(table);
        cell->setUserInfo(ZUVPersonInfo::getMyself());
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        cell->ClickedAddAddressAction = [weak](bool edit) {
            if (auto page = weak.lock()) page->openAddressForm(edit);
        };
        return cell;
    }
    // The cells report with themselves; their current row is asked of the table.
    std::weak_ptr<UITableView> weakTable = table;
    auto report = [weak, weakTable](int64_t action, const std::shared_ptr<ZUVBaseCell>& cell) {
        auto page = weak.lock();
        auto tableView = weakTable.lock();
        if (!page || !tableView) return;
        // A cell that has no row in the table at this moment yields no index path, and its tap is
        // ignored.
        if (auto indexPath = tableView->indexPathForCell(cell)) page->cellAction(action, *indexPath);
    };
    std::shared_ptr<ZUVBaseCell> cell;
    if (indexPath.section == SectionRunning) {
        auto running = ZUVBaseCell::cellFromTableView<ZUVSnatchingCell>(table);
        running->setTreasureInfo(issueAt(indexPath));
        cell = running;
    } else {
        auto drawn = ZUVBaseCell::cellFromTableView<ZUVOpenedSnatchCell>(table);
        drawn->setHisTreasureInfo(issueAt(indexPath));
        cell = drawn;
    }
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // Both kinds of issue cell share this callback; the section found at tap time tells cellAction
    // which kind it was.
    cell->CellAction = report;
    return cell;
}

double ZUVMySnatchTreasureController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&,
                                                              NSIndexPath indexPath) {
    switch (indexPath.section) {
        case SectionAddress: return ZUVAddAddressCell::heightForCell();
        case SectionRunning: return ZUVSnatchingCell::heightForCellWithItemInfo(issueAt(indexPath));
        default: return ZUVOpenedSnatchCell::heightForCellWithInfoItem(issueAt(indexPath));
    }
}

double ZUVMySnatchTreasureController::heightForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    // Must agree with viewForHeaderInSection: a section without issues gets neither a title nor
    // room for one. The address section falls under this too, as issuesIn returns no issues for
    // it.
    return issuesIn(section).empty() ? kNoHeight : ZUVDuoBaoReuseView::kHeight;
}

double ZUVMySnatchTreasureController::heightForFooterInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return kNoHeight;
}

UIViewPtr ZUVMySnatchTreasureController::viewForHeaderInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    if (issuesIn(section).empty()) return nullptr;
    auto header = ZUVDuoBaoReuseView::create(CGRectMake(0, 0, view()->bounds().size.width, ZUVDuoBaoReuseView::kHeight));
    const bool running = section == SectionRunning;
    header->labelTitle->setText(running ? kRunningTitle : kHistoryTitle);
    header->topLine->setHidden(running);
    return header;
}

void ZUVMySnatchTreasureController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    // The address row has no issue and stops here; its own cell callback opens the form.
    if (!issue) return;
    auto detail = ZUVSnatchTreasureDetailController::create();
    detail->setTreasureModel(issue);
    if (auto navigation = ZUVJumpTool::getCurrentNaviVc()) navigation->pushViewController(detail, true);
}

// --- Actions

void ZUVMySnatchTreasureController::openAddressForm(bool edit) {
    auto form = ZUVAddAddressController::create();
    // As the form's delegate, the page redraws its address row in addressVcChangeAddressSuccess.
    form->delegate = std::static_pointer_cast<ZUVAddAddressControllerDelegate>(sharedSelf());
    form->isEdit = edit;
    ZUVJumpTool::shareInstance()->jumpToNextController(form, true);
}

// The index path is resolved again here, so a tap whose row no longer has an issue does nothing.
void ZUVMySnatchTreasureController::cellAction(int64_t action, NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    if (!issue) return;
    switch (action) {
        case ZUVSnatchCellActionReward:
            // Only a running issue can be joined again; the same action from a history row is
            // ignored.
            if (indexPath.section != SectionRunning) return;
            goSelectRewardObjectWithInfo(issue);
            eventClickRewardBtnIndexPath(indexPath);
            break;
        case ZUVSnatchCellActionCheckNum:
            // Reloading the one row makes the table ask again for its cell and height, which lets
            // the number grid open or close in place.
            tableView_->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
            break;
        case ZUVSnatchCellActionAllNums: {
            auto numbers = ZUVAllSnatchNumController::create();
            numbers->setSnatchNumLists(issue->joinNumberLists());
            if (auto navigation = ZUVJumpTool::getCurrentNaviVc()) navigation->pushViewController(numbers, true);
            break;
        }
        default:
            break;
    }
}

void ZUVMySnatchTreasureController::goSelectRewardObjectWithInfo(const std::shared_ptr<ZUVTreasureModel>& issue) {
    auto join = ZUVSelectRewardObjectController::create();
    // Only the goods id is handed on, not the issue itself.
    join->goodsId = issue->goodsid;
    if (auto navigation = ZUVJumpTool::getCurrentNaviVc()) navigation->pushViewController(join, true);
}

void ZUVMySnatchTreasureController::eventClickRewardBtnIndexPath(NSIndexPath indexPath) {
    auto issue = issueAt(indexPath);
    // Reports the row within its section, counted from 0, together with the goods id and this
    // page's route.
    if (issue) ZUVSnatchListStat::trackRewardTap(kPageCode, indexPath.row, issue->goodsid, route);
}

void ZUVMySnatchTreasureController::promptUserWinPrizeWithInfo(const std::shared_ptr<ZUVTreasureModel>& prize) {
    ZUVCheckWinInfoTool::promptUserWinPrizeWithInfo(prize);
}
