/*
 * Loads suggested people page by page into the model's arrayItems, shows a row for each, and opens
 * a full-screen pager when a video in a row is tapped. The follow tab calls eventViewWillAppear,
 * which starts a header refresh if nothing has loaded; that leads through refreshHeader and
 * getDataFirstPage to getDataSuccessResult or getDataRequestEndFirstPage, and then to
 * changeFootView. The model's hasLoadInfo and needReloadData decide whether an appearance loads,
 * redraws or does nothing. The model and table are made in viewDidLoad, so methods that may run
 * earlier test for them.
 */
#include "UI/Follow/ZUVNewestController.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Follow/ZUVNewestControllerModel.h"
#include "UI/Follow/ZUVNewestPersonVideoCell.h"
#include "UI/Follow/ZUVNewestPlayController.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UITabBarController.h"

namespace {

// The tab bar index of the follow tab and the page index of this page.
constexpr int64_t kNewestTabSlot = 1;
constexpr int64_t kNewestPageIndex = 1;

// Compares pointers, not contents, so the item must be the very object held in the list. The third
// item gives 2, and one that is not there gives -1.
template <class T>
int64_t newestIndexOf(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int64_t>(i);
    return -1;
}

}  // namespace

ZUVNewestController::~ZUVNewestController() {
    // The same four names as in addNotification; a name added there must be added here too. The
    // plain pointer is used because shared_from_this() no longer works in a destructor.
    for (const char* name : {ZUVVideoRowsSync::kFollowUnFollowNotification, ZUVLoginService::kLoginSuccessNotification,
                             ZUVVideoRowsSync::kShareVideoSuccessNotification, ZUVLoginToken::kLoginOutNotification})
        RemoveNotificationObserver(this, name);
}

std::shared_ptr<ZUVNewestController> ZUVNewestController::sharedSelf() {
    return std::static_pointer_cast<ZUVNewestController>(shared_from_this());
}

bool ZUVNewestController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Refresh controls, buttons and observers name their action by string, and this table turns
    // the string into a method. The strings must match those used at registration, colon included.
    // Names not found here go on to the base class.
    static const ActionTable<ZUVNewestController> actions{
        {"refreshHeader", &ZUVNewestController::refreshHeader},
        {"refreshFooter", &ZUVNewestController::refreshFooter},
        {"buttonAddFollowClick:", &ZUVNewestController::buttonAddFollowClick},
        {"changeFollowStatusNotification:", &ZUVNewestController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVNewestController::notification_ShareVideoSuccess},
        {"notification_loginsuccess:", &ZUVNewestController::notification_loginsuccess},
        {"notification_loginout:", &ZUVNewestController::notification_loginout}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVNewestController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // The model comes before the table, since the row methods read it as soon as the table asks
    // for rows.
    modelController_ = ZUVNewestControllerModel::create();
    configTableView();
    // Only the header is attached now. The footer waits for the first list to arrive, as there is
    // nothing to continue from before that.
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
    addNotification();
}

void ZUVNewestController::configTableView() {
    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    tableView_->setClipsToBounds(false);
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    // UIKit needs the class registered before a cell can be dequeued for an index path, as
    // cellForRowAtIndexPath does.
    tableView_->registerClassForCellReuseIdentifier<ZUVNewestPersonVideoCell>(
        ZUVBaseCell::cellBaseIdentifier<ZUVNewestPersonVideoCell>());
    auto root = view();
    root->addSubview(tableView_);
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.left | make.right).equalTo(root);
        // The page reaches down behind the tab bar, so the table stops short of it and the last
        // row stays in view.
        make.bottom.equalTo(root).offset(-kTabBarHeight);
    });
}

void ZUVNewestController::addNotification() {
    auto self = shared_from_this();
    // Each action string must have its entry in lookupAction.
    AddNotificationObserver(self, "changeFollowStatusNotification:", ZUVVideoRowsSync::kFollowUnFollowNotification);
    AddNotificationObserver(self, "notification_loginsuccess:", ZUVLoginService::kLoginSuccessNotification);
    AddNotificationObserver(self, "notification_ShareVideoSuccess:", ZUVVideoRowsSync::kShareVideoSuccessNotification);
    AddNotificationObserver(self, "notification_loginout:", ZUVLoginToken::kLoginOutNotification);
}

