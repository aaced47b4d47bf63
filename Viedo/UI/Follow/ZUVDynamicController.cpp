/*
 * Runs the video feed of a logged-in person. A reply from the server passes through the ad mixing
 * step into the model's arrayItems, which the table shows by way of rows_. Requests carry a ticket
 * from pageRequests_, checked when the reply comes and again after the mixing, so an outdated page
 * is dropped. Login and logout empty the list and retire the tickets of earlier requests. The
 * table's footer view holds the notices for no login, nothing followed and a failed load, which
 * appear only while the list is empty.
 */
#include "UI/Follow/ZUVDynamicController.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonValue.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Follow/ZUVDynamicControllerModel.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Home/Rows/ZUVVideoListRows.h"
#include "UI/Home/Rows/ZUVVideoRowsAds.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "UI/Upload/ZUVUploadView.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIScrollView+Refresh.h"
#include "UITabBarController.h"

namespace {

// The tab bar index of the follow tab and the page index of this page.
constexpr int64_t kDynamicTabSlot = 1;
constexpr int64_t kDynamicPageIndex = 0;

// The screen less the navigation and tab bars, so a placeholder used as the footer of an empty
// table fills the visible area.
CGRect dynamicHolderFrame() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    return CGRectMake(0, 0, screen.width,
                      screen.height - ZUVDynamicController::kNavigationBarHeight - ZUVDynamicController::kTabBarHeight);
}

// Entries are compared as integers. A blacklist that is not an array hides nothing.
bool dynamicVideoBlacklisted(int64_t vid) {
    const Json blackList = ZUVDataManager::sharedDataManager()->videoBlackList();
    if (!blackList.is_array()) return false;
    return std::any_of(blackList.begin(), blackList.end(),
                       [vid](const Json& entry) { return JsonValue::integerValue(entry) == vid; });
}

}  // namespace

ZUVDynamicController::~ZUVDynamicController() {
    ZUVVideoRowsSync::removeRowObservers(this);
    // These are the names subscribed in addNotifications and configUploadStrip, apart from the row
    // observers removed above. A new subscription there needs its name here too.
    for (const char* name : {ZUVLoginService::kLoginSuccessNotification, ZUVLoginToken::kLoginOutNotification,
                             ZUVUploadTask::kUploadNotification, ZUVUploadTask::kTouchLimitNotification})
        RemoveNotificationObserver(this, name);
}

// Needs a shared_ptr that already owns the page, so it cannot be used in the constructor or the
// destructor.
std::shared_ptr<ZUVDynamicController> ZUVDynamicController::sharedSelf() {
    return std::static_pointer_cast<ZUVDynamicController>(shared_from_this());
}

bool ZUVDynamicController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The strings have to match those given to addTarget, AddNotificationObserver and the refresh
    // setup. A trailing colon marks the handlers that take the notification as an argument.
    static const ActionTable<ZUVDynamicController> actions{
        {"refreshHeader", &ZUVDynamicController::refreshHeader},
        {"refreshFooter", &ZUVDynamicController::refreshFooter},
        {"changeFavorStatusNumber:", &ZUVDynamicController::changeFavorStatusNumber},
        {"changeDiscussNumber:", &ZUVDynamicController::changeDiscussNumber},
        {"changeFollowStatusNotification:", &ZUVDynamicController::changeFollowStatusNotification},
        {"notification_ShareVideoSuccess:", &ZUVDynamicController::notification_ShareVideoSuccess},
        {"notificationLoginSuccess:", &ZUVDynamicController::notificationLoginSuccess},
        {"notificationLoginOut:", &ZUVDynamicController::notificationLoginOut},
        {"uploadEventStatus:", &ZUVDynamicController::uploadEventStatus},
        {"uploadTouchLimit:", &ZUVDynamicController::uploadTouchLimit},
        {"hiddenUploadView", &ZUVDynamicController::hiddenUploadView},
        {"deleteUploadState", &ZUVDynamicController::deleteUploadState},
        {"uploadRestart", &ZUVDynamicController::uploadRestart}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVDynamicController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    modelController_ = ZUVDynamicControllerModel::create();
    // The rows reach the list through a weak reference, looked up afresh on each call; they get
    // null once the model is gone.
    std::weak_ptr<ZUVDynamicControllerModel> model = modelController_;
    rows_ = ZUVVideoListRows::create(
        sharedSelf(),
        [model]() -> Value::List* {
            auto held = model.lock();
            return held ? &held->arrayItems : nullptr;
        },
        ZUVVideoListRowsStyle{0, kPageCode, false, false, true});
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    rows_->setOpenVideo([weak](NSIndexPath indexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
        if (auto self = weak.lock()) self->openVideo(indexPath, video);
    });
    // The order matters: configView creates the table that the refresh header is attached to and
    // the strip whose buttons configUploadStrip connects.
    configView();
    addNotifications();
    UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
    configUploadStrip();
}

