// Loading an item, the playback state with its buffering retry, the
// one-second tick, seeking, looping, the end of a video, play, pause, stop
// and the overlay's play and seek requests.
#include <cmath>

#include "AVAudioSession.h"
#include "ApplicationState.h"
#include "Clock.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIImageView+ImageLoading.h"

// Runs one video at a time through its life: an address becomes a player item, item observers and
// a one-second tick drive the state and the overlay, and the end either loops or shows the end
// panel. setUrlViedo starts a load, and itemStatusChanged turns it into playing, paused or failed.
// Later stalls go through bufferingSomeSecond, which pauses and tries again, and seeks come back
// through play or pause. pausedByUser is the shared wish that ready callbacks, retries and seek
// completions consult. resetPlayer has to run before setPlayerItem, because it removes observers
// that setPlayerItem adds for the new item.
void ZUVPlayerView::setUrlViedo(const std::optional<NSURL>& url) {
    urlViedo_ = url;
    auto control = controlView();
    control->setTypeHud(ZUVPlayHudTypeLoading);
    AVPlayerItemPtr item = url ? AVPlayerItem::playerItemWithURL(*url) : nullptr;
    resetPlayer();

    managerMotion_->startDeviceMotionUpdates();
    setState(ZUVPlayerStateBuffering);
    setPlayerItem(item);
    player_ = item ? AVPlayer::playerWithPlayerItem(item) : AVPlayer::create();
    playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
    playerLayer_->setVideoGravity(AVLayerVideoGravityResizeAspect);
    playerLayer_->setFrame(bounds());
    if (Common::isSystemVersionAtLeast(10)) player_->setAutomaticallyWaitsToMinimizeStalling(false);
    layer()->addSublayer(playerLayer_);
    bringSubviewToFront(control);
    bringSubviewToFront(controlPageView());

    control->setTypeBottom(ZUVPlayBottomTypeHidden);
    control->bottomView->setUserInteractionEnabled(false);
    control->resetValueShow();
    controlPageView()->setAlpha(0);
    UIImageView_ImageLoading::setImageWithURL(control->imageViewHolder, NSURL_Encode::URLWithEncodeString(imgUrlCover));
    control->imageViewHolder->setHidden(false);

    pausedByUser = false;
    setIsFullScreen(false);
    setIsSmallScreen(false);
    isPlaying_ = false;
    pauseIng_ = false;
    isPlayEndForShow_ = false;
    isplayAgain = false;
    sendNotificationPlay = false;
    countPlayBack = 0;
    currentNetStatus = networkKind();
    sendInfoTenUsefullPlay = false;
    sendInfoPlayEnd = false;
    isSaveInfoVideoHistory = false;
    dataTimeUpload = false;
    dataBeginLoad = Clock::wallTime();

    // Starts the AVPlayer directly. The view's own play() would find an item that is not buffered
    // yet, pause it again and send the replay events for a first run.
    player_->play();
    setHidden(false);
}

// Takes down the layer, the player and the observers but leaves playerItem_ in place. setUrlViedo
// then swaps the item, and stop() sets it to null.
void ZUVPlayerView::resetPlayer() {
    if (playerLayer_) playerLayer_->removeFromSuperlayer();
    // Must come while player_ still exists: the tick's token can be handed back only to the player
    // that issued it.
    removePeriodicTimeObserver();
    if (player_) {
        player_->pause();
        player_->replaceCurrentItemWithPlayerItem(nullptr);
        player_.reset();
    }
    NSNotificationCenter::defaultCenter()->removeObserver(this, AVPlayerItemDidPlayToEndTimeNotification);
    stopObservingApplicationAndRoute();
    managerMotion_->stopDeviceMotionUpdates();
    // Disowns a retry still waiting on the main queue. When it fires it finds no matching item
    // here and returns.
    bufferingRetryItem_.reset();
    isPlaying_ = false;
    pauseIng_ = false;
}

