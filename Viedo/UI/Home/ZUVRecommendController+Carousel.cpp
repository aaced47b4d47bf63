// The recommend page's carousel player: which page plays inline through the
// shared player, when the carousel pages by itself, and whether it is on
// show at all.
#include "AVPlayerLayer.h"
#include "Common/Carousel/UIPageCollectionView.h"
#include "Common/Carousel/UIPageItemView.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSUserDefaults.h"
#include "UI/Home/Model/ZUVRecommendControllerModel.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Home/ZUVRecommendController.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UITabBarController.h"
#include "UsageAnalytics.h"

namespace {

// The overlays a carousel page hides while its video plays.
std::vector<UIViewPtr> carouselOverlays(const UIPageItemView& page) {
    return {page.labelDesc(), page.labelCountIndex(), page.imageViewMask(), page.imageViewToPlay()};
}

// Overlays go to 0 when playback begins and back to 1 when scrollPageToInfoIgnoring handles a
// page. Entries of the list may be null and are skipped.
void setCarouselOverlaysAlpha(const UIPageItemView& page, double alpha) {
    for (const auto& overlay : carouselOverlays(page))
        if (overlay) overlay->setAlpha(alpha);
}

}  // namespace

// cellForItemAtIndexPath returns a cell only while it is visible, so this is null when the
// carousel is scrolled away or has no items. Callers have to allow for that.
std::shared_ptr<ZUVRecommendHeaderCell> ZUVRecommendController::carouselCell() const {
    if (!collectView_) return nullptr;
    return std::dynamic_pointer_cast<ZUVRecommendHeaderCell>(
        collectView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, kSectionCarousel)));
}

std::shared_ptr<UIPageCollectionView> ZUVRecommendController::carouselPages() const {
    auto cell = carouselCell();
    return cell ? cell->viewPage() : nullptr;
}

void ZUVRecommendController::scrollPageToInfo(const std::shared_ptr<ZUVRollModel>& info,
                                              const UIViewPtr& pageItemView,
                                              const std::shared_ptr<ZUVRecommendHeaderCell>&) {
    scrollPageToInfoIgnoring(info, pageItemView, false, false);
}

// Decides between playing the page inline and letting the carousel turn by itself. ignoreSame lets
// the item handled last be handled again; ignoreAutoPlay marks a tap by the user and skips the
// autoplay setting and the one-round limit.
void ZUVRecommendController::scrollPageToInfoIgnoring(const std::shared_ptr<ZUVRollModel>& info,
                                                      const UIViewPtr& pageItemView, bool ignoreSame,
                                                      bool ignoreAutoPlay) {
    // The same item can be reported more than once, and handling it again would restart its video.
    // The playback reactions clear infoPagePrevious_, which lets the item through again.
    if (!ignoreSame && info && info == infoPagePrevious_.lock()) return;
    auto page = std::dynamic_pointer_cast<UIPageItemView>(pageItemView);
    if (!page) return;
    setCarouselOverlaysAlpha(*page, 1);

    bool canPlay = info && info->type == ZUVRollTypeVideo && !NSNull_m::isNull(info->mp4Url);
    if (!ignoreAutoPlay) {
        canPlay = canPlay && ZUVPlayerConfig::isAutoPlay() && needAutoPlay_;
        // Autoplay runs once round the carousel: arriving on the first item
        // from the last one ends it until the next load.
        const auto& items = model_->arrayRollDatas;
        // With items A, B, C, coming to A after C ends autoplay. infoPagePreviousForPlay_ is kept
        // apart from infoPagePrevious_ because the playback reactions clear the latter, and the
        // wrap must still be noticed after C has finished. A lone item is both first and last, so
        // its second arrival ends autoplay too.
        const auto previous = infoPagePreviousForPlay_.lock();
        if (!items.empty() && previous && previous == items.back() && info == items.front()) {
            needAutoPlay_ = false;
            canPlay = false;
        }
    }

    auto pages = carouselPages();
    if (canPlay && ZUVDataManager::sharedDataManager()->homePageAutoPlay()) {
        // stop() also removes the playback observers, so it must run before they are added below;
        // the other way round, the new video would play with no reaction to its end.
        stop();
        // While a video plays, the interval is 0 and the playback reactions move the carousel on;
        // the branch without play sets kPagingInterval again.
        if (pages) pages->setDuration(0);
        observePlayNotifications(true);
        // Recorded after stop(), so a reset made by playStopNotification during that call cannot
        // wipe the new value.
        infoPagePrevious_ = info;
        infoPagePreviousForPlay_ = info;
        playUrl(NSURL_Encode::URLWithEncodeString(info->mp4Url), page,
                page->imageViewIcon() ? page->imageViewIcon()->frame() : page->bounds(), 0, "", info,
                ignoreAutoPlay ? ZUVPlaySourceUser : ZUVPlaySourceBannerAutoplay);
        // Only an automatic start carries s0010; a start by tap sends no dimensions.
        ZUVStatisticData::defaltStat()->trackEvent("e3007", std::to_string(info->vid),
                                                   ignoreAutoPlay ? Json(nullptr) : Json{{"s0010", 1}});
        UsageAnalytics::shared()->event("UMe3007");
        return;
    }
    // The player is shared between screens, so it is stopped only when this page is the one using
    // it.
    if (playerView()->controllerPlay().get() == this) stop();
    if (pages) pages->setDuration(kPagingInterval);
    infoPagePrevious_ = info;
    infoPagePreviousForPlay_ = info;
}