void ZUVDynamicController::configView() {
    auto root = view();
    uploadView_ = ZUVUploadView::create();
    uploadView_->setClipsToBounds(true);
    bgTableView_ = UIView::create();
    root->addSubview(bgTableView_);
    root->addSubview(uploadView_);
    uploadView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(root);
        make.left.equalTo(root);
        make.right.equalTo(root);
        // The strip starts folded. layoutUploadStrip later updates this same height constraint
        // instead of adding another.
        make.height.equalTo(0);
    });
    auto strip = uploadView_;
    bgTableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(strip->mas_bottom());
        make.left.equalTo(root);
        make.right.equalTo(root);
        make.bottom.equalTo(root);
    });

    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFFFFFF));
    // The table ends kTabBarHeight above its container's bottom edge. Without clipping, rows go on
    // being drawn in that band instead of being cut off.
    tableView_->setClipsToBounds(false);
    tableView_->setEstimatedRowHeight(UIScreen::mainScreen()->bounds().size.width);
    auto self = sharedSelf();
    tableView_->setDataSource(std::weak_ptr<UITableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<UITableViewDelegate>(self));
    bgTableView_->addSubview(tableView_);
    auto container = bgTableView_;
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(container);
        make.left.equalTo(container);
        make.right.equalTo(container);
        make.bottom.equalTo(container).offset(-kTabBarHeight);
    });
    ZUVVideoListRows::registerCells(*tableView_);
    configAutoPlayTableView(tableView_);
}

void ZUVDynamicController::addNotifications() {
    auto self = shared_from_this();
    ZUVVideoRowsSync::addRowObservers(self);
    AddNotificationObserver(self, "notificationLoginSuccess:", ZUVLoginService::kLoginSuccessNotification);
    AddNotificationObserver(self, "notificationLoginOut:", ZUVLoginToken::kLoginOutNotification);
}

bool ZUVDynamicController::prefersStatusBarHidden() const {
    // The player view is shared, so its full-screen state decides here, not a state of this page.
    return ZUVPlayerView::sharedPlayerView()->isFullScreen();
}

// --- Placeholders

std::shared_ptr<ZUVHolderView> ZUVDynamicController::holderViewNoLogin() {
    if (!holderViewNoLogin_) {
        holderViewNoLogin_ = ZUVHolderView::holderViewNoLoginWithFrame(dynamicHolderFrame());
        holderViewNoLogin_->blockButtonEvent = [] {
            // The login is checked at the tap, because the state may have changed since the
            // placeholder was built.
            if (!ZUVLoginToken::getLoginState()) ZUVLoginRegisterView::show();
        };
    }
    return holderViewNoLogin_;
}

std::shared_ptr<ZUVHolderView> ZUVDynamicController::holderViewNoFollow() {
    if (!holderViewNoFollow_) {
        holderViewNoFollow_ = ZUVHolderView::holderViewNoFollowWithFrame(dynamicHolderFrame());
        std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
        // The page owns the placeholder and the placeholder owns this block, so a strong capture
        // of the page would form a cycle.
        holderViewNoFollow_->blockButtonEvent = [weak] {
            auto self = weak.lock();
            auto tab = self ? self->delegate.lock() : nullptr;
            if (tab && tab->implementsDynamicControllerClickToFollow()) tab->dynamicControllerClickToFollow();
        };
    }
    return holderViewNoFollow_;
}

std::shared_ptr<ZUVHolderView> ZUVDynamicController::holderViewNetFailed() {
    if (!holderViewNetFailed_) {
        holderViewNetFailed_ = ZUVHolderView::holderViewNetFailedWithFrame(dynamicHolderFrame());
        std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
        holderViewNetFailed_->blockButtonEvent = [weak] {
            // Trying again runs as a header refresh, so it takes the same path as pulling the
            // table down and asks for the first page.
            if (auto self = weak.lock()) self->beginHeaderRefresh();
        };
    }
    return holderViewNetFailed_;
}