void ZUVPlayerView::setPlayerItem(const AVPlayerItemPtr& item) {
    // Setting the same item again must not add a second set of observers, or one end of the video
    // would be handled twice.
    if (item == playerItem_) return;
    auto center = NSNotificationCenter::defaultCenter();
    if (playerItem_) {
        // The old item is needed to name the observer being removed, so this comes before
        // playerItem_ is replaced.
        center->removeObserver(this, AVPlayerItemDidPlayToEndTimeNotification, playerItem_.get());
        itemObservations_.clear();
        stopObservingApplicationAndRoute();
    }
    playerItem_ = item;
    if (!item) return;

    // The observers hold the view and the item weakly, so a registration keeps neither of them
    // alive.
    auto weak = weakFromThis();
    std::weak_ptr<AVPlayerItem> weakItem = item;
    center->addObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification,
        [weak, weakItem](const auto&) {
            auto self = weak.lock();
            // An end notice from an item that has been replaced is dropped here. Between
            // resetPlayer and the creation of the next player, player_ is null and the notice is
            // dropped as well.
            if (self && self->player_ && self->player_->currentItem() == weakItem.lock()) self->itemDidPlayToEnd();
        },
        item);
    using Handler = void (ZUVPlayerView::*)();
    const std::pair<const char*, Handler> keyPaths[] = {
        {"status", &ZUVPlayerView::itemStatusChanged},
        {"loadedTimeRanges", &ZUVPlayerView::itemLoadedRangesChanged},
        {"playbackBufferEmpty", &ZUVPlayerView::itemBufferEmptyChanged},
        {"playbackLikelyToKeepUp", &ZUVPlayerView::itemLikelyToKeepUpChanged},
    };
    // The four key paths share one closure shape: it checks that the item is still the current
    // one, then calls the handler from the table. The handlers can therefore use playerItem_ and
    // player_ without checking for null.
    for (const auto& entry : keyPaths) {
        // A named copy: clang 14 cannot capture a structured binding.
        const Handler handler = entry.second;
        itemObservations_.push_back(item->observeValueForKeyPath(
            entry.first, NSKeyValueObservingOptionNew, [weak, weakItem, handler](const KeyValueChange&) {
                auto self = weak.lock();
                auto changed = weakItem.lock();
                // Only the item that is playing now counts.
                if (self && changed && self->player_ && self->player_->currentItem() == changed) ((*self).*handler)();
            }));
    }
    // Background, foreground and route changes are followed just while there is an item.
    // resetPlayer and a change of item both end this, so it is renewed for the new one.
    observeApplicationAndRoute();
}

void ZUVPlayerView::observeApplicationAndRoute() {
    auto center = NSNotificationCenter::defaultCenter();
    auto weak = weakFromThis();
    center->addObserver(this, UIApplicationDidEnterBackgroundNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->applicationDidEnterBackground();
    });
    center->addObserver(this, UIApplicationDidBecomeActiveNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    });
    center->addObserver(this, AVAudioSessionRouteChangeNotification,
                        [weak](const std::shared_ptr<NSNotification>& notification) {
                            auto self = weak.lock();
                            if (!self) return;
                            Value reason = notification->userInfoValue(AVAudioSessionRouteChangeReasonKey);
                            if (reason.isJson()) self->audioRouteChanged(JsonValue::integerValue(reason.json()));
                        });
}

void ZUVPlayerView::stopObservingApplicationAndRoute() {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this, UIApplicationDidEnterBackgroundNotification);
    center->removeObserver(this, UIApplicationDidBecomeActiveNotification);
    center->removeObserver(this, AVAudioSessionRouteChangeNotification);
}