std::shared_ptr<ZUVHolderView> ZUVNewestController::holderViewNetFailed() {
    // Made at the first failure and kept, since changeFootView may ask for it after each request.
    if (!holderViewNetFailed_) {
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        holderViewNetFailed_ = ZUVHolderView::holderViewNetFailedWithFrame(
            CGRectMake(0, 0, screen.width, screen.height - kNavigationBarHeight - kTabBarHeight));
        // This controller owns the view and the view owns the callback, so a strong pointer here
        // would form a cycle.
        std::weak_ptr<ZUVNewestController> weak = sharedSelf();
        holderViewNetFailed_->blockButtonEvent = [weak] {
            if (auto self = weak.lock()) self->beginHeaderRefresh();
        };
    }
    return holderViewNetFailed_;
}

bool ZUVNewestController::currentControllerShow() const {
    auto tabs = tabBarController();
    // The size test also covers the read of index 1 below. Without a tab bar, or with another tab
    // selected, the page counts as not shown.
    if (!tabs || tabs->selectedIndex() != kNewestTabSlot || tabs->viewControllers().size() <= 2) return false;
    auto follow = std::dynamic_pointer_cast<ZUVMainFollowController>(
        tabs->viewControllers()[static_cast<std::size_t>(kNewestTabSlot)]);
    return follow && follow->titleView()->selectIndex() == kNewestPageIndex;
}

// --- Sent by the follow tab

void ZUVNewestController::eventViewWillAppear() {
    if (!tableView_) return;
    // hasLoadInfo is set only by a successful answer in this class, so after a failed first load
    // the next appearance tries again.
    if (!modelController_->hasLoadInfo) {
        beginHeaderRefresh();
    } else if (modelController_->needReloadData) {
        // Cleared before the redraw, so one change in the model costs one reload and later
        // appearances leave the table alone.
        modelController_->needReloadData = false;
        tableView_->reloadData();
    }
}

// Unlike an appearance, a repeated tap on the tab reloads even when the list is already there.
void ZUVNewestController::changeToolBarAgainSelect() { beginHeaderRefresh(); }

void ZUVNewestController::beginHeaderRefresh() {
    if (tableView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);
}

// --- Loading

void ZUVNewestController::refreshHeader() { getDataFirstPage(true); }

void ZUVNewestController::refreshFooter() { getDataFirstPage(false); }

void ZUVNewestController::getDataFirstPage(bool firstPage) {
    // An earlier round may have left the footer saying there is no more; starting over makes that
    // out of date.
    if (firstPage) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    // The next page starts at the number of people held: with 20 loaded, from is 20. A refresh
    // always asks from 0.
    Json parameters = {{"from", firstPage ? 0 : static_cast<int64_t>(modelController_->arrayItems.size())},
                       {"cnt", kPageCount}};
    AddLoginToken(parameters);
    // The answer may come after the page is gone; it is then dropped.
    std::weak_ptr<ZUVNewestController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // A failed exchange, a missing result and a refusal by the server are treated alike:
            // the refresh control stops and the rows stay as they were.
            if (exchanged && result && result->success)
                self->getDataSuccessResult(result, firstPage);
            else
                self->getDataRequestEndFirstPage(firstPage);
            // Runs last on both paths, because it looks at arrayItems as the answer left it.
            self->changeFootView();
        });
}

void ZUVNewestController::getDataSuccessResult(const std::shared_ptr<ZUVResult>& result, bool firstPage) {
    // Set even when the answer holds no list, so an empty success is not asked for again at each
    // appearance.
    modelController_->hasLoadInfo = true;
    if (!result->data.isList()) {
        // No list on a first page ends the refresh and keeps the old rows; on a later page it
        // means the end, and the footer says so.
        if (firstPage)
            UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        else
            UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
        return;
    }
    std::vector<std::shared_ptr<ZUVNewestPersonInfo>> page;
    for (const Value& entry : result->data.list())
        if (auto person = entry.objectAs<ZUVNewestPersonInfo>()) page.push_back(std::move(person));
    auto& items = modelController_->arrayItems;
    // A refresh replaces the list, a later page adds to it: 20 held and 10 received make 30 after
    // a footer load, but 10 after a refresh.
    if (firstPage)
        items = std::move(page);
    else
        items.insert(items.end(), page.begin(), page.end());
    tableView_->reloadData();
    // Done after each list, not just the first, because notification_loginsuccess takes the footer
    // away.
    UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
    getDataRequestEndFirstPage(firstPage);
}

