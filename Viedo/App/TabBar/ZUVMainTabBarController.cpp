/*
 * Sets up the tab bar once in viewDidLoad, then reacts to tab taps, to notifications and to its
 * own appearances. Taps pass through shouldSelectViewController and, if that allows them,
 * didSelectViewController; notifications find their handlers by name in lookupAction. Each
 * viewDidAppear picks up what others have left waiting: the launch push in AppDelegate, a pending
 * link and the ad in adInfo_. configAdView acts only while both ad fields are set, so it has to
 * run before the first appearance clears showAdView_.
 */
#include "App/TabBar/ZUVMainTabBarController.h"

#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/AppDelegate.h"
#include "App/Push/ZUVPushMessage.h"
#include "App/TabBar/ZUVTabBar.h"
#include "App/Upgrade/ZUVAlertUpdate.h"
#include "App/Web/ZUVSiteLinks.h"
#include "Clock.h"
#include "Common/Badge/UITabBar+badge.h"
#include "Common/Skin/ZUVSkinConfig.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Follow/ZUVMainFollowController.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/Home/ZUVListViewController.h"
#include "UI/Notify/ZUVDbNotifyTool.h"
#include "UI/Notify/ZUVNotifyTool.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Viedo/ZUVFetchVideoViewController.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"
#include "UIApplication.h"
#include "UINavigationController.h"

namespace {

// The tab bar's analytics: event "e3001" at the tab's position, with the
// page it opens as the one custom dimension.
struct TabStat {
    const char* position;
    const char* page;
};
// Positions count the five slots of the bar from 1, not the view controllers: the centre button
// takes Tab03, so the lists page, third among the controllers, is Tab04.
constexpr TabStat kHomeStat{"Tab01", "A01"};
constexpr TabStat kFollowStat{"Tab02", "A17"};
constexpr TabStat kCenterStat{"Tab03", "A06"};
constexpr TabStat kListsStat{"Tab04", "A20"};
constexpr TabStat kMineStat{"Tab05", "A05"};

void trackTab(const TabStat& stat) {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, stat.position, std::nullopt,
                                               {{"s0002", stat.page}});
}

void stopSharedPlayer() { ZUVPlayerView::sharedPlayerView()->stop(); }

}  // namespace