// Sets the state and brings the overlay in line with it. The HUD follows every state, while the
// play button is left as it was during buffering, so a short stall does not make it flicker.
void ZUVPlayerView::setState(ZUVPlayerState state) {
    state_ = state;
    auto control = controlView();
    if (state == ZUVPlayerStateBuffering) {
        control->setTypeHud(ZUVPlayHudTypeLoading);
    } else if (state == ZUVPlayerStatePlaying) {
        control->imageViewHolder->setHidden(true);
        control->setTypeHud(ZUVPlayHudTypePlaying);
    } else {
        // Failed, stopped and paused share this branch. The end panel appears just when
        // itemDidPlayToEnd has raised isPlayEndForShow_ beforehand.
        control->setTypeHud(isPlayEndForShow_ ? ZUVPlayHudTypeEnded : ZUVPlayHudTypePaused);
    }
    // The flag serves one state change. Any setState between the end of the video and
    // showEndOfVideo uses it up, and the panel would then come up as paused.
    isPlayEndForShow_ = false;
    if (state == ZUVPlayerStatePlaying) {
        control->changePlayStatusPlaying(true);
    } else if (state != ZUVPlayerStateBuffering) {
        control->changePlayStatusPlaying(false);
    }
}

// --- Item observation ------------------------------------------------------

void ZUVPlayerView::itemStatusChanged() {
    auto control = controlView();
    if (playerItem_->status() == AVPlayerItemStatusReadyToPlay) {
        // A late "ready" leaves the end panel alone.
        if (control->typeHud() != ZUVPlayHudTypeEnded) {
            // A pause made while the video was still loading is honoured: the item becomes ready
            // but stays paused.
            if (pausedByUser) {
                setState(ZUVPlayerStatePaused);
                isPlaying_ = false;
            } else {
                setState(ZUVPlayerStatePlaying);
                isPlaying_ = true;
                player_->play();
            }
            // Ready does not mean enough is buffered. In that case the playing state set above
            // gives way to buffering at once, and the retry takes over.
            if (!playerItem_->isPlaybackLikelyToKeepUp()) bufferingSomeSecond();
            addPeriodicTimeObserver();
            control->labelAll->setText(convertTime(itemDuration()));
            control->progressView->setProgress(0);
            control->bottomView->setUserInteractionEnabled(true);
            control->setTypeBottom(ZUVPlayBottomTypeClosed);
            control->imageViewHolder->setHidden(true);
        }
    } else {
        // Any status other than ready lands here. The failed state is what lets the next tap on
        // the play button load the address again.
        setState(ZUVPlayerStateFailed);
        isPlaying_ = false;
        pauseIng_ = false;
        PostNotification(KeyNotification_PlayLoadFailed_ZUVPlayerConfig);
        sendLoadFailedEvent();
    }
    control->setFrame(bounds());
    if (playerLayer_) playerLayer_->setFrame(bounds());
}

// Shows how far the video is buffered, as a share of its length. A first range starting at 30 s
// and lasting 15 s in a 60 s video gives 45 / 60 = 0.75. Further ranges are ignored, and an
// unknown length (0) leaves the slider as it is.
void ZUVPlayerView::itemLoadedRangesChanged() {
    auto ranges = playerItem_->loadedTimeRanges();
    if (ranges.empty()) return;
    double buffered = CMTimeGetSeconds(ranges.front().start) + CMTimeGetSeconds(ranges.front().duration);
    double duration = itemDuration();
    if (duration == 0 || !std::isfinite(buffered)) return;
    controlView()->progressSlider->sliderCache->setValue(static_cast<float>(buffered / duration));
}

void ZUVPlayerView::itemBufferEmptyChanged() {
    if (playerItem_->isPlaybackBufferEmpty()) bufferingSomeSecond();
}

void ZUVPlayerView::itemLikelyToKeepUpChanged() {
    // Limited to the buffering state, so that data arriving late does not start a paused or
    // finished video.
    if (playerItem_->isPlaybackLikelyToKeepUp() && state_ == ZUVPlayerStateBuffering) {
        isPlaying_ = true;
        setState(ZUVPlayerStatePlaying);
        // The wait paused the player: "playing" must mean the picture moves.
        if (!pausedByUser && player_) player_->play();
    }
}