void ZUVNewestController::getDataRequestEndFirstPage(bool firstPage) {
    if (firstPage)
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
}

void ZUVNewestController::changeFootView() {
    // Goes by the empty list, not by the cause: an empty success shows the retry view too, while a
    // failure with rows on screen does not. Passing null removes it once there are rows.
    tableView_->setTableFooterView(modelController_->arrayItems.empty() ? holderViewNetFailed() : nullptr);
}

// --- Rows

int64_t ZUVNewestController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return modelController_ ? static_cast<int64_t>(modelController_->arrayItems.size()) : 0;
}

double ZUVNewestController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    const auto& items = modelController_->arrayItems;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A person without videos gets the height without a strip, and so does a row past the end of
    // the list.
    if (row < items.size() && !items[row]->videoList.empty()) return ZUVNewestPersonVideoCell::heightForCell();
    return ZUVNewestPersonVideoCell::heightForCellNoVideo();
}

UITableViewCellPtr ZUVNewestController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                              NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVNewestPersonVideoCell>(tableView->dequeueReusableCellWithIdentifierForIndexPath(
        ZUVBaseCell::cellBaseIdentifier<ZUVNewestPersonVideoCell>(), indexPath));
    const auto& items = modelController_->arrayItems;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end returns its cell unfilled instead of reading outside the list.
    if (!cell || row >= items.size()) return cell;
    cell->setInfo(items[row]);
    cell->delegate = std::weak_ptr<ZUVNewestPersonVideoCellDelegate>(sharedSelf());
    // The action receives only the button, so the row is stored on it. This is done at each fill,
    // as a reused cell still carries the path of its last row.
    NSObject_prama::setIndexPathParameter(*cell->buttonFollow(), indexPath);
    cell->buttonFollow()->addTarget(shared_from_this(), "buttonAddFollowClick:", UIControlEventTouchUpInside);
    return cell;
}

void ZUVNewestController::buttonAddFollowClick(const NSObjectPtr& sender) {
    // Following needs an account; a signed-out user gets the login view and the button's row is
    // not touched.
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto indexPath = NSObject_prama::indexPathParameter(sender);
    if (!indexPath || !tableView_) return;
    // The table gives no cell for a row that is off screen, and the tap is then ignored.
    auto cell = std::dynamic_pointer_cast<ZUVNewestPersonVideoCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    std::weak_ptr<UITableView> table = tableView_;
    const NSIndexPath path = *indexPath;
    // Holds the path and a weak table, not the cell: by the time this runs the cell may have been
    // reused for another row. The cell now at the path is looked up and reset, if it is on screen.
    cell->changeFollowStatus([table, path] {
        auto list = table.lock();
        if (!list) return;
        if (auto shown = std::dynamic_pointer_cast<ZUVNewestPersonVideoCell>(list->cellForRowAtIndexPath(path)))
            shown->resetStatusShowForFollow();
    });
}

// --- Row delegate

void ZUVNewestController::newestPersonVideoCellClickPerson(const std::shared_ptr<ZUVNewestPersonInfo>& info) {
    if (!info) return;
    ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(),
                                                   ZUVPersonInfo::otherInfoUid(info->uid, info->head, info->nick),
                                                   Value());
}