void ZUVRecommendController::configScrollViewPageInfo() {
    // A delegate that can report its bar selection must have this page selected, and the first tab
    // must be open. With no such delegate the check is skipped and the current page is handled.
    if (auto owner = delegate.lock(); owner && owner->implementsRecommendControllerBarSelected()) {
        if (!owner->recommendControllerBarSelected()) return;
        if (auto tabs = tabBarController(); tabs && tabs->selectedIndex() != 0) return;
    }
    auto pages = carouselPages();
    if (!pages) return;
    if (auto info = pages->currentPageInfoCenter())
        scrollPageToInfoIgnoring(info, pages->currentPageItemViewCenter(), false, false);
}

void ZUVRecommendController::changeStatusForPageScroll() {
    bool onShow = false;
    auto cell = carouselCell();
    auto owner = delegate.lock();
    if (cell && collectView_ && owner && owner->implementsRecommendControllerBarSelected()) {
        const auto& pages = cell->viewPage();
        const CGRect frame = pages->superview()->convertRectToView(pages->frame(), view());
        const CGRect shown = CGRectIntersection(frame, collectView_->frame());
        // One visible point is enough: with the collection at y 0, a 200-point carousel at y -199
        // still counts as on show, while at -200 the overlap has no height. Unlike
        // configScrollViewPageInfo, a missing delegate or cell means not on show here.
        onShow = shown.size.height > 0 && owner->recommendControllerBarSelected();
    }
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = onShow;
}

void ZUVRecommendController::changeStatusForPageNotification() {
    if (!ZUVDataManager::sharedDataManager()->isShowControllerRecommend || !isInitWithPushNotification_) return;
    needAutoPlay_ = true;
    configScrollViewPageInfo();
    // Cleared last on purpose: while the flag is set, stop() leaves the shared player alone, and
    // the call above may reach stop().
    isInitWithPushNotification_ = false;
}

void ZUVRecommendController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    if (scrollView != collectView_) return;
    changeStatusForPageScroll();
    // Out of sight, the page gives up its own carousel play; the shared
    // player may be playing another screen's video, which stays.
    if (!ZUVDataManager::sharedDataManager()->isShowControllerRecommend && playerView()->controllerPlay().get() == this)
        stop();
}

void ZUVRecommendController::stop() {
    // A page opened over this one from a push message owns the player.
    if (!isInitWithPushNotification_) UIPlayerViewController::stop();
    observePlayNotifications(false);
}