void ZUVDynamicController::setFooter(const std::shared_ptr<ZUVHolderView>& holder) {
    // Null takes the current placeholder away.
    if (tableView_) tableView_->setTableFooterView(holder);
}

// --- Sent by the follow tab

void ZUVDynamicController::eventViewWillAppear() {
    // The table exists only after viewDidLoad; before that there is nothing to update.
    if (!tableView_) return;
    if (!ZUVDataManager::hasLogined()) {
        UIScrollView_ZUVRefresh::removeHeaderRefresh(*tableView_);
        setFooter(holderViewNoLogin());
        return;
    }
    // The logged-out branch above and notificationLoginOut take the header away. It is put back
    // only when missing, so repeated appearances do not attach it again.
    if (!UIScrollView_Refresh::header(*tableView_))
        UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
    // hasLoadInfo is set only after a successful reply, so a failed first load is tried again at
    // the next appearance. Once loaded, the page only redraws, and only if the model has asked for
    // it.
    if (!modelController_->hasLoadInfo) {
        beginHeaderRefresh();
    } else if (modelController_->needReloadData) {
        modelController_->needReloadData = false;
        tableView_->reloadData();
    }
}

void ZUVDynamicController::eventForTapTabbarController() {
    // A list that is not loaded yet, or that waits for a reload, is left alone, since its rows may
    // not match the model.
    if (!tableView_ || !ZUVDataManager::hasLogined() || !modelController_->hasLoadInfo ||
        modelController_->needReloadData)
        return;
    // Playback is stopped and then, with auto play on, chosen anew from the current scroll offset.
    stop();
    if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(tableView_->contentOffset());
}

void ZUVDynamicController::changeToolBarAgainSelect() {
    if (ZUVDataManager::hasLogined()) beginHeaderRefresh();
}

void ZUVDynamicController::beginHeaderRefresh() {
    if (tableView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*tableView_);
}

// --- Loading

void ZUVDynamicController::refreshHeader() {
    if (!ZUVDataManager::hasLogined()) {
        // No request follows without a login, so nothing else would end the header's refreshing
        // state.
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        return;
    }
    getViedoListDatasFromIsFirstPage(true);
}

void ZUVDynamicController::refreshFooter() { getViedoListDatasFromIsFirstPage(false); }

void ZUVDynamicController::getViedoListDatasFromIsFirstPage(bool firstPage) {
    if (firstPage) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    // The first page starts at 0 and a later one at the model's videoCount(): with a count of 20,
    // "from" is 20.
    Json parameters = {{"from", firstPage ? 0 : modelController_->videoCount()}, {"cnt", kPageCount}};
    if (firstPage) {
        // This is the time configShowSuccess stored after the last filled first page, rounded to a
        // whole number: 1500.6 is sent as 1501. With nothing stored it is 0.
        const auto stored = ZUVDataManager::dateUpdateFollowDynamic();
        parameters["lastVideoTime"] = 0;
        parameters["lastFirstVideoTime"] = stored ? static_cast<int64_t>(std::llround(*stored)) : 0;
    } else {
        parameters["lastVideoTime"] = modelController_->lastVideoTime();
    }
    AddLoginToken(parameters);
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    const ZUVPageRequests::Ticket ticket = pageRequests_.sent(firstPage);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage, ticket](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                  const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            // An outdated reply is dropped whole: it changes neither the rows nor the refresh
            // controls.
            if (!self || !self->pageRequests_.isCurrent(ticket)) return;
            if (exchanged && result && result->success) {
                self->pauseRemove();
                self->getVideoList(result, firstPage, ticket);
                // This marks that the server has answered. The rows may arrive later, when the ads
                // are mixed in and installPage runs.
                self->modelController_->hasLoadInfo = true;
                return;
            }
            self->configShowSuccess(false, firstPage);
            self->endLoading(firstPage);
        });
}

void ZUVDynamicController::endLoading(bool firstPage) {
    if (firstPage)
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
}