void ZUVNewestController::newestPersonVideoCollectionCellInfo(const std::shared_ptr<ZUVNewestPersonInfo>& info,
                                                              const std::vector<std::shared_ptr<ZUVViedoInfo>>& items,
                                                              const std::shared_ptr<ZUVViedoInfo>& itemSelect) {
    auto tabs = tabBarController();
    // The tab bar controller is needed as the pager's parent; without it, or without a person or a
    // video, nothing opens.
    if (!tabs || !info || !itemSelect) return;
    // The route joins the page code, the person's place and the video's place with colons. Places
    // count from 0, so the second person's third video passes 1 and 2 to FormatStatCode.
    const std::string routeText =
        std::string(kPageCode) + ":" +
        FormatStatCode(kStatPositionBase, newestIndexOf(modelController_->arrayItems, info)) + ":" +
        FormatStatCode(kStatPositionBase, newestIndexOf(info->videoList, itemSelect));

    controllerPlay_ = ZUVNewestPlayController::create();
    // Route and person are handed over before view() is first called, so they are in place when
    // the pager's view loads.
    controllerPlay_->setRoute(routeText);
    controllerPlay_->setPersonInfo(info);
    auto pager = controllerPlay_->view();
    // Made clear before it joins the screen, so the fade starts from nothing and not from a flash
    // of the full view.
    pager->setAlpha(0);
    // Added to the tab bar controller, not to this page, so that the pager covers the tab bar and
    // the follow tab's own bar as well.
    tabs->addChildViewController(controllerPlay_);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    pager->setFrame(CGRectMake(0, 0, screen.width, screen.height));
    tabs->view()->addSubview(pager);
    controllerPlay_->configItems(items, itemSelect);
    std::weak_ptr<ZUVNewestController> weak = sharedSelf();
    // Weak, so the fade's completion does not keep a pager alive that has been closed.
    std::weak_ptr<ZUVNewestPlayController> opened = controllerPlay_;
    UIView::animateWithDuration(
        kPagerFadeDuration, [pager] { pager->setAlpha(1); },
        [weak, opened](bool) {
            // A pager closed during its fade-in leaves the status bar shown.
            auto self = weak.lock();
            if (self && self->controllerPlay_ && self->controllerPlay_ == opened.lock())
                UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
        });
    // The pager keeps this callback and this controller keeps the pager, hence the weak pointer.
    controllerPlay_->setClickClosePlayAction([weak] {
        if (auto self = weak.lock()) self->closePlayController();
    });
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, routeText, routeText,
                                               Json{{"s0002", kPagerPageCode}, {"s0004", itemSelect->vid}});
}

// --- The pager

void ZUVNewestController::closePlayController() {
    // The local copy keeps the pager alive until its fade-out has ended, whatever happens to
    // controllerPlay_ or this controller.
    auto pager = controllerPlay_;
    if (!pager) return;
    // The status bar comes back before the fade, so it is there while the page beneath shows
    // through.
    UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    auto pagerView = pager->view();
    std::weak_ptr<ZUVNewestController> weak = sharedSelf();
    UIView::animateWithDuration(
        kPagerFadeDuration, [pagerView] { pagerView->setAlpha(0); },
        [weak, pager](bool) {
            // Taken out only when the fade is done; removing it earlier would cut the animation
            // short.
            pager->removeFromParentViewController();
            pager->view()->removeFromSuperview();
            auto self = weak.lock();
            // Another pager may have been opened during the fade; it must not be cleared by the
            // end of this one.
            if (self && self->controllerPlay_ == pager) self->controllerPlay_ = nullptr;
            // Outside the test of self, so the shared player stops even if this controller is
            // gone.
            ZUVPlayerView::sharedPlayerView()->stop();
            // Counts as the page coming back: if needReloadData was set while the pager was open,
            // the rows are redrawn now.
            if (self) self->eventViewWillAppear();
        });
}

// --- Notifications

void ZUVNewestController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    // Only the model is told here; the table is left alone, and a needReloadData set in the model
    // is acted on at the next eventViewWillAppear.
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVNewestControllerModel::changeFollowStatusNotification);
}

void ZUVNewestController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVNewestControllerModel::notification_ShareVideoSuccess);
}

void ZUVNewestController::notification_loginsuccess(const NSObjectPtr&) {
    // A page on screen keeps its list at login. A hidden one is marked as not loaded, so its next
    // appearance fetches afresh for the new account.
    if (currentControllerShow() || !tableView_) return;
    modelController_->hasLoadInfo = false;
    // Stops footer loads from adding to the list of the earlier state; getDataSuccessResult
    // attaches the footer again.
    UIScrollView_ZUVRefresh::removeFooterRefresh(*tableView_);
}

void ZUVNewestController::notification_loginout(const NSObjectPtr&) {
    // The block holds the model itself, not this controller, so the reset still runs if the page
    // goes away first. The observer is added after the model is made, so the model is there.
    ZUVVideoRowsSync::onMainQueue([model = modelController_] { model->notification_logout_resetPrice(); });
}
