// Page-play volume, the headphone rules, the mobile-data alerts and the
// push-permission prompt.
#include <algorithm>

#include "AVAudioSession.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/Common.h"
#include "NSBundle.h"
#include "NSUserDefaults.h"
#include "UI/Notify/ZUVAlertOpenNotification.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIApplication.h"
#include "URLOpener.h"

void ZUVPlayerView::changeVolume() {
    // Without a player only the flags keep the choice, so it takes effect at the next call made
    // once a player exists.
    if (!player_) return;
    float volume = 1.0f;
    if (isPagePlay_ && isCloseVolume_) {
        volume = 0;
    } else if (isPagePlay_ && Common::isSystemVersionAtLeast(8.0f)) {
        // Loud system volumes are turned down so that the banner plays at
        // the same quiet loudness.
        float system = AVAudioSession::sharedInstance()->outputVolume();
        // At system volume 0.8 the player gets 0.05 / 0.8 = 0.0625, so the product is 0.05. At 0.5
        // or below the volume stays 1, and the threshold also keeps zero out of the division.
        if (system > 0.5f) volume = std::min(1.0f, kPagePlayLoudness / system);
    }
    player_->setVolume(volume);
}

// A selected button means sound on, so isCloseVolume_ is its inverse. This stores the user's
// choice in the defaults, which setIsCloseVolume does not do, so muting by the headphone rules
// leaves that choice alone.
void ZUVPlayerView::clickVolumeButton() {
    auto button = controlPageView()->buttonVolume;
    button->setSelected(!button->isSelected());
    isCloseVolume_ = !button->isSelected();
    changeVolume();
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(button->isSelected(), kKeyOpenVolume);
    defaults->synchronize();
}

void ZUVPlayerView::audioRouteChanged(int64_t reason) {
    if (reason == AVAudioSessionRouteChangeReasonOldDeviceUnavailable) {
        // Unplugging headphones would send the sound to the speaker. Page play therefore goes on
        // muted, and needs play() because AVPlayer pauses itself on such a route change; other
        // playback stays paused.
        if (isPagePlay_) {
            setIsCloseVolume(true);
            play();
        } else {
            pause();
        }
    } else if (reason == AVAudioSessionRouteChangeReasonNewDeviceAvailable) {
        if (isPagePlay_) setIsCloseVolume(false);
    }
}

void ZUVPlayerView::reachabilityChanged() {
    int64_t kind = networkKind();
    // Moving from Wi-Fi (2) to mobile (1) while playing pauses and asks, and currentNetStatus
    // stays 2 until clickedButtonAtIndex takes the answer. Once it is 1, further mobile
    // notifications take the else branch and do not ask again.
    if (isPlaying_ && kind == kNetworkMobile && currentNetStatus != kNetworkMobile) {
        pause();
        showMobileAlert(kSwitchedToMobileMessage, nullptr);
    } else {
        currentNetStatus = kind;
    }
}

// The order of the titles fixes the indexes that the handlers test: 0 cancels, 1 goes on watching.
void ZUVPlayerView::showMobileAlert(const char* message, std::function<void(int64_t index)> completion) {
    auto alert = ZUVAlert::create(std::string(ZUVPlayerConfig::mobileDataAlertTitle()), std::string(message),
                                  std::static_pointer_cast<ZUVPlayerView>(shared_from_this()),
                                  {kCancelTitle, kGoOnWatchingTitle});
    if (isFullScreen_) {
        alert->showInView(controlView(), std::move(completion));
    } else {
        alert->show(std::move(completion));
    }
}

void ZUVPlayerView::showResumeOnMobileAlert() {
    // The closure holds the view weakly, so an answer given after the player is gone does nothing.
    showMobileAlert(kResumeOnMobileMessage, [weak = weakFromThis()](int64_t index) {
        auto self = weak.lock();
        if (!self || index != 1) return;
        self->setState(ZUVPlayerStatePlaying);
        self->play();
    });
}

void ZUVPlayerView::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    (void)alertView;
    if (index == 1) {
        play();
    } else if (index == 0 && isPagePlay_) {
        stop();
    }
    // Either answer accepts the present network kind.
    currentNetStatus = networkKind();
}

void ZUVPlayerView::showAlertOpenNotification() {
    static constexpr const char* kTitle = "开启推送通知";
    static constexpr const char* kMessage = "每日推送爆笑视频，精彩不再错过";
    static constexpr const char* kLater = "下次再说";
    static constexpr const char* kOpenNow = "现在开启";
    auto application = UIApplication::sharedApplication();
    std::optional<NSURL> settings;
    if (Common::isSystemVersionAtLeast(9.3f)) {
        auto link = NSURL::URLWithString("prefs:root=NOTIFICATIONS_ID&path=" + NSBundle::mainBundle()->bundleIdentifier());
        if (link && application->canOpenURL(*link)) settings = link;
    }
    // Reached on systems from 8.0 up to 9.3, and also on later ones that refuse the first link. If
    // this link fails too, the prompt has only the "later" button.
    if (!settings && Common::isSystemVersionAtLeast(8.0f)) {
        auto link = NSURL::URLWithString(UIApplicationOpenSettingsURLString);
        if (link && application->canOpenURL(*link)) settings = link;
    }
    auto prompt = settings ? ZUVAlertOpenNotification::create(kTitle, kMessage, {kLater, kOpenNow})
                           : ZUVAlertOpenNotification::create(kTitle, kMessage, {kLater});
    prompt->setTransform(transform());
    // The link is captured by value because the tap comes after this method has returned.
    prompt->show([settings](int64_t index) {
        if (settings && index != 0) UIApplication::sharedApplication()->openURL(*settings);
    });
}