void ZUVDynamicController::getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                        ZUVPageRequests::Ticket ticket) {
    // "data" of another shape counts as a page without videos.
    Value::List videos = result->data.isList() ? result->data.list() : Value::List{};
    // Kept beside the videos because installPage reads the number for the banner from the reply
    // once the mixing is done.
    Json reply = result->dataResponse();
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    ZUVVideoRowsAds::mixAdsOffMain(
        result, std::move(videos), ZUVAdAreaFollowVideos,
        [weak, firstPage, ticket, reply = std::move(reply)](Value::List entries, bool) {
            if (auto self = weak.lock()) self->installPage(std::move(entries), firstPage, reply, ticket);
        });
}

void ZUVDynamicController::installPage(Value::List entries, bool firstPage, const Json& reply,
                                       ZUVPageRequests::Ticket ticket) {
    // Checked a second time, because a login, a logout or a newer first page may have come in
    // while the ads were being mixed.
    if (!pageRequests_.isCurrent(ticket)) return;
    Value::List& items = modelController_->arrayItems;
    if (firstPage) {
        // The list is about to be replaced, so a further page requested for the old list must not
        // be appended to the new one. Its reply will be dropped, which is why the footer is
        // stopped here.
        pageRequests_.firstPageShown();
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
        items = std::move(entries);
        if (!items.empty()) {
            pauseRemove();
            UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
        }
        configShowSuccess(true, true);
        // The count is unsigned and is capped before the cast, since a value above INT64_MAX could
        // come out negative and the banner ignores numbers below 1.
        if (!items.empty() && reply.is_object())
            showDynamicUpdateNumber(static_cast<int64_t>(
                std::min<uint64_t>(ZUVDynamicControllerModel::dynamicsCount(reply), INT64_MAX)));
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        return;
    }
    // Tells whether the page held videos at all, before the blacklist is applied. With 20 videos,
    // all blacklisted, no row is added but the footer can still ask for more; a page without a
    // single video marks the end of the feed.
    bool pageHadVideos = false;
    for (Value& entry : entries) {
        auto video = entry.objectAs<ZUVViedoInfo>();
        if (video) pageHadVideos = true;
        if (video && dynamicVideoBlacklisted(video->vid)) continue;
        items.push_back(std::move(entry));
    }
    configShowSuccess(true, false);
    if (pageHadVideos)
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
}

void ZUVDynamicController::configShowSuccess(bool success, bool firstPage) {
    const Value::List& items = modelController_->arrayItems;
    // Playback is ended before the reload. Only a successful, empty first page skips this, and for
    // that one the reply handler has already done it.
    if (!(success && firstPage && items.empty())) pauseRemove();
    tableView_->reloadData();
    // Rows come before notices: a failed load keeps the rows already there and shows no
    // placeholder. Only an empty list gets one, chosen by whether the load succeeded.
    if (!items.empty())
        setFooter(nullptr);
    else
        setFooter(success ? holderViewNoFollow() : holderViewNetFailed());
    // Only a filled first page goes further. A later page must not move the stored time, which the
    // next first-page request sends as "lastFirstVideoTime".
    if (!success || !firstPage || items.empty()) return;
    if (auto first = modelController_->firstVideoTime()) ZUVDataManager::setDateUpdateFollowDynamic(*first);
    if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(CGPointZero);
}

// --- Rows

int64_t ZUVDynamicController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    // rows_ is created in viewDidLoad; before that the table counts as empty.
    return rows_ ? rows_->numberOfRows() : 0;
}

UITableViewCellPtr ZUVDynamicController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                               NSIndexPath indexPath) {
    return rows_->cellForRowAtIndexPath(tableView, indexPath);
}

double ZUVDynamicController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                     NSIndexPath indexPath) {
    return rows_->heightForRowAtIndexPath(tableView, indexPath);
}

void ZUVDynamicController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                   NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    rows_->didSelectRowAtIndexPath(indexPath);
}

void ZUVDynamicController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    // Nothing plays while a screen is pushed over the tab bar.
    auto navigation = navigationController();
    // One controller is the root alone; from two on, something lies over it. A page outside a
    // navigation controller is not held back.
    if (navigation && navigation->viewControllers().size() >= 2) return;
    if (rows_) rows_->gotoPlayViedoIndexPath(indexPath, autoPlay);
}

