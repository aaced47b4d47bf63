/*
 * Sets up the player view and keeps its two overlays, the page bar and the control overlay, in
 * step with what hosts set. Setters store a value first and then pass it on to the overlay, the
 * video layer or the player volume. The readers derive position, duration and record id from the
 * current player, item and weakly held record, and give 0 when these are absent. The network,
 * orientation and time helpers at the end keep no state of their own.
 */
#include "UI/Player/ZUVPlayerView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AVAudioSession.h"
#include "App/Ads/ZUVAdInfo.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "Reachability.h"
#include "SingletonRegistry.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIControl.h"
#include "UIImageView+ImageLoading.h"
#include "UIScreen.h"
#include "UIWindow.h"

std::shared_ptr<ZUVPlayerView> ZUVPlayerView::create() { return createObject<ZUVPlayerView>(); }

std::shared_ptr<ZUVPlayerView> ZUVPlayerView::sharedPlayerView() { return SingletonRegistry::shared<ZUVPlayerView>(); }

// The view must already be owned by a shared_ptr here, because weakFromThis() and the overlays'
// delegate and target links rely on shared_from_this().
bool ZUVPlayerView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::blackColor());
    setClipsToBounds(true);
    // The weak capture keeps the notification center from owning the view; a strong one would stop
    // the destructor, which removes this observer, from ever running.
    NSNotificationCenter::defaultCenter()->addObserver(this, kReachabilityChangedNotification,
                                                       [weak = weakFromThis()](const auto&) {
                                                           if (auto self = weak.lock()) self->reachabilityChanged();
                                                       });
    // The playback category keeps sound on when the ring switch is set to silent.
    AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryPlayback);
    managerMotion_ = CMMotionManager::create();
    managerMotion_->setDeviceMotionUpdateInterval(kMotionUpdateInterval);

    // The page bar is added after the control overlay so that it lies on top. It must be a subview
    // before its constraints can refer to this view.
    addSubview(controlView());
    auto page = controlPageView();
    addSubview(page);
    auto self = sharedView();
    page->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self);
        make.left.equalTo(self);
        make.right.equalTo(self);
        make.height.equalTo(kPageBarHeight);
    });
    layoutIfNeeded();
    return true;
}

// A periodic time observer has to be removed from the same player that issued it, before that
// player is released.
ZUVPlayerView::~ZUVPlayerView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    if (player_ && playbackTimeObserver_) player_->removeTimeObserver(playbackTimeObserver_);
    if (managerMotion_) managerMotion_->stopDeviceMotionUpdates();
}

std::weak_ptr<ZUVPlayerView> ZUVPlayerView::weakFromThis() {
    return std::static_pointer_cast<ZUVPlayerView>(shared_from_this());
}

// Created on first use, with the screen's bounds as a starting size; layoutSubviews later fits it
// to the view.
const std::shared_ptr<ZUVPlayControlView>& ZUVPlayerView::controlView() {
    if (!controlView_) {
        controlView_ = ZUVPlayControlView::create(UIScreen::mainScreen()->bounds());
        controlView_->delegate = std::static_pointer_cast<ZUVPlayerView>(shared_from_this());
    }
    return controlView_;
}

const std::shared_ptr<ZUVPlayControlPageView>& ZUVPlayerView::controlPageView() {
    if (!controlPageView_) {
        controlPageView_ = ZUVPlayControlPageView::create();
        controlPageView_->setAlpha(0);
        // The action is found by name through lookupAction, so this string and the table entry
        // there must change together.
        controlPageView_->buttonVolume->addTarget(shared_from_this(), "clickVolumeButton", UIControlEventTouchUpInside);
    }
    return controlPageView_;
}

