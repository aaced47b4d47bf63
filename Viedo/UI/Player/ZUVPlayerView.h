#pragma once
// The one video player of the process. Host screens move this same view
// into their own views (the setters below, in the order hosts call them),
// hand it a URL and stop it when they are done; every push of the
// navigation controller and every tab switch stops it.
//
// Between a URL and stop it loads the item, runs the playback state (with
// a buffering retry every second), ticks every second of playback, seeks
// to whole seconds, loops a looping video at most three times and shows
// the end panel, posting the five player notifications (ZUVPlayerTypes.h).
// It also goes full screen (turned for a landscape video) and back, keeps
// the page-play volume rules and the headphone rules, and asks before it
// plays on mobile data.
//
// Over the video layer lie the control overlay (ZUVPlayControlView), whose
// requests this view answers, and the page-play bar (ZUVPlayControlPageView).
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "CMMotionManager.h"
#include "Json.h"
#include "KeyValueObserving.h"
#include "NSURL.h"
#include "UIView.h"
#include "UIViewController.h"
#include "Common/Alert/ZUVAlertDelegate.h"
#include "DataCenter/Model/ZUVBaseModel.h"
#include "UI/Player/ZUVPlayControlPageView.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayControlViewDelegate.h"
#include "UI/Player/ZUVPlayerTypes.h"

class ZUVAlert;

class ZUVPlayerView : public UIView, public ZUVPlayControlViewDelegate, public ZUVAlertDelegate {
public:
    // The host's marker to find the player among a cell's subviews.
    static constexpr int64_t kHostTag = 999999;
    static constexpr double kPageBarHeight = 40;
    static constexpr double kBufferingRetrySeconds = 1;
    static constexpr double kTickSeconds = 1;
    static constexpr int32_t kMaximumLoops = 3;
    static constexpr double kMotionUpdateInterval = 0.5;
    static constexpr double kScreenModeDuration = 0.3;
    static constexpr double kSeekHudFadeDuration = 0.5;
    // Page play with sound aims at this loudness: system volume x player volume.
    static constexpr float kPagePlayLoudness = 0.05f;
    // User default: the user last switched page-play sound on.
    static constexpr const char* kKeyOpenVolume = "key_openvolume";

    // Network kinds (networkKind()).
    static constexpr int64_t kNetworkNone = 0;
    static constexpr int64_t kNetworkMobile = 1;
    static constexpr int64_t kNetworkWiFi = 2;

    static constexpr const char* kSwitchedToMobileMessage =
        "您已从WiFi网络切换为移动网络，继续使用可能产生流量费用，土豪请忽略。";
    static constexpr const char* kResumeOnMobileMessage = "您正在使用蜂窝移动网络，继续使用可能产生流量费用，土豪请忽略。";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kGoOnWatchingTitle = "继续观看";

    static std::shared_ptr<ZUVPlayerView> sharedPlayerView();
    static std::shared_ptr<ZUVPlayerView> create();
    bool initWithFrame(CGRect frame) override;
    ~ZUVPlayerView() override;

    // --- Playback ---------------------------------------------------------

    const std::optional<NSURL>& urlViedo() const { return urlViedo_; }
    // Starts loading the URL. No URL loads nothing (state buffering) and a
    // later reload does nothing either.
    void setUrlViedo(const std::optional<NSURL>& url);
    void play();
    void pause();
    // Ends playback, posts the stop notification and takes the view out of
    // its host (state stopped).
    void stop();
    ZUVPlayerState state() const { return state_; }
    // The player is ready and playback runs.
    bool isPlaying() const;
    // Seeks to the whole second below `seconds`, buffering state meanwhile.
    void gotoPlayViedoTime(double seconds);
    // The same; without `needBuffering` the state stays during the seek.
    void gotoPlayViedoTimeNeedBuffering(double seconds, bool needBuffering);
    // The position in the video with id `vid` when it is the one playing
    // (its duration while the end panel shows), else 0.
    double currentPlayTimeProgressFromVid(int64_t vid) const;
    // The id of the record playing (a video or a banner item), else 0.
    int64_t vidInfo() const;
    // A looping video replays at most three times after its first run.
    bool canLoopPlayback() const;