// Holds the player still so the buffer can fill, then looks again after kBufferingRetrySeconds.
// This repeats until the item is likely to keep up, the user pauses, or the item is replaced.
void ZUVPlayerView::bufferingSomeSecond() {
    setState(ZUVPlayerStateBuffering);
    if (player_) player_->pause();
    // One retry at a time per item; a stopped or replaced item's retry is
    // left to run out on its own.
    if (!playerItem_ || bufferingRetryItem_.lock() == playerItem_) return;
    bufferingRetryItem_ = playerItem_;
    std::weak_ptr<AVPlayerItem> waitingItem = playerItem_;
    DispatchQueue::main()->after(kBufferingRetrySeconds, [weak = weakFromThis(), waitingItem] {
        auto self = weak.lock();
        auto item = waitingItem.lock();
        if (!self || !item || self->bufferingRetryItem_.lock() != item) return;
        // Cleared before the nested call below. Otherwise that call would take this retry for one
        // still waiting and schedule nothing, and the loop would stop after one round.
        self->bufferingRetryItem_.reset();
        if (!self->player_ || self->player_->currentItem() != item) return;
        // A user's pause ends the loop. play() starts a new one if the buffer is still short.
        if (self->pausedByUser) return;
        self->player_->play();
        if (!item->isPlaybackLikelyToKeepUp()) {
            self->bufferingSomeSecond();
        } else {
            self->setState(ZUVPlayerStatePlaying);
            self->isPlaying_ = true;
        }
    });
}

// --- The tick --------------------------------------------------------------

void ZUVPlayerView::addPeriodicTimeObserver() {
    // This runs on ready and again after each seek, so the earlier observer goes first. Two at
    // once would tick twice a second.
    removePeriodicTimeObserver();
    if (!player_) return;
    playbackTimeObserver_ = player_->addPeriodicTimeObserverForInterval(
        CMTimeMake(1, 1), DispatchQueue::main(), [weak = weakFromThis()](CMTime) {
            if (auto self = weak.lock()) self->periodicTick();
        });
}

void ZUVPlayerView::removePeriodicTimeObserver() {
    if (player_ && playbackTimeObserver_) player_->removeTimeObserver(playbackTimeObserver_);
    playbackTimeObserver_.reset();
}

void ZUVPlayerView::periodicTick() {
    if (!playerItem_ || !player_) return;
    auto control = controlView();
    double duration = itemDuration();
    double position = static_cast<float>(CMTimeGetSeconds(playerItem_->currentTime()));
    if (!std::isfinite(position)) position = 0;
    // With a length of 0 the sliders stay put, which avoids a division by zero. At 30 s of 120 s
    // both show 0.25.
    if (duration != 0) {
        control->progressSlider->sliderPlay->setValueAnimated(static_cast<float>(position / duration), true);
        control->progressView->setProgress(static_cast<float>(position / duration));
    }
    control->labelCurrent->setText(timeShowBySecond(position));
    // The observer also fires when time jumps (the seek back to the start at
    // the end): a run begins only while the player plays.
    if (!sendNotificationPlay && player_->rate() > 0) {
        PostNotification(KeyNotification_PlayBeginContainRepeat);
        sendNotificationPlay = true;
    }
    changePlayTime();
    // Counts down: at 30 s of a 120 s video it shows the remaining 90 s.
    controlPageView()->labelTime->setText(convertTime(duration - position) + "  ");
    sendInfoLoadToPlay();
}

// Does its work on the first tick after a load. dataTimeUpload is cleared by setUrlViedo and not
// at the end of a run, so loops and replays do not post PlayBegin again, unlike
// PlayBeginContainRepeat.
void ZUVPlayerView::sendInfoLoadToPlay() {
    if (dataTimeUpload) return;
    dataTimeUpload = true;
    if (vidInfo() != 0) sendLoadTimeEvent();
    PostNotification(KeyNotification_PlayBegin_ZUVPlayerConfig);
    // setUrlViedo hid the page controls. They return here, when the video is really under way.
    controlPageView()->setAlpha(isPagePlay_ ? 1 : 0);
}

// --- Seeking ---------------------------------------------------------------

void ZUVPlayerView::gotoPlayViedoTime(double seconds) { gotoPlayViedoTimeNeedBuffering(seconds, true); }

