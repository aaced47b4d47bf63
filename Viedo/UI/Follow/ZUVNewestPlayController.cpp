// Building the pager, its pages and their dimming, and the play flow.
#include "UI/Follow/ZUVNewestPlayController.h"

#include <algorithm>
#include <cmath>

#include "AVPlayerLayer.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Helpers/NSObject+prama.h"
#include "Common/Pager/UIPageVerticalCollectionView.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "Reachability.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/Pager/UIPageVerticalItemView.h"
#include "UI/Follow/Pager/ZUVNewestVideoInfoBottomView.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerTypes.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UsageAnalytics.h"

namespace {

CGSize pagerScreen() { return UIScreen::mainScreen()->bounds().size; }

// The destructor walks this list to unsubscribe, so a notification added in viewDidLoad must be
// added here as well.
const char* const kObservedNotifications[] = {KeyNotification_PlayBeginContainRepeat,
                                              KeyNotification_PlayEnd_ZUVPlayerConfig,
                                              ZUVVideoRowsSync::kShareVideoSuccessNotification};

}  // namespace

ZUVNewestPlayController::~ZUVNewestPlayController() {
    // The raw pointer is used because shared_from_this() no longer works while the object is being
    // destroyed.
    for (const char* name : kObservedNotifications) RemoveNotificationObserver(this, name);
}

std::shared_ptr<ZUVNewestPlayController> ZUVNewestPlayController::sharedSelf() {
    // This works only while a shared_ptr owns the pager, so it can't be called from a constructor.
    return std::static_pointer_cast<ZUVNewestPlayController>(shared_from_this());
}

bool ZUVNewestPlayController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Buttons, delayed calls and notifications reach the pager by these strings. Each must match,
    // colon included, the name given to addTarget, performSelectorAfterDelay or
    // AddNotificationObserver. Names not found here go to the base class.
    static const ActionTable<ZUVNewestPlayController> actions{
        {"configVisibleViewsShow", &ZUVNewestPlayController::configVisibleViewsShow},
        {"animateToDismissVideoDesc", &ZUVNewestPlayController::animateToDismissVideoDesc},
        {"clickEventMore", &ZUVNewestPlayController::clickEventMore},
        {"closeDismissViewController", &ZUVNewestPlayController::closeDismissViewController},
        {"clickDiscussCommentViedo:", &ZUVNewestPlayController::clickDiscussCommentViedo},
        {"clickLikeViedo:", &ZUVNewestPlayController::clickLikeViedo},
        {"buttonShareClick:", &ZUVNewestPlayController::buttonShareClick},
        {"notification_PlayBeginRepeat", &ZUVNewestPlayController::notification_PlayBeginRepeat},
        {"notification_PlayEnd", &ZUVNewestPlayController::notification_PlayEnd},
        {"notification_ShareVideoSuccess:", &ZUVNewestPlayController::notification_ShareVideoSuccess}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVNewestPlayController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColor));
    indexPlay_ = -1;
    auto self = sharedSelf();
    AddNotificationObserver(self, "notification_PlayBeginRepeat", KeyNotification_PlayBeginContainRepeat);
    AddNotificationObserver(self, "notification_PlayEnd", KeyNotification_PlayEnd_ZUVPlayerConfig);
    AddNotificationObserver(self, "notification_ShareVideoSuccess:", ZUVVideoRowsSync::kShareVideoSuccessNotification);

    const CGSize screen = pagerScreen();
    pageView_ = UIPageVerticalCollectionView::create(CGRectMake(0, 0, screen.width, screen.height));
    // The page view and its scroll view get weak pointers, since the pager owns the page view and
    // strong ones would form a cycle.
    pageView_->setDataSource(std::weak_ptr<UIPageVerticalCollectionViewDataSource>(self));
    pageView_->baseScrollView()->setDelegate(std::weak_ptr<UIScrollViewDelegate>(self));
    pageView_->buttonMore()->addTarget(self, "clickEventMore", UIControlEventTouchUpInside);
    root->addSubview(pageView_);

    buttonClose_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonClose_->setImage(UIImage::imageNamed("newest_playclose"), UIControlStateNormal);
    buttonClose_->setFrame(CGRectMake(0, 0, kCloseButtonSide, kCloseButtonSide));
    buttonClose_->addTarget(self, "closeDismissViewController", UIControlEventTouchUpInside);
    // Added after the page view so that it lies above the pages and receives its own taps.
    root->addSubview(buttonClose_);
}

void ZUVNewestPlayController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // Repeated at each appearance, because screens opened from here, such as the person's centre,
    // bring the status bar back.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
}

// --- Opening