    // The last request was a pause: buffering and seeks then stay paused.
    bool pausedByUser = false;
    // Automatic loop replays of the current item so far.
    int32_t countPlayBack = 0;
    // The item reached its end at least once.
    bool isplayAgain = false;
    // The begin notification of the current run is posted.
    bool sendNotificationPlay = false;

    // Per-run and per-item flags of the play statistics.
    bool sendInfoPlayAgain = false;
    bool sendInfoPlayEnd = false;
    bool sendInfoTenUsefullPlay = false;
    bool isSaveInfoVideoHistory = false;
    bool dataTimeUpload = false;  // the item's load-time report is sent or suppressed
    double dataBeginLoad = 0;     // wall-clock seconds when the URL was handed over
    // Marks the item as recorded and writes a video's or banner item's id
    // to the play history.
    void saveInfoVideoHistory();

    // --- Hosts ------------------------------------------------------------

    std::string imgUrlCover;  // the cover shown until the picture plays
    const std::string& videoGravity() const { return videoGravity_; }
    // A blank gravity gives resize-aspect.
    void setVideoGravity(const std::string& gravity);
    std::shared_ptr<ZUVBaseModel> infoPlay() const { return infoPlay_.lock(); }
    // Kept weakly; fills the overlay's end-panel ad from a video's ad.
    void setInfoPlay(const std::shared_ptr<ZUVBaseModel>& info);
    std::shared_ptr<UIViewController> controllerPlay() const { return controllerPlay_.lock(); }
    void setControllerPlay(const std::shared_ptr<UIViewController>& controller);
    uint64_t sourceVideo = ZUVPlaySourceListAutoplay;  // ZUVPlaySource