// The raw pointer is used because no shared pointer to the object can be taken once its destructor
// runs. The one call covers the observers added by viewDidLoad and by configNotifyNotification.
ZUVMainTabBarController::~ZUVMainTabBarController() {
    // Observers are known by their object's identity.
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

std::shared_ptr<ZUVMainTabBarController> ZUVMainTabBarController::sharedSelf() {
    return std::static_pointer_cast<ZUVMainTabBarController>(sharedController());
}

bool ZUVMainTabBarController::lookupAction(const std::string& name, ActionHandler* handler) {
    // These names must match the strings given to AddNotificationObserver letter for letter. The
    // trailing colon marks the one handler that takes the notification as its argument. A name not
    // found here goes on to the base class.
    static const ActionTable<ZUVMainTabBarController> actions{
        {"hasNewUnreadNotify", &ZUVMainTabBarController::hasNewUnreadNotify},
        {"hasNoUnreadNotify", &ZUVMainTabBarController::hasNoUnreadNotify},
        {"loginSuccess:", &ZUVMainTabBarController::loginSuccess},
        {"notification_uploadVideoTaskBegin", &ZUVMainTabBarController::notification_uploadVideoTaskBegin},
    };
    return actions.find(this, name, handler) || UITabBarController::lookupAction(name, handler);
}

// Loading and appearing ---------------------------------------------------------------

void ZUVMainTabBarController::viewDidLoad() {
    UITabBarController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    setHidesBottomBarWhenPushed(true);
    // The controller is its own delegate, which is how shouldSelectViewController and
    // didSelectViewController get called.
    setDelegate(std::static_pointer_cast<UITabBarControllerDelegate>(sharedSelf()));

    // The returned object is dropped; asking for the shared instance is the whole purpose of the
    // call.
    ZUVPaymentFailedRepeat::sharedFailedRepeat();
    configTabbar();
    if (!Common::isAllowedNotification()) Common::setCanWarnState();
    AddNotificationObserver(sharedSelf(), "notification_uploadVideoTaskBegin", kUploadTaskBeginNotification);
    if (auto app = AppDelegate::shared()) app->configJPush(ZUVDataManager::sharedDataManager()->launchOptions);
    AddNotificationObserver(sharedSelf(), "loginSuccess:", ZUVLoginService::kLoginSuccessNotification);
    // configTabbar has registered the two unread observers by now, so if counting the notice
    // announces a new total, the dot can follow.
    pushNotifyOfficalMsgForNewUser();
}

void ZUVMainTabBarController::viewWillAppear(bool animated) {
    UITabBarController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVMainTabBarController::viewDidAppear(bool animated) {
    UITabBarController::viewDidAppear(animated);
    // The launch push and the pending link can each bring up a screen, so both come before the
    // upgrade prompt is raised.
    handlePushMessage();
    ZUVSiteLinks::shared()->openPendingLink();
    // An upgrade prompt stays in front of the new screen.
    ZUVAlertUpdate::updateShow();
    // With the flag set, the ad view is already up and only has to move in front; adInfo_ is kept.
    // An ad handed over without the flag is not displayed here: its target is opened at once.
    if (showAdView_) {
        ZUVLaunchAdView::changePositionToFront();
        showAdView_ = false;
    } else if (adInfo_) {
        showEventAdInfoToShow(adInfo_);
    }
}

// The bar --------------------------------------------------------------------------------

void ZUVMainTabBarController::configTabbar() {
    // The custom bar goes in before the first child is added, so the tab items land on it and get
    // its slot layout. With the switch on, the platform's own bar stays.
    if (!ZUVDataManager::sharedDataManager()->hideUploadBtn()) {
        auto bar = ZUVTabBar::create();
        // The controller owns the bar and the bar owns this closure, so a strong capture would
        // keep both alive for good.
        std::weak_ptr<ZUVMainTabBarController> weakSelf = sharedSelf();
        bar->actionClickCenter = [weakSelf] {
            if (auto self = weakSelf.lock()) self->gotoViedo();
        };
        setTabBar(bar);
    }
    tabBar()->setTranslucent(true);

    // The order of these four calls fixes the tab indexes: home 0, follow 1, lists 2, mine 3.
    // handlePushMessage expects home in front and notification_uploadVideoTaskBegin selects index
    // 1, so a new order must be carried over to both.
    setTabBarController(ZUVHomePageController::create(), ZUVHomePageController::kTitle, "tabbar_home_nor@3x.png",
                        "tabbar_home_sel@3x.png");
    setTabBarController(ZUVMainFollowController::create(), ZUVMainFollowController::kTitle,
                        "tabbar_follow_nor@3x.png", "tabbar_follow_sel@3x.png");
    setTabBarController(ZUVListViewController::create(), ZUVListViewController::kTitle, "tabbar_bang_nor@3x.png",
                        "tabbar_bang_sel@3x.png");
    setTabBarController(ZUVMyCenterController::create(), ZUVMyCenterController::kTitle, "tabbar_my_nor@3x.png",
                        "tabbar_my_sel@3x.png");

    // The observers are registered before the stored state is read, so a change after the reading
    // still reaches the dot.
    configNotifyNotification();
    changeBadgeShowOnItemIndex(kUnreadBadgeSlot, !ZUVNotifyTool::defaultNotifyTool()->checkNewUnreadMsg());
}

void ZUVMainTabBarController::setTabBarController(const UIViewControllerPtr& controller, const std::string& title,
                                                  const std::string& image, const std::string& selectedImage) {
    auto skin = ZUVSkinConfig::shareInstance();
    // Tab icons keep their own colours.
    auto original = [&](const std::string& name) {
        // An icon the skin cannot supply stays null instead of being dereferenced.
        auto icon = skin->getTabIconImage(name);
        return icon ? icon->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal) : nullptr;
    };
    auto item = controller->tabBarItem();
    item->setImageInsets(skin->tabBarIconImageInsets());
    item->setImage(original(image));
    item->setSelectedImage(original(selectedImage));
    item->setTitle(title);
    item->setTitlePositionAdjustment(skin->tabBarTitlePositionAdjustment());
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, Value(skin->tabBarColorNormal())}},
                                 UIControlStateNormal);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, Value(skin->tabBarColorSelect())}},
                                 UIControlStateSelected);
    addChildViewController(controller);
}

