/*
 * Loads the recommend page and decides when it loads again. Automatic and manual reloads go
 * through the pull-down header: beginHeaderRefresh starts it and its action, refreshHeader, reads
 * requestPageUrls_ to choose between the whole page and the carousel addresses. Replies come back
 * through closures holding weak references, so a page closed meanwhile is left alone. A whole load
 * reports to the home tab, redraws the collection, ends the header and may then start the
 * carousel. The model and the collection must exist before the first refresh.
 */
#include "UI/Home/ZUVRecommendController.h"

#include "Common/Base/ZUVBaseCollectionFailedCell.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "NSDate.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "Reachability.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UIScrollView+Refresh.h"

ZUVRecommendController::~ZUVRecommendController() {
    // Observers are removed by raw pointer, since shared_from_this cannot be used once destruction
    // has begun. The play names are removed whether or not a carousel play registered them.
    RemoveNotificationObserver(this, kAddToBlackListNotification);
    for (const char* name : {KeyNotification_PlayBegin_ZUVPlayerConfig, KeyNotification_PlayEnd_ZUVPlayerConfig,
                             KeyNotification_PlayLoadFailed_ZUVPlayerConfig, KeyNotification_PlayStop_ZUVPlayerConfig})
        RemoveNotificationObserver(this, name);
}

// Needs a living shared_ptr owner: shared_from_this throws in a constructor or destructor.
std::shared_ptr<ZUVRecommendController> ZUVRecommendController::self() {
    return std::static_pointer_cast<ZUVRecommendController>(shared_from_this());
}

bool ZUVRecommendController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Keys must match the strings given when a target is registered, colon included. Names ending
    // in a colon take the sender, the others take nothing; an unknown name falls through to the
    // base class.
    static const ActionTable<ZUVRecommendController> actions{
        {"refreshHeader", &ZUVRecommendController::refreshHeader},
        {"handleAddingBlackList:", &ZUVRecommendController::handleAddingBlackList},
        {"viedoMoreClick:", &ZUVRecommendController::viedoMoreClick},
        {"buttonChangeMoreClick:", &ZUVRecommendController::buttonChangeMoreClick},
        {"playBeginNotification", &ZUVRecommendController::playBeginNotification},
        {"playEndNotification", &ZUVRecommendController::playEndNotification},
        {"playLoadFailedNotification", &ZUVRecommendController::playLoadFailedNotification},
        {"playStopNotification", &ZUVRecommendController::playStopNotification}};
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVRecommendController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    // Order matters: the refresh needs the model and a collection view that already has its
    // header, so both are set up before beginHeaderRefresh.
    model_ = ZUVRecommendControllerModel::create();
    buildCollection();
    view()->layoutIfNeeded();
    UIScrollView_ZUVRefresh::configRefreshGifHeaderTarget(*collectView_, shared_from_this(), "refreshHeader");
    beginHeaderRefresh();
    AddNotificationObserver(shared_from_this(), "handleAddingBlackList:", kAddToBlackListNotification);
    checkWinInfo();
}

void ZUVRecommendController::beginHeaderRefresh() {
    if (collectView_) UIScrollView_ZUVRefresh::beginHeaderRefresh(*collectView_);
}

// --- The load

void ZUVRecommendController::refreshHeader() {
    PostNotification(kNetEnviromentChangedNotification);
    if (!model_) return;
    // The flag stays set until the address reply arrives or a day change clears it, so a pull by
    // the user in between also renews addresses only.
    if (requestPageUrls_) {
        getScrollPageVideoUrls();
        return;
    }
    loadHomePage();
}

void ZUVRecommendController::loadHomePage() {
    std::weak_ptr<ZUVRecommendController> weak = self();
    ZUVRecommendControllerModel::LoadHandlers handlers;
    handlers.homePageAnswered = [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                       const std::shared_ptr<ZUVHomePageModel>& page) {
        auto self = weak.lock();
        if (!self) return;
        // Set for a failed exchange too: it records that an answer came, not that it was good.
        self->hasRequestData_ = true;
        const bool succeeded = exchanged && result && result->success;
        // Without a result object the saved error code is 0, so the success flag has to tell the
        // two cases apart.
        Common::saveGetHomePageState(succeeded, result ? result->errcode : 0);
        if (!page) return;
        // Autoplay is armed only when a page model arrived; a reply without one leaves both the
        // flag and the home tab's categories as they were.
        self->needAutoPlay_ = true;
        if (auto owner = self->delegate.lock()) owner->recommendControllerRequestVideoSorts(page->videoTypesAll);
    };
    handlers.shown = [weak](std::size_t cachedCount, bool fullLoad) {
        if (auto self = weak.lock()) self->showLoaded(cachedCount, fullLoad);
    };
    model_->loadHomePage(std::move(handlers));
}