    std::weak_ptr<UIView> dependOldView;  // the host view full screen returns to
    CGRect frameDepend = CGRectZero;      // the player's frame in it
    double ignoreTopHeight = 0;

    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool fullScreen);
    bool isSmallScreen() const { return isSmallScreen_; }
    void setIsSmallScreen(bool smallScreen);
    bool isPagePlay() const { return isPagePlay_; }
    void setIsPagePlay(bool pagePlay);
    bool isCloseVolume() const { return isCloseVolume_; }
    void setIsCloseVolume(bool closeVolume);
    bool isReadCloseVolume = false;  // the banner host applied the stored choice
    bool isEarphoneLast = false;     // a headset was in when the banner play started
    // The network kind accepted for the current play.
    int64_t currentNetStatus = kNetworkNone;

    // --- Parts ------------------------------------------------------------

    const std::shared_ptr<ZUVPlayControlView>& controlView();
    const std::shared_ptr<ZUVPlayControlPageView>& controlPageView();
    const AVPlayerPtr& player() const { return player_; }
    const AVPlayerItemPtr& playerItem() const { return playerItem_; }
    const AVPlayerLayerPtr& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<CMMotionManager>& managerMotion() const { return managerMotion_; }

    // --- Requests of the overlay and of the alerts ------------------------

    void playControlPauseOrPlayClick() override;
    void playControlChangeTime(int64_t state, double value, bool hud, bool isForward) override;
    void event_roopPlayBack() override;
    void playControlFullScreenClick() override;
    void playControlShareClick() override;
    void clickAdView() override;
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // Enters or leaves full screen, then calls `completion` (at once when
    // the item is not ready).
    void playControlFullScreenClickCompletion(std::function<void()> completion);
    // Re-applies the player volume from the page-play rules.
    void changeVolume();
    // The page-play bar's sound toggle.
    void clickVolumeButton();
    // The prompt that offers to switch push notifications on, turned with a
    // landscape player.
    void showAlertOpenNotification();

    // --- Helpers ----------------------------------------------------------

    // 0 none, 1 mobile data, 2 Wi-Fi (the local connection decides when
    // the monitor reports none).
    static int64_t networkKind();
    // The phone's orientation from gravity: 1 portrait, 2 upside down, 3
    // landscape left, 4 landscape right.
    static int64_t deviceOrientationForGravity(double x, double y);
    // Elapsed time in the value's own format: "mm:ss", or "H:mm:ss" from an hour.
    static std::string convertTime(double seconds);
    // Elapsed time in the format of the item's duration.
    std::string timeShowBySecond(double seconds) const;
    // The item's duration in seconds (0 without an item).
    double itemDuration() const;

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // Loading.
    void resetPlayer();
    void setPlayerItem(const AVPlayerItemPtr& item);
    void setState(ZUVPlayerState state);
    void itemStatusChanged();
    void itemLoadedRangesChanged();
    void itemBufferEmptyChanged();
    void itemLikelyToKeepUpChanged();
    void bufferingSomeSecond();
    void addPeriodicTimeObserver();
    void removePeriodicTimeObserver();
    void periodicTick();
    void sendInfoLoadToPlay();
    void itemDidPlayToEnd();
    void showEndOfVideo();
    // Turns the screen and this view upright and leaves full screen at once
    // (a stop in full screen).
    void dropFullScreen();
    void applicationDidEnterBackground();
    void applicationDidBecomeActive();

    // Screen modes.
    void enterFullScreen(bool landscape, std::function<void()> completion);
    void leaveFullScreen(bool landscape, std::function<void()> completion);
    bool handlesStatusBar() const;
    int64_t deviceOrientation() const;
    void leaveFullScreenThen(std::function<void()> action);
    void shareVideo();
    void openAd();

    // Sound and network.
    void audioRouteChanged(int64_t reason);
    void reachabilityChanged();
    void showMobileAlert(const char* message, std::function<void(int64_t index)> completion);
    void showResumeOnMobileAlert();

    // Play statistics and history (kept in their own file).
    void sendLoadTimeEvent();
    void changePlayTime();
    void sendInfoPlayEndNotification();
    void saveHistoryAtEnd();
    void sendReplayEvents();
    void sendLoadFailedEvent();
    void sendEndPanelAdEvent();
    // Custom dimensions of the play events: home-banner plays are marked.
    Json playDimensions() const;
    // The item's position in seconds (0 without one).
    double itemPosition() const;

    std::weak_ptr<ZUVPlayerView> weakFromThis();
    void observeApplicationAndRoute();
    void stopObservingApplicationAndRoute();

    std::optional<NSURL> urlViedo_;
    AVPlayerPtr player_;
    AVPlayerItemPtr playerItem_;
    AVPlayerLayerPtr playerLayer_;
    NSObjectPtr playbackTimeObserver_;
    std::vector<std::unique_ptr<KeyValueObservation>> itemObservations_;
    std::string videoGravity_ = AVLayerVideoGravityResizeAspect;
    std::shared_ptr<ZUVPlayControlView> controlView_;
    std::shared_ptr<ZUVPlayControlPageView> controlPageView_;
    std::shared_ptr<CMMotionManager> managerMotion_;
    std::weak_ptr<ZUVBaseModel> infoPlay_;
    std::weak_ptr<UIViewController> controllerPlay_;
    ZUVPlayerState state_ = ZUVPlayerStateStopped;
    bool isPlaying_ = false;
    bool pauseIng_ = false;
    int64_t netStatusWhenPauseIng_ = kNetworkNone;
    bool isPlayEndForShow_ = false;
    // The item whose buffering retry is pending: one retry per item, and a
    // new item's wait never waits on an older item's retry.
    std::weak_ptr<AVPlayerItem> bufferingRetryItem_;
    bool isFullScreen_ = false;
    bool isSmallScreen_ = false;
    bool isPagePlay_ = false;
    bool isCloseVolume_ = false;
    // The position of the last counted play second.
    double timeCurrentForRecord_ = 0;
};