void ZUVDynamicController::openVideo(NSIndexPath, const std::shared_ptr<ZUVViedoInfo>& video) {
    auto navigation = navigationController();
    if (!navigation || !video) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    // The play screen holds the page weakly; a deletion reported there also removes the row here
    // if the page still exists.
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto self = weak.lock()) self->deleteVideoByVid(vid);
    };
    pushPlayScreen(navigation, play);
}

void ZUVDynamicController::deleteVideoByVid(int64_t vid) {
    // The model is changed even when there is no table. If it reports that nothing was removed,
    // the reload is skipped.
    if (!modelController_->removeVideo(vid) || !tableView_) return;
    if (modelController_->arrayItems.empty()) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    tableView_->reloadData();
}

// --- Notifications

void ZUVDynamicController::changeFavorStatusNumber(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVDynamicControllerModel::changeFavorStatusNumber);
}

void ZUVDynamicController::changeDiscussNumber(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_, &ZUVDynamicControllerModel::changeDiscussNumber);
}

void ZUVDynamicController::changeFollowStatusNotification(const NSObjectPtr& notification) {
    ZUVVideoRowsSync::forwardToModel(notification, modelController_,
                                     &ZUVDynamicControllerModel::changeFollowStatusNotification);
}

void ZUVDynamicController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    std::weak_ptr<ZUVDynamicController> weak = sharedSelf();
    ZUVVideoRowsSync::onMainQueue([weak, note] {
        auto self = weak.lock();
        if (!self) return;
        // The model gets the notice together with a callback, and notificationShareVideoSuccess
        // then decides whether to redraw now.
        self->modelController_->notification_ShareVideoSuccess(*note, [weak] {
            if (auto page = weak.lock()) page->notificationShareVideoSuccess();
        });
    });
}

void ZUVDynamicController::notificationShareVideoSuccess() {
    if (!modelController_->needReloadData || !tableView_) return;
    auto tab = delegate.lock();
    // When the page is not showing, needReloadData stays set, and eventViewWillAppear does the
    // reload later.
    if (!tab || !tab->implementsDynamicControllerShowingNow() || !tab->dynamicControllerShowingNow()) return;
    modelController_->needReloadData = false;
    tableView_->reloadData();
}

bool ZUVDynamicController::pageOnScreenInTabBar() const {
    auto tabs = tabBarController();
    // The demand for at least three controllers also keeps the index 1 used below within range.
    if (!tabs || tabs->selectedIndex() != kDynamicTabSlot || tabs->viewControllers().size() < 3) return false;
    auto follow = std::dynamic_pointer_cast<ZUVMainFollowController>(
        tabs->viewControllers()[static_cast<std::size_t>(kDynamicTabSlot)]);
    return follow && follow->titleView()->selectIndex() == kDynamicPageIndex;
}

void ZUVDynamicController::notificationLoginSuccess(const NSObjectPtr&) {
    if (!tableView_) return;
    // A page asked for before belongs to the other account.
    pageRequests_.firstPageShown();
    // With this flag down, the next eventViewWillAppear loads the first page for the new account.
    modelController_->hasLoadInfo = false;
    modelController_->arrayItems.clear();
    tableView_->reloadData();
    UIScrollView_ZUVRefresh::removeFooterRefresh(*tableView_);
    setFooter(nullptr);
    // The header is missing if the person had logged out before, and the refresh below needs it.
    if (!UIScrollView_Refresh::header(*tableView_))
        UIScrollView_ZUVRefresh::configRefreshHeaderTarget(*tableView_, shared_from_this(), "refreshHeader");
    // Off screen the load waits for eventViewWillAppear, so no request is made for a page nobody
    // sees.
    if (pageOnScreenInTabBar()) beginHeaderRefresh();
}

void ZUVDynamicController::notificationLoginOut(const NSObjectPtr&) {
    if (!tableView_) return;
    // A page asked for before belongs to the other account.
    pageRequests_.firstPageShown();
    // The list is emptied as at login, but here the header goes as well, because nothing can be
    // refreshed without an account. The next login or logged-in appearance puts it back.
    modelController_->hasLoadInfo = false;
    modelController_->arrayItems.clear();
    tableView_->reloadData();
    UIScrollView_ZUVRefresh::removeFooterRefresh(*tableView_);
    UIScrollView_ZUVRefresh::removeHeaderRefresh(*tableView_);
    setFooter(holderViewNoLogin());
}