// With 12 cached items and an incomplete load, the list is drawn, the header shows the failure
// text and the carousel is not started. Zero items count as a failure even after a full load.
void ZUVRecommendController::showLoaded(std::size_t cachedCount, bool fullLoad) {
    collectView_->reloadData();
    // A failed home page shows what the last successful load left, but the
    // refresh still reports the failure.
    endRefresh(cachedCount == 0 || !fullLoad);
    if (fullLoad) configScrollViewPagePlay();
}

void ZUVRecommendController::endRefresh(bool failed) {
    auto header = std::dynamic_pointer_cast<ZUVRefreshGifHeader>(UIScrollView_Refresh::header(*collectView_));
    if (!header) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(*collectView_);
        return;
    }
    const bool noNetwork = Reachability::sharedReachability()->currentStatus() == ReachabilityStatusNotReachable;
    // Failure text takes precedence over the no-network text, which therefore appears only when
    // the caller reports no failure while the device is offline.
    header->endRefreshingText(failed ? kLoadFailedText : noNetwork ? kNoNetworkText : "");
}

void ZUVRecommendController::configScrollViewPagePlay() {
    if (isInitWithPushNotification_) {
        // Disarms the autoplay that the home page reply has just armed.
        needAutoPlay_ = false;
        return;
    }
    std::weak_ptr<ZUVRecommendController> weak = self();
    DispatchQueue::main()->after(kCarouselStartDelay, [weak] {
        if (auto self = weak.lock()) self->configScrollViewPageInfo();
    });
}

// --- The day-and-age check

void ZUVRecommendController::loadInfoIsFirstTime() { refreshScrollPageVideoUrls(); }

void ZUVRecommendController::refreshScrollPageVideoUrls() {
    // Both checks use the server's time rather than the device clock.
    const double now = ZUVLoginToken::getServeTime();
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (auto stored = defaults->dateForKey(ZUVRecommendControllerModel::kRecommendRefreshKey)) {
        // Calendar days are compared, not elapsed hours: a load at 23:59 is out of date at 00:01.
        // With no stored date this check is skipped and only the address age counts.
        if (!NSDate_Utilities::isEqualToDateIgnoringTime(NSDate::dateWithTimeIntervalSince1970(now),
                                                         NSDate::dateWithTimeIntervalSince1970(*stored))) {
            // A leftover address-only request must be cleared, or refreshHeader would skip the
            // full load the new day needs.
            requestPageUrls_ = false;
            beginHeaderRefresh();
            return;
        }
    }
    const auto& urlsDate = ZUVDataManager::sharedDataManager()->dateRecomendPageUrls;
    // The limit is exclusive: addresses stamped 10:00:00 are kept at 12:00:00 and renewed at
    // 12:00:01. Without a stamp nothing is requested.
    if (urlsDate && now > urlsDate->timeIntervalSince1970() + kPageUrlsMaximumAge) {
        requestPageUrls_ = true;
        beginHeaderRefresh();
    }
}

void ZUVRecommendController::getScrollPageVideoUrls() {
    std::weak_ptr<ZUVRecommendController> weak = self();
    model_->loadCarouselVideoUrls([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->endRefresh(false);
        // Cleared so that the next pull is a full load again.
        self->requestPageUrls_ = false;
    });
}

void ZUVRecommendController::loginSuccess() {
    if (!model_) return;
    // All four lists must be empty; a single remaining entry prevents the reload.
    const bool empty = model_->arrayRollDatas.empty() && model_->arrayThemeDatas.empty() &&
                       model_->arraySortDatas.empty() && model_->arraySortMore.empty();
    if (empty) beginHeaderRefresh();
}

void ZUVRecommendController::changeToolBarAgainSelect() { beginHeaderRefresh(); }

void ZUVRecommendController::hasGotoPushController() {
    isInitWithPushNotification_ = true;
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
}

// --- Removal after the play screen, and the won prize

void ZUVRecommendController::handleAddingBlackList(const NSObjectPtr& sender) {
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    // Compares identity, because the notification's object is the screen that opened the video;
    // removals made from other screens are ignored.
    if (!notification || notification->object().get() != this) return;
    reloadSectionAfterRemoval();
}

void ZUVRecommendController::reloadSectionAfterRemoval() {
    if (!selectedIndexPath_) return;
    // The list may have been reloaded while the play screen was open: the
    // section then shows another category, which keeps its videos.
    auto sort = sortAt(selectedIndexPath_->section);
    // A null entry means the section no longer shows a category at all, for instance after a
    // reload with fewer of them.
    if (!sort || sort->vtid != selectedVtid_) return;
    changeMoreInSection(*selectedIndexPath_);
}

void ZUVRecommendController::checkWinInfo() { ZUVCheckWinInfoTool::checkAndPromptNewestWin(); }