void ZUVPlayerView::gotoPlayViedoTimeNeedBuffering(double seconds, bool needBuffering) {
    // A seek before the item is ready is dropped, not kept for later.
    if (!player_ || !playerItem_ || playerItem_->status() != AVPlayerItemStatusReadyToPlay) return;
    if (needBuffering) setState(ZUVPlayerStateBuffering);
    // Whole seconds: 12.9 becomes 12, while negative, infinite or NaN values become 0. The cap of
    // 1e12 keeps the conversion to int64_t within range.
    double whole = std::isfinite(seconds) && seconds > 0 ? std::trunc(std::min(seconds, 1e12)) : 0;
    player_->seekToTime(CMTimeMake(static_cast<int64_t>(whole), 1), [weak = weakFromThis()](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Dragging removes the tick, so it is put back when the seek completes.
        self->addPeriodicTimeObserver();
        // The seek keeps the user's choice. pause() also replaces the buffering state set above,
        // which would otherwise keep the loading HUD on a paused video.
        if (self->pausedByUser) {
            self->pause();
        } else {
            self->play();
            if (self->playerItem_ && !self->playerItem_->isPlaybackLikelyToKeepUp())
                self->setState(ZUVPlayerStateBuffering);
        }
    });
}

// Follows a seek gesture: state 1 begins it, 2 moves it, and any other value ends it with a seek.
// value is a share of the length, so 0.5 of 120 s aims at 60 s. While moving, just the label and
// the progress bar change.
void ZUVPlayerView::playControlChangeTime(int64_t gestureState, double value, bool hud, bool isForward) {
    auto control = controlView();
    double duration = playerItem_ ? itemDuration() : 0;
    double target = duration * value;
    if (hud) control->timeHudView->configShowIsForward(isForward, timeShowBySecond(target), timeShowBySecond(duration),
                                                       gestureState == 1);
    if (gestureState == 2) {
        control->labelCurrent->setText(timeShowBySecond(target));
        control->progressView->setProgress(static_cast<float>(value));
    } else if (gestureState == 1) {
        // Ticks would pull the slider and the time back to the old position under the user's
        // finger.
        removePeriodicTimeObserver();
        // Pauses the AVPlayer and not the view, so pausedByUser keeps its value and the seek at
        // the end of the gesture resumes a video that was playing.
        if (player_ && player_->status() == AVPlayerStatusReadyToPlay) player_->pause();
        if (hud) UIView::animateWithDuration(kSeekHudFadeDuration, [&] { control->timeHudView->setAlpha(1); });
    } else {
        gotoPlayViedoTime(target);
        if (hud) UIView::animateWithDuration(kSeekHudFadeDuration, [&] { control->timeHudView->setAlpha(0); });
    }
}

// --- The end of a video ----------------------------------------------------

void ZUVPlayerView::itemDidPlayToEnd() {
    // Checked before the flags are cleared below, so an end already reported for this run is not
    // sent twice.
    if (!sendInfoPlayEnd) sendInfoPlayEndNotification();
    isplayAgain = true;
    isPlayEndForShow_ = true;
    sendNotificationPlay = false;
    sendInfoTenUsefullPlay = false;
    sendInfoPlayEnd = false;
    sendInfoPlayAgain = false;
    if (canLoopPlayback()) {
        ++countPlayBack;
        // Rewinds without the buffering state, so a loop does not flash the loading HUD.
        gotoPlayViedoTimeNeedBuffering(0, false);
    } else if (player_) {
        // Rewinds first and shows the end panel when the seek completes, so a replay from the
        // panel starts at 0.
        player_->seekToTime(kCMTimeZero, [weak = weakFromThis()](bool) {
            if (auto self = weak.lock()) self->showEndOfVideo();
        });
    }
    saveHistoryAtEnd();
}

void ZUVPlayerView::showEndOfVideo() {
    auto control = controlView();
    control->progressSlider->sliderPlay->setValueAnimated(0, true);
    control->progressView->setProgressAnimated(0, true);
    control->setTypeBottom(ZUVPlayBottomTypeClosed);
    control->imageViewHolder->setHidden(false);
    isPlaying_ = false;
    // Picks up isPlayEndForShow_, so this stop shows the end panel and not the paused one. It
    // precedes the notification, so observers find the player already stopped.
    setState(ZUVPlayerStateStopped);
    PostNotification(KeyNotification_PlayEnd_ZUVPlayerConfig);
    sendEndPanelAdEvent();
}