void ZUVRecommendController::observePlayNotifications(bool observe) {
    static const std::pair<const char*, const char*> kReactions[] = {
        {"playBeginNotification", KeyNotification_PlayBegin_ZUVPlayerConfig},
        {"playEndNotification", KeyNotification_PlayEnd_ZUVPlayerConfig},
        {"playLoadFailedNotification", KeyNotification_PlayLoadFailed_ZUVPlayerConfig},
        {"playStopNotification", KeyNotification_PlayStop_ZUVPlayerConfig}};
    // The flag makes repeated calls harmless, so stop() can run at any time without unbalanced
    // observers. Adding uses shared_from_this(), so the page must already be owned by a
    // shared_ptr; removing needs only the plain pointer.
    if (observe == observesPlay_) return;
    observesPlay_ = observe;
    for (const auto& [selector, name] : kReactions) {
        if (observe)
            AddNotificationObserver(shared_from_this(), selector, name);
        else
            RemoveNotificationObserver(this, name);
    }
}

void ZUVRecommendController::playBeginNotification() {
    auto pages = carouselPages();
    auto page = pages ? std::dynamic_pointer_cast<UIPageItemView>(pages->currentPageItemViewCenter()) : nullptr;
    if (!page) return;
    // The block holds the page view by value, which keeps it alive for the fade even if the
    // carousel replaces it.
    UIView::animateWithDuration(kOverlayFadeDuration, [page] { setCarouselOverlaysAlpha(*page, 0); });
}

void ZUVRecommendController::playEndNotification() {
    stop();
    // Cleared so that the next arrival is handled even if it is the same item, as in a carousel of
    // one. The carousel then moves on at once, with no paging delay.
    infoPagePrevious_.reset();
    if (auto pages = carouselPages()) pages->scrollImageToNextPage();
}

void ZUVRecommendController::playLoadFailedNotification() {
    stop();
    infoPagePrevious_.reset();
    // No video was shown, so the page is put back and stays for one paging interval before the
    // carousel moves on.
    if (auto pages = carouselPages()) {
        pages->resetPageitemViewCurrent();
        pages->scrollImageToNextPageDelay(kPagingInterval);
    }
}

void ZUVRecommendController::playStopNotification() {
    // Playback has already stopped here, so stop() is not called and the observers stay in place.
    infoPagePrevious_.reset();
    if (auto pages = carouselPages()) {
        pages->resetPageitemViewCurrent();
        pages->scrollImageToNextPageDelay(kPagingInterval);
    }
}

void ZUVRecommendController::configPlayViewControl() {
    auto player = playerView();
    // The play icon and the labels are brought in front of the page's other subviews;
    // imageViewMask keeps its place.
    if (auto page = std::dynamic_pointer_cast<UIPageItemView>(viewDepend())) {
        for (const UIViewPtr& overlay : {UIViewPtr(page->imageViewToPlay()), UIViewPtr(page->labelDesc()),
                                         UIViewPtr(page->labelCountIndex())})
            if (overlay) page->bringSubviewToFront(overlay);
    }
    player->setIsPagePlay(true);
    const bool headset = ZUVPlayerConfig::isHeadsetPluggedIn();
    // A headset always turns sound on. Without one, the stored setting is read only while
    // isReadCloseVolume is false, so later sound changes are not overwritten. A setting that was
    // never stored reads as false, which starts the video muted.
    if (headset)
        player->setIsCloseVolume(false);
    else if (!player->isReadCloseVolume)
        player->setIsCloseVolume(!NSUserDefaults::standardUserDefaults()->boolForKey(ZUVPlayerView::kKeyOpenVolume));
    player->isReadCloseVolume = true;
    player->isEarphoneLast = headset;
    player->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
}

void ZUVRecommendController::playVideoAlertFromWWANBegin() {
    // While the alert is up the carousel counts as not on show, so changeStatusForPageNotification
    // does nothing in that time.
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = false;
}

void ZUVRecommendController::playVideoAlertFromWWANEnd() {
    // Set without measuring; the next scroll of the collection works out the real value again.
    ZUVDataManager::sharedDataManager()->isShowControllerRecommend = true;
}