void ZUVNewestPlayController::configItems(std::vector<std::shared_ptr<ZUVViedoInfo>> items,
                                          std::shared_ptr<ZUVViedoInfo> selectItem) {
    // The list must be in place before reloadDataShow, which hands it to the page view and looks
    // the selected video up in it.
    arrayitems_ = std::move(items);
    itemClickSelected_ = std::move(selectItem);
    reloadDataShow();
}

// Asking for the view first makes viewDidLoad run if it has not yet, so pageView_ exists below
// even when configItems is called before the pager is shown.
void ZUVNewestPlayController::reloadDataShow() {
    (void)view();
    if (arrayitems_.empty()) return;
    pageView_->setInfos(arrayitems_);
    if (!itemClickSelected_) {
        performSelectorAfterDelay("configVisibleViewsShow", nullptr, 0.2);
        // Passing false for autoPlay skips the autoplay setting, so the first video starts even
        // with autoplay switched off.
        gotoPlayViedoIndex(0, false);
        return;
    }
    // The search compares pointers, not ids: the selected video must be the same object as the one
    // in the list. Otherwise the pager neither scrolls nor starts anything.
    auto found = std::find(arrayitems_.begin(), arrayitems_.end(), itemClickSelected_);
    if (found == arrayitems_.end()) return;
    const int64_t index = found - arrayitems_.begin();
    pageView_->scrollToIndex(index, false);
    // The steps are spaced out: the jump to the page at once, the dimming after 0.1 s and the
    // start after 0.2 s. The start passes true, so here the autoplay setting decides.
    performSelectorAfterDelay("configVisibleViewsShow", nullptr, 0.1);
    afterDelay(kStartAfterOpenDelay, [index](ZUVNewestPlayController& self) { self.gotoPlayViedoIndex(index, true); });
}

void ZUVNewestPlayController::afterDelay(double seconds, std::function<void(ZUVNewestPlayController&)> step) {
    // The block owns the pager until the delay ends, so the step may use it freely. closed_ is
    // tested at that moment, not when the step is queued.
    DispatchQueue::main()->after(seconds, [self = sharedSelf(), step = std::move(step)] {
        if (!self->closed_) step(*self);
    });
}

// --- Pages

bool ZUVNewestPlayController::isValidIndex(int64_t index) const {
    // The sign is tested before the cast to an unsigned type. -1, the value of indexPlay_ when
    // nothing plays, is therefore never valid.
    return index >= 0 && static_cast<std::size_t>(index) < arrayitems_.size();
}

void ZUVNewestPlayController::configCollectionView(const UIViewPtr& page, const std::shared_ptr<ZUVViedoInfo>& info) {
    if (!page) return;
    auto itemView = UIPageVerticalItemView::create(page->bounds());
    // Two tags lead back to a page: this one marks the page view inside its container, and the
    // container gets kContainerTagBase plus the index. Page 3 is thus found through 1003 and then
    // 10, which is the path itemViewForIndex takes.
    itemView->setTag(kPageViewTag);
    page->addSubview(itemView);
    itemView->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(page); });
    itemView->setItem(info);
    // Layout is settled now because the dimming pass reads the mask's frame and the player takes
    // its size from the host's bounds.
    itemView->layoutIfNeeded();

    // Found by pointer. A video outside the list gets the list's size as its index, for example 5
    // for five videos, which validIndexOf refuses when a button is tapped.
    auto found = std::find(arrayitems_.begin(), arrayitems_.end(), info);
    const int64_t index = found - arrayitems_.begin();
    page->setTag(kContainerTagBase + index);

    auto self = sharedSelf();
    auto actions = itemView->bottomView()->viewActions();
    const std::pair<std::shared_ptr<ZUVButtonView>, const char*> buttons[] = {
        {actions->buttonNumberDiscuss(), "clickDiscussCommentViedo:"},
        {actions->buttonNumberLove(), "clickLikeViedo:"},
        {actions->buttonShare(), "buttonShareClick:"}};
    for (const auto& [button, action] : buttons) {
        // Stored as a JSON integer because numberParameter in the button handlers accepts nothing
        // else.
        NSObject_prama::setParameter(*button->buttonClick(), Value(Json(index)));
        button->buttonClick()->addTarget(self, action, UIControlEventTouchUpInside);
    }
}

std::shared_ptr<UIPageVerticalItemView> ZUVNewestPlayController::itemViewForIndex(int64_t index) const {
    // A negative index is refused here, since 1000 + index would otherwise give a tag below the
    // range kept for containers.
    if (index < 0 || !pageView_) return nullptr;
    auto container = pageView_->baseScrollView()->viewWithTag(kContainerTagBase + index);
    if (!container) return nullptr;
    return std::dynamic_pointer_cast<UIPageVerticalItemView>(container->viewWithTag(kPageViewTag));
}