void ZUVMainTabBarController::configNotifyNotification() {
    AddNotificationObserver(sharedSelf(), "hasNewUnreadNotify", ZUVUnreadCounters::kHasNewMessageNotification);
    AddNotificationObserver(sharedSelf(), "hasNoUnreadNotify", ZUVUnreadCounters::kNoUnreadMessageNotification);
}

void ZUVMainTabBarController::changeBadgeShowOnItemIndex(int64_t slot, bool hidden) {
    // Valid slots are 0 to 4; -1 is dropped just like 5.
    if (slot < 0 || slot >= kSlotCount) return;
    if (hidden) UITabBar_badge::hideBadgeOnItemIndex(tabBar(), slot);
    else UITabBar_badge::showBadgeOnItemIndex(tabBar(), slot);
}

void ZUVMainTabBarController::hasNewUnreadNotify() { changeBadgeShowOnItemIndex(kUnreadBadgeSlot, false); }

void ZUVMainTabBarController::hasNoUnreadNotify() { changeBadgeShowOnItemIndex(kUnreadBadgeSlot, true); }

// Tabs ----------------------------------------------------------------------------------

bool ZUVMainTabBarController::shouldSelectViewController(UITabBarController&,
                                                         const UIViewControllerPtr& viewController) {
    // This runs before the selection changes, so it still names the tab being left. Moving to
    // another tab stops the player, while a second tap on the current one lets it play on.
    auto selected = selectedViewController();
    if (viewController != selected) stopSharedPlayer();
    // Below this line the tapped tab is the one already showing. A switch between tabs is allowed
    // here and counted later in didSelectViewController.
    if (viewControllers().size() != 4 || viewController != selected) return true;
    if (auto home = std::dynamic_pointer_cast<ZUVHomePageController>(viewController)) {
        home->changeToolBarAgainSelect();
        // True lets didSelectViewController run and count the tap, so home is not tracked here;
        // doing both would count it twice.
        return true;
    }
    if (auto follow = std::dynamic_pointer_cast<ZUVMainFollowController>(viewController)) {
        follow->changeToolBarAgainSelect();
        // Returning false keeps didSelectViewController from being called, so the tap has to be
        // counted here or it would be lost. The lists branch below works the same way.
        trackTab(kFollowStat);
        return false;
    }
    if (auto lists = std::dynamic_pointer_cast<ZUVListViewController>(viewController)) {
        lists->changeToolBarAgainSelect();
        trackTab(kListsStat);
        return false;
    }
    // A repeated tap on the mine tab ends up here and goes on to didSelectViewController, which
    // reloads its data again.
    return true;
}

void ZUVMainTabBarController::didSelectViewController(UITabBarController&,
                                                      const UIViewControllerPtr& viewController) {
    // Pages are told apart by type, not by index, so the counting does not depend on the order of
    // the tabs.
    if (std::dynamic_pointer_cast<ZUVHomePageController>(viewController)) {
        trackTab(kHomeStat);
    } else if (auto follow = std::dynamic_pointer_cast<ZUVMainFollowController>(viewController)) {
        follow->eventForTapTabbarController();
        trackTab(kFollowStat);
    } else if (auto lists = std::dynamic_pointer_cast<ZUVListViewController>(viewController)) {
        lists->eventForTapTabbarController();
        trackTab(kListsStat);
    } else if (auto mine = std::dynamic_pointer_cast<ZUVMyCenterController>(viewController)) {
        trackTab(kMineStat);
        mine->needReloadMyCenterData();
    }
}

void ZUVMainTabBarController::gotoViedo() {
    stopSharedPlayer();
    auto navigation = UINavigationController::createWithRootViewController(ZUVFetchVideoViewController::create());
    presentViewController(navigation, true, nullptr);
    if (auto app = AppDelegate::shared()) app->setTmpNavi(navigation);
    // The centre button is not a tab and triggers no delegate call, so its tap is counted here.
    trackTab(kCenterStat);
}