// --- Play, pause, stop -----------------------------------------------------

void ZUVPlayerView::play() {
    pausedByUser = false;
    pauseIng_ = false;
    if (playerItem_ && playerItem_->isPlaybackLikelyToKeepUp()) {
        setState(ZUVPlayerStatePlaying);
        isPlaying_ = true;
        if (player_) player_->play();
    } else {
        bufferingSomeSecond();
    }
    sendReplayEvents();
}

void ZUVPlayerView::pause() {
    if (player_) player_->pause();
    // Any call of pause() counts as the user's pause, including one made by code, and holds until
    // play() or a new load.
    pausedByUser = true;
    // On a finished video the state is left alone: setting paused again would replace the end
    // panel with the paused HUD.
    bool endPanelShows = controlView()->typeHud() == ZUVPlayHudTypeEnded;
    if (!((state_ == ZUVPlayerStateStopped || state_ == ZUVPlayerStatePaused) && endPanelShows))
        setState(ZUVPlayerStatePaused);
    isPlaying_ = false;
    pauseIng_ = true;
    // Remembered for the next tap on play, which asks first if the network has since become
    // mobile.
    netStatusWhenPauseIng_ = currentNetStatus;
}

void ZUVPlayerView::stop() {
    if (player_) {
        player_->pause();
        if (auto item = player_->currentItem()) {
            item->cancelPendingSeeks();
            if (item->asset()) item->asset()->cancelLoading();
        }
    }
    // Posted while the player and its item still exist, so observers can read them.
    PostNotification(KeyNotification_PlayStop_ZUVPlayerConfig);
    resetPlayer();
    // The item goes with the player: nothing keeps decoding a video no one plays.
    setPlayerItem(nullptr);
    // Needed before the view is taken out: in landscape the root view is turned too, and would
    // stay on its side.
    if (isFullScreen_) dropFullScreen();
    removeFromSuperview();
    setState(ZUVPlayerStateStopped);
}

void ZUVPlayerView::playControlPauseOrPlayClick() {
    // In the small screen a tap opens full screen and does not pause or play.
    if (isSmallScreen_ && !isFullScreen_) {
        playControlFullScreenClick();
        return;
    }
    switch (state_) {
        case ZUVPlayerStateFailed:
            // A fresh load of the same address; without one there is nothing to load.
            if (urlViedo_) setUrlViedo(urlViedo_);
            break;
        case ZUVPlayerStateStopped:
        case ZUVPlayerStatePaused:
            // Asks before resuming just when the pause began off mobile and the network is mobile
            // now. A pause begun on mobile resumes directly, and so does a replay after the end,
            // where pauseIng_ is false.
            if (pauseIng_ && networkKind() == kNetworkMobile && netStatusWhenPauseIng_ != kNetworkMobile) {
                showResumeOnMobileAlert();
            } else {
                setState(ZUVPlayerStatePlaying);
                play();
            }
            break;
        case ZUVPlayerStateBuffering:
        case ZUVPlayerStatePlaying:
            setState(ZUVPlayerStatePaused);
            pause();
            break;
    }
}

void ZUVPlayerView::event_roopPlayBack() { countPlayBack = 0; }

// Marks the first-tick work as done. A load interrupted by the background before its first tick
// then sends no load time, which would include the time away.
void ZUVPlayerView::applicationDidEnterBackground() { dataTimeUpload = true; }

void ZUVPlayerView::applicationDidBecomeActive() {
    changeVolume();
    // Resumes what the system halted: the rate is 0 though the state still says playing or
    // buffering. A video the user paused is in the paused state and stays so.
    if (player_ && player_->rate() == 0 && (state_ == ZUVPlayerStateBuffering || state_ == ZUVPlayerStatePlaying))
        play();
}