void ZUVNewestPlayController::configVisibleViewsShow() {
    if (!pageView_) return;
    const CGSize screen = pagerScreen();
    // The band is a strip at mid-screen, in the root view's coordinates, against which each page
    // is measured. On a 375 by 667 screen it begins at (667 - 375) / 2 = 146 and is 375 high plus
    // the page's extra height.
    const CGRect band = CGRectMake(0, (screen.height - screen.width) / 2, screen.width,
                                   screen.width + UIPageVerticalCollectionView::kPageExtraHeight);
    // The divisor never falls below 320, so it can't be zero.
    const double scale = std::max(screen.width, 320.0);
    auto root = view();
    for (const auto& container : pageView_->baseScrollView()->subviews()) {
        // Subviews of the scroll view that hold no page view, such as its own decorations, are
        // passed over.
        auto page = std::dynamic_pointer_cast<UIPageVerticalItemView>(container->viewWithTag(kPageViewTag));
        if (!page) continue;
        // The frame is converted because the pages move with the scroll offset while the band
        // stays fixed in the root view.
        const CGRect overlay = page->convertRectToView(page->maskCellView()->frame(), root);
        const double top = std::max(CGRectGetMinY(overlay), CGRectGetMinY(band));
        const double bottom = std::min(CGRectGetMaxY(overlay), CGRectGetMaxY(band));
        // The visible share is the overlap with the band over the scale. On the 375 by 667 screen
        // an overlay from y = 0 to 300 overlaps by 300 - 146 = 154, giving about 0.41. A page
        // wholly outside has a negative overlap, which is raised to 0.
        page->setProgressAppear(std::max(bottom - top, 0.0) / scale);
    }
}

// --- Scrolling

bool ZUVNewestPlayController::isPageScrollView(const std::shared_ptr<UIScrollView>& scrollView) const {
    return pageView_ && scrollView == pageView_->baseScrollView();
}

void ZUVNewestPlayController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!isPageScrollView(scrollView)) return;
    // Runs at every scroll step, so the dimming follows the finger and not just the final
    // position.
    configVisibleViewsShow();
    pageView_->configBottomButtonMore();
}

void ZUVNewestPlayController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                       bool decelerate) {
    // A drag that ends without gliding is followed by no deceleration callback, so it is settled
    // here. One that glides is left to scrollViewDidEndDecelerating, and each gesture settles
    // once.
    if (isPageScrollView(scrollView) && !decelerate) scrollViewEnd();
}

void ZUVNewestPlayController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (isPageScrollView(scrollView)) scrollViewEnd();
}

void ZUVNewestPlayController::scrollViewEnd() {
    const double pageHeight = pageView_->pageSize().height;
    // Before layout the page height may be zero, and the division below would have no meaning.
    if (pageHeight <= 0) return;
    // With pages 400 high, an offset of 800 gives page 2 and 790 still gives page 1. An offset
    // pulled above the top, such as -50, gives -1 and is raised to 0.
    const double pages = std::floor(pageView_->baseScrollView()->contentOffset().y / pageHeight);
    gotoPlayViedoIndex(static_cast<int64_t>(std::max(pages, 0.0)), true);
}

// --- Playing

void ZUVNewestPlayController::gotoPlayViedoIndex(int64_t index, bool autoPlay) {
    // A scroll that settles on the page already playing must not restart its video.
    if (index == indexPlay_) return;
    stop();
    // This still refers to the page being left, so it must run before indexPlay_ changes. Clearing
    // the flag lets the description start out visible and fade again on the next visit.
    if (isValidIndex(indexPlay_)) arrayitems_[static_cast<std::size_t>(indexPlay_)]->newestAlphaVideoDesc = false;
    auto video = isValidIndex(index) ? arrayitems_[static_cast<std::size_t>(index)] : nullptr;
    // A video without an address keeps its cover: there is nothing to play.
    const bool startable = video && video->canPlay() && !video->mp4Url.empty();
    // The autoplay setting blocks only starts made with autoPlay true; a direct tap passes false
    // and gets through. Setting -1 allows a later tap on the same page to try again.
    if (!startable || (autoPlay && !ZUVPlayerConfig::isAutoPlay())) {
        indexPlay_ = -1;
        return;
    }
    // Both values are set before the branch because playVideoFromNetChange takes no arguments and
    // reads them, perhaps only after the user has answered the warning.
    indexPlay_ = index;
    isAutoPlay_ = autoPlay;
    auto reachability = Reachability::sharedReachability();
    // Either of the two statuses being mobile data is enough to ask first.
    if (reachability->currentStatus() == ReachabilityStatusViaWWAN ||
        reachability->localConnectionStatus() == ReachabilityStatusViaWWAN) {
        showNetWaringAlert();
    } else {
        playVideoFromNetChange();
    }
    recordPlayStart(index);
}