void ZUVMainTabBarController::notification_uploadVideoTaskBegin() {
    // Index 1 is the follow tab as added by configTabbar. The platform does not call the delegate
    // for a selection made in code, so no tab event is sent.
    setSelectedIndex(1);
    if (auto follow = std::dynamic_pointer_cast<ZUVMainFollowController>(selectedViewController())) {
        follow->changeIndexForUoloadVideo();
    }
}

// The push message that launched the app ------------------------------------------------

void ZUVMainTabBarController::handlePushMessage() {
    // Leaves the payload and isLaunch untouched, so a later appearance can still open the message
    // once a configuration is there.
    if (ZUVDataManager::sharedDataManager()->isFailedForGetAppConfigInfo) return;
    auto app = AppDelegate::shared();
    if (!app || app->pushDicData.is_null() || !app->isLaunch) return;
    Json payload = app->pushDicData;
    ZUVPushMessage::reportOpening(payload);
    if (!viewControllers().empty()) {
        // The home page's current recommend list is told of the coming jump before openPage makes
        // it.
        if (auto home = std::dynamic_pointer_cast<ZUVHomePageController>(viewControllers().front())) {
            if (auto recommend = home->controllerRecommendCurrent()) recommend->hasGotoPushController();
        }
    }
    ZUVPushMessage::openPage(payload);
    // Cleared once the page has been opened, so the next appearance finds nothing and does not
    // open it again.
    app->pushDicData = nullptr;
    app->isLaunch = false;
}

// The splash ad -------------------------------------------------------------------------

void ZUVMainTabBarController::configAdView() {
    if (!showAdView_ || !adInfo_) return;
    std::weak_ptr<ZUVMainTabBarController> weakSelf = sharedSelf();
    // The callback holds the controller weakly, so a tap after the controller is gone does
    // nothing. It passes on the ad that was tapped, not whatever adInfo_ holds by then.
    ZUVLaunchAdView::showAdInfo(adInfo_, [weakSelf](int64_t, const std::shared_ptr<ZUVLaunchAdInfo>& tapped) {
        if (auto self = weakSelf.lock()) self->showEventAdInfoToShow(tapped);
    });
    ZUVLaunchAdvManager::sharedAdManager()->configUserDefaultLaunchAdinfo(adInfo_);
}

void ZUVMainTabBarController::showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    ZUVLaunchAdvManager::sharedAdManager()->showEventAdInfoToShow(adInfo ? adInfo->copy() : nullptr);
    // The argument can be a reference to adInfo_ itself, as when viewDidAppear passes it, so the
    // field is cleared last; clearing it first would hand on null.
    adInfo_ = nullptr;
}

// The welcome notice --------------------------------------------------------------------

void ZUVMainTabBarController::storeWelcomeNotice() {
    // Only saves the notice. The unread counters are left to the caller, which is why the two
    // callers can differ in whether they count it.
    auto notice = ZUVNotifyModel::create();
    notice->notify_id = 0;
    notice->notify_type = ZUVNotifyKindOfficial;
    notice->notify_subtype = 3;
    notice->content = kWelcomeNoticeContent;
    // Dated 10 before the present, so a message stamped with the current time counts as newer: at
    // 1000 the notice gets 990.
    notice->notify_time = Clock::wallTime() - 10;
    ZUVNotifyTool::defaultNotifyTool()->saveNotifyMsg(notice, ZUVNotifyKindOfficial);
}

void ZUVMainTabBarController::pushNotifyOfficalMsgForNewUser() {
    // The welcome notice is itself an official one, so once saved it makes this check succeed and
    // is not stored a second time.
    if (ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial() || !ZUVPersonInfo::getMyself()) return;
    storeWelcomeNotice();
    // The official count and the overall total are kept apart, so both have to be raised for the
    // same notice.
    UpdateUnreadOfficialCount(1, true);
    AddUnreadToTotalByType(ZUVNotifyKindOfficial);
}

void ZUVMainTabBarController::loginSuccess(const NSObjectPtr&) {
    if (ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial()) return;
    // Either the user's record or the login state is enough here, unlike in
    // pushNotifyOfficalMsgForNewUser, which requires the record.
    if (!ZUVPersonInfo::getMyself() && !ZUVLoginToken::getLoginState()) return;
    storeWelcomeNotice();
}