bool ZUVPlayerView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayerView> actions{{"clickVolumeButton", &ZUVPlayerView::clickVolumeButton}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVPlayerView::layoutSubviews() {
    UIView::layoutSubviews();
    // In full screen the overlay's frame is left as it was set elsewhere. The video layer below
    // follows the bounds in both modes, since a layer is not resized with its view.
    if (!isFullScreen_) controlView()->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
    if (playerLayer_) playerLayer_->setFrame(bounds());
}

// --- Host setters ----------------------------------------------------------

void ZUVPlayerView::setVideoGravity(const std::string& gravity) {
    videoGravity_ = NSNull_m::isNull(gravity) ? AVLayerVideoGravityResizeAspect : gravity;
    if (playerLayer_) playerLayer_->setVideoGravity(videoGravity_);
}

// The host must keep the record alive: once it is released, infoPlay() is null and vidInfo() gives
// 0.
void ZUVPlayerView::setInfoPlay(const std::shared_ptr<ZUVBaseModel>& info) {
    infoPlay_ = info;
    auto control = controlView();
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(info);
    bool hasAd = video && video->adInfo;
    if (hasAd) {
        const auto& ad = video->adInfo;
        control->adThemeView->labelDesc->setText(NSNull_m::isNull(ad->title) ? "" : ad->title);
        UIImageView_ImageLoading::setImageWithURL(control->adThemeView->imageViewContent,
                                                  NSURL_Encode::URLWithEncodeString(ad->showUrl),
                                                  ZUVDataManager::sharedDataManager()->imageAdHolderPlayEnd());
    }
    // Called for records without an ad too, so that a new record clears the ad state of the one
    // before.
    control->changeAdViewShow(hasAd, video && video->price != 0);
}

void ZUVPlayerView::setControllerPlay(const std::shared_ptr<UIViewController>& controller) {
    controllerPlay_ = controller;
    controlView()->controllerPlay = controller;
}

// The flag changes before the status bar update is requested, so code that reads it during the
// update sees the new mode.
void ZUVPlayerView::setIsFullScreen(bool fullScreen) {
    isFullScreen_ = fullScreen;
    controlView()->setIsFullScreen(fullScreen);
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (window && window->rootViewController()) window->rootViewController()->setNeedsStatusBarAppearanceUpdate();
}

void ZUVPlayerView::setIsSmallScreen(bool smallScreen) {
    isSmallScreen_ = smallScreen;
    controlView()->setIsSmallScreen(smallScreen);
}

// Page play switches off touches on the control overlay only; the page bar is a separate subview,
// so its sound button still works. The volume is applied again because muting and quietening hold
// only in page play.
void ZUVPlayerView::setIsPagePlay(bool pagePlay) {
    isPagePlay_ = pagePlay;
    controlView()->setUserInteractionEnabled(!pagePlay);
    controlView()->setIsPagePlay(pagePlay);
    changeVolume();
}

void ZUVPlayerView::setIsCloseVolume(bool closeVolume) {
    isCloseVolume_ = closeVolume;
    controlPageView()->buttonVolume->setSelected(!closeVolume);
    changeVolume();
}

// --- Readers ---------------------------------------------------------------

bool ZUVPlayerView::isPlaying() const {
    // isPlaying_ alone can be set while the player is not ready yet.
    return player_ && player_->status() == AVPlayerStatusReadyToPlay && isPlaying_;
}

double ZUVPlayerView::itemDuration() const {
    if (!playerItem_) return 0;
    double seconds = CMTimeGetSeconds(playerItem_->duration());
    // An unknown or indefinite duration converts to NaN, which is turned into 0 here.
    return std::isfinite(seconds) ? seconds : 0;
}

double ZUVPlayerView::currentPlayTimeProgressFromVid(int64_t vid) const {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(infoPlay());
    if (!video || video->vid != vid || !player_) return 0;
    // Reads the member directly, since a const method cannot call controlView(), which may create
    // the overlay.
    if (controlView_ && controlView_->typeHud() == ZUVPlayHudTypeEnded) return itemDuration();
    double seconds = CMTimeGetSeconds(player_->currentTime());
    return std::isfinite(seconds) ? seconds : 0;
}

int64_t ZUVPlayerView::vidInfo() const {
    auto info = infoPlay();
    if (auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(info)) return video->vid;
    if (auto roll = std::dynamic_pointer_cast<ZUVRollModel>(info)) return roll->vid;
    return 0;
}

bool ZUVPlayerView::canLoopPlayback() const {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(infoPlay());
    if (!video || video->cannotContinuePlayback || !video->loop) return false;
    if (!player_ || !player_->currentItem() || player_->currentItem()->status() != AVPlayerItemStatusReadyToPlay)
        return false;
    // Counts 0, 1 and 2 allow another replay; 3 does not.
    return countPlayBack < kMaximumLoops;
}

// --- Helpers ---------------------------------------------------------------

int64_t ZUVPlayerView::networkKind() {
    auto reachability = Reachability::sharedReachability();
    switch (reachability->currentStatus()) {
        case ReachabilityStatusViaWWAN: return kNetworkMobile;
        case ReachabilityStatusViaWiFi: return kNetworkWiFi;
        default:
            // The fallback recognises only mobile data, so a local Wi-Fi connection still counts
            // as none here.
            return reachability->localConnectionStatus() == ReachabilityStatusViaWWAN ? kNetworkMobile : kNetworkNone;
    }
}

// The axis with the stronger pull wins, and a tie goes to y. An upright phone reads about (0, -1)
// and gives 1; (-1, 0) gives 3.
int64_t ZUVPlayerView::deviceOrientationForGravity(double x, double y) {
    if (std::fabs(y) >= std::fabs(x)) return y >= 0 ? 2 : 1;
    return x < 0 ? 3 : 4;
}

namespace {

// Minutes wrap at 60 only when hours are shown: 3700 seconds gives "1:01:40" with hours and
// "61:40" without.
std::string formatElapsed(int64_t seconds, bool withHours) {
    char text[32];
    if (seconds < 0) seconds = 0;
    if (withHours) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

// Drops the fraction, so 59.9 gives 59. Non-finite values and the cap are handled before the cast,
// because converting a double outside the int64_t range is undefined.
int64_t wholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<int64_t>(std::min(seconds, 1e12));
}

}  // namespace

std::string ZUVPlayerView::convertTime(double seconds) {
    return formatElapsed(wholeSeconds(seconds), seconds >= 3600);
}

// The item's duration picks the format, so the text keeps its shape during playback: 65 seconds
// into a two-hour video gives "0:01:05", where convertTime gives "01:05".
std::string ZUVPlayerView::timeShowBySecond(double seconds) const {
    double duration = itemDuration();
    if (seconds == 0) return duration > 3600 ? "0:00:00" : "00:00";
    return formatElapsed(wholeSeconds(seconds), duration >= 3600);
}