void ZUVNewestPlayController::recordPlayStart(int64_t index) {
    // The index is not checked here; gotoPlayViedoIndex calls this only for a page it has found
    // valid.
    const auto& video = arrayitems_[static_cast<std::size_t>(index)];
    const std::string position =
        std::string(kPageCode) + ":" + FormatStatCode(kStatPositionBase, index) + ":103";
    ZUVStatisticData::defaltStat()->trackEvent("e3007", NSString_Extension::stringByInt(video->vid), position,
                                               JoinStatRoute(route, position), nullptr);
    UsageAnalytics::shared()->event("UMe3007");
}

void ZUVNewestPlayController::showNetWaringAlert() {
    auto alert = ZUVAlert::create(std::string(ZUVPlayerConfig::mobileDataAlertTitle()),
                                  std::string(ZUVPlayerView::kResumeOnMobileMessage),
                                  std::weak_ptr<ZUVAlertDelegate>(sharedSelf()),
                                  {ZUVPlayerView::kCancelTitle, ZUVPlayerView::kGoOnWatchingTitle});
    alert->show();
}

void ZUVNewestPlayController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    (void)alertView;
    if (index != kNetWarningGoOnIndex) {
        // Playing was declined, so no page counts as playing. Otherwise
        // collectionViewDidClickIndex would ignore the next tap on this page.
        indexPlay_ = -1;
        return;
    }
    playVideoFromNetChange();
    // The player's own watch of the connection must not ask again.
    ZUVPlayerView::sharedPlayerView()->currentNetStatus = Reachability::sharedReachability()->currentStatus();
}

void ZUVNewestPlayController::playVideoFromNetChange() {
    // The warning can be answered late, after the pager was closed or indexPlay_ went back to -1,
    // so both are tested again here.
    if (closed_ || !isValidIndex(indexPlay_)) return;
    auto page = itemViewForIndex(indexPlay_);
    if (!page) return;
    const auto& video = arrayitems_[static_cast<std::size_t>(indexPlay_)];
    auto host = page->maskPlayView();
    auto player = ZUVPlayerView::sharedPlayerView();
    // The player is shared with other screens, so the settings this page depends on are written
    // anew at each start and none is assumed to be left over from here.
    player->setTag(ZUVPlayerView::kHostTag);
    player->setFrame(host->bounds());
    // Moved only when it sits elsewhere. After stop() it has no superview and is added again.
    if (player->superview() != host) host->addSubview(player);
    player->setHidden(false);
    player->imgUrlCover = video->imgUrl;
    player->setUrlViedo(NSURL_Encode::URLWithEncodeString(video->mp4Url));
    player->ignoreTopHeight = 0;
    player->dependOldView = host;
    player->frameDepend = host->bounds();
    player->setInfoPlay(video);
    player->setIsPagePlay(false);
    player->setIsCloseVolume(false);
    player->setVideoGravity(AVLayerVideoGravityResizeAspect);
    player->setControllerPlay(sharedSelf());
    // The source follows the autoPlay argument of gotoPlayViedoIndex, not the user's setting, so a
    // video started by a tap counts as the user's choice.
    player->sourceVideo = isAutoPlay_ ? ZUVPlaySourceListAutoplay : ZUVPlaySourceUser;
}

// This leaves indexPlay_ alone. Callers that give up playing set it to -1 themselves, and
// gotoPlayViedoIndex still needs the old value after this call.
void ZUVNewestPlayController::stop() {
    auto player = ZUVPlayerView::sharedPlayerView();
    player->stop();
    player->removeFromSuperview();
}

void ZUVNewestPlayController::pause() { ZUVPlayerView::sharedPlayerView()->pause(); }

void ZUVNewestPlayController::collectionViewDidClickIndex(int64_t index) {
    // A tap on the page being played changes nothing here.
    if (index == indexPlay_ || !isValidIndex(index)) return;
    // The centred page starts at once and without asking the autoplay setting. Any other page is
    // first scrolled to the middle.
    if (index == pageView_->currentIndex()) {
        const auto& video = arrayitems_[static_cast<std::size_t>(index)];
        if (video->canPlay()) {
            gotoPlayViedoIndex(index, false);
            return;
        }
        // A paid video not bought: the play screen sells it.
        openPlayScreen(video, false);
        // The pager keeps the status bar hidden, so it is shown for the pushed screen;
        // viewWillAppear hides it again on return.
        UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
        return;
    }
    pageView_->scrollToIndex(index, true);
    // The start waits 0.3 s for the scroll to bring the page into place. After such a move the
    // setting is read here, because the false passed on makes gotoPlayViedoIndex skip it and
    // counts the start as the user's.
    afterDelay(kStartAfterMoveDelay, [index](ZUVNewestPlayController& self) {
        if (ZUVPlayerConfig::isAutoPlay()) self.gotoPlayViedoIndex(index, false);
        else self.stop();
    });
}
