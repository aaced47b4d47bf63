/*
 * Runs the trimming screen from preview to export. The strip reports its range through
 * didChangeLeftPosition, which stores startTime_ and stopTime_; the playback checker compares the
 * player's position with them, and cropVideo hands them to the model. During an export the
 * controls are switched off and a timer polls the model's progress, until exportFinished either
 * restores trimming or opens the publish form. The disabled back button doubles as the mark of an
 * unfinished export: handleLock reads it to decide whether to start again.
 */
#include "UI/Recording/ZUVTrimVideoViewController.h"

#include <cmath>
#include <cstdio>

#include "AVAsset.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DeviceFacts.h"
#include "DispatchQueue.h"
#include "FrameProcessing.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UIApplication.h"
#include "UIFont.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {

constexpr double kTrimStripHeight = 60;
constexpr double kTrimPlaySignSide = 70;

UIColorPtr trimHex(const char* text) { return UIColor_Extend::colorWithHexString(text); }

}  // namespace

ZUVTrimVideoViewController::~ZUVTrimVideoViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // The run loop keeps a repeating timer alive until it is invalidated, so dropping the pointers
    // would not stop the ticks. The timer blocks hold the screen weakly, which is why it can be
    // destroyed while they still run.
    if (auto timer = timer_.lock()) timer->invalidate();
    if (playbackTimeCheckerTimer_) playbackTimeCheckerTimer_->invalidate();
}

// A screen of 320 by 480 points leaves just 160 points below the square preview, so the status bar
// is hidden and the hint sits closer to the strip.
bool ZUVTrimVideoViewController::isSmallScreen() { return UIScreen::mainScreen()->bounds().size.height <= 480; }

bool ZUVTrimVideoViewController::prefersStatusBarHidden() const { return isSmallScreen(); }

void ZUVTrimVideoViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    if (!viewModel_) viewModel_ = ZUVTrimVideoViewControllerModel::create();
    // The order matters: prepareForTrim uses the preview square and the strip without null checks,
    // and setupUI is what creates them.
    setupUI();
    setNavigationBar();
    prepareForTrim();
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(shared_from_this(), "handleLock:", UIApplicationWillResignActiveNotification);
    center->addObserver(shared_from_this(), "handleLock:", UIApplicationDidBecomeActiveNotification);
}

void ZUVTrimVideoViewController::setupUI() {
    ZUVVideoBaseViewController::setupUI();
    view()->setBackgroundColor(trimHex("212121"));
    const double width = UIScreen::mainScreen()->bounds().size.width;

    auto videoLayer = UIView::create(CGRectMake(0, 0, width, width));
    videoLayer->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(videoLayer);
    // The member is weak because the parent view owns the square. Each view here is therefore
    // added to its parent while the local pointer still holds it; the other order would risk
    // losing it.
    videoLayer_ = videoLayer;
    auto videoPlayer = UIView::create(CGRectMake(0, 0, width, width));
    videoPlayer->setBackgroundColor(UIColor::blackColor());
    view()->addSubview(videoPlayer);
    videoPlayer_ = videoPlayer;

    // The panel takes what the square preview leaves. The floor of 0 keeps its height from going
    // negative when the view is no taller than the screen is wide.
    auto panel = UIView::create(CGRectMake(0, width, width, std::max(0.0, view()->bounds().size.height - width)));
    panel->setBackgroundColor(trimHex("212121"));
    view()->addSubview(panel);
    panel_ = panel;

    auto strip = ZUVVideoTrimmerView::create(CGRectMake(0, 0, view()->bounds().size.width, kTrimStripHeight));
    strip->leftThumbImage = UIImage::imageNamed("trimRuler");
    strip->rightThumbImage = UIImage::imageNamed("trimRuler");
    panel->addSubview(strip);
    trimmerView_ = strip;

    auto notifier = UILabel::create(CGRectMake(0, 0, 160, 30));
    notifier->setFont(UIFont::systemFontOfSize(14));
    notifier->setTextColor(trimHex("999999"));
    notifier->setTextAlignment(NSTextAlignmentCenter);
    notifier->setText(kHint);
    panel->addSubview(notifier);
    notifier_ = notifier;

    auto timeLabel = UILabel::create(CGRectMake(0, 0, 100, 20));
    timeLabel->setFont(UIFont::systemFontOfSize(14));
    timeLabel->setTextColor(trimHex("ffffff"));
    timeLabel->setTextAlignment(NSTextAlignmentCenter);
    timeLabel->setText(kInitialLength);
    panel->addSubview(timeLabel);
    timeLabel_ = timeLabel;

    // The progress bar shares the middle of the panel with the strip. It starts hidden, and
    // cropVideo and exportFinished swap the two.
    auto bar = ZUVHandlingProgressBar::create(CGRectZero);
    bar->setBgColor(UIColor::colorWithRed(38 / 255.0, 38 / 255.0, 38 / 255.0, 1));
    bar->setHightlightColor(trimHex("e6453c"));
    bar->setHidden(true);
    panel->addSubview(bar);
    bar_ = bar;
    // The origins given to the labels and the bar above are placeholders; this call puts them in
    // place.
    layoutPanel();

    rightBtn_ = buildRightItem(std::string("完成"), nullptr, "cropVideo:");
}

void ZUVTrimVideoViewController::setNavigationBar() {
    buildTitleView(kTitle);
    // The edge swipe would leave the screen without the back button, and so get round cropVideo
    // disabling that button during an export.
    if (auto navigation = navigationController())
        if (auto pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(false);
}

// Places everything relative to a strip centred in the panel. With a 320 by 568 view the panel is
// 248 high, so the strip starts at (248 - 60) / 2 = 94, the hint at 94 - 15 - 30 = 49, the length
// label at 94 + 60 + 10 = 164 and the progress bar at 119. Views that do not exist are skipped.
void ZUVTrimVideoViewController::layoutPanel() {
    auto panel = panel_.lock();
    if (!panel) return;
    const double width = UIScreen::mainScreen()->bounds().size.width;
    CGRect frame = CGRectMake(0, width, view()->bounds().size.width, std::max(0.0, view()->bounds().size.height - width));
    panel->setFrame(frame);
    const double panelWidth = frame.size.width, panelHeight = frame.size.height;
    const double stripTop = (panelHeight - kTrimStripHeight) / 2;
    if (auto strip = trimmerView()) strip->setFrame(CGRectMake(0, stripTop, panelWidth, kTrimStripHeight));
    if (auto label = notifier())
        label->setFrame(CGRectMake((panelWidth - 160) / 2, stripTop - (isSmallScreen() ? 3 : 15) - 30, 160, 30));
    if (auto label = timeLabel()) label->setFrame(CGRectMake((panelWidth - 100) / 2, stripTop + kTrimStripHeight + 10, 100, 20));
    if (auto progress = bar()) progress->setFrame(CGRectMake(10, (panelHeight - 10) / 2, panelWidth - 20, 10));
}

void ZUVTrimVideoViewController::viewDidLayoutSubviews() {
    ZUVVideoBaseViewController::viewDidLayoutSubviews();
    layoutPanel();
    // A sublayer does not follow its view's size by itself, so the player's layer is fitted again
    // after each layout pass.
    if (auto square = videoLayer(); square && playerLayer_)
        playerLayer_->setFrame(CGRectMake(0, 0, square->frame().size.width, square->frame().size.height));
}

void ZUVTrimVideoViewController::viewWillAppear(bool animated) {
    ZUVVideoBaseViewController::viewWillAppear(animated);
    if (isSmallScreen()) UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
    // A successful export leaves the button disabled, so it has to be switched on again when the
    // user comes back from the publish form.
    if (backBtn()) backBtn()->setEnabled(true);
}

void ZUVTrimVideoViewController::didReceiveMemoryWarning() {
    ZUVVideoBaseViewController::didReceiveMemoryWarning();
    FrameProcessing::purgeUnusedFrameBuffers();
}

// Used for the first preview and again after a failed export that had given up its player. The
// previous layer is taken out first, so that layers do not pile up in the square.
void ZUVTrimVideoViewController::preparePlayer() {
    playerItem_ = AVPlayerItem::playerItemWithAsset(asset_);
    player_ = AVPlayer::playerWithPlayerItem(playerItem_);
    // The player does not stop by itself at the end of the file; onPlaybackTimeCheckerTimer
    // decides when the range is over and rewinds.
    player_->actionAtItemEnd = AVPlayerActionAtItemEndNone;
    if (playerLayer_) playerLayer_->removeFromSuperlayer();
    playerLayer_ = AVPlayerLayer::playerLayerWithPlayer(player_);
    if (auto square = videoPlayer()) {
        square->layer()->addSublayer(playerLayer_);
        playerLayer_->setFrame(CGRectMake(0, 0, square->frame().size.width, square->frame().size.height));
    }
    videoPlaybackPosition_ = 0;
}

void ZUVTrimVideoViewController::prepareForTrim() {
    asset_ = AVAsset::assetWithURL(videoUrl_.value_or(NSURL()));
    preparePlayer();
    auto self = shared_from_this();

    auto square = videoPlayer();
    auto icon = UIImageView::createWithImage(UIImage::imageNamed("play_hud"));
    icon->setFrame(CGRectMake((square->frame().size.width - kTrimPlaySignSide) / 2, (square->frame().size.height - kTrimPlaySignSide) / 2,
                              kTrimPlaySignSide, kTrimPlaySignSide));
    // Half of the 70 point side, 35, turns the square background into a circle.
    icon->layer()->setCornerRadius(kTrimPlaySignSide / 2);
    icon->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    // An image view ignores touches by default, so without this its own recognizer would not fire.
    // The icon and the square around it both lead to tapOnVideoLayer.
    icon->setUserInteractionEnabled(true);
    icon->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapOnVideoLayer:"));
    square->addSubview(icon);
    square->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapOnVideoLayer:"));
    playIcon_ = icon;

    auto strip = trimmerView();
    strip->themeColor = UIColor::colorWithRed(200 / 255.0, 39 / 255.0, 39 / 255.0, 1);
    strip->asset = asset_;
    strip->delegate = std::static_pointer_cast<ZUVTrimVideoViewController>(self);
    strip->resetSubviews();
}

// Range and preview ----------------------------------------------------------------------

void ZUVTrimVideoViewController::didChangeLeftPosition(ZUVVideoTrimmerView&, double startTime, double endTime) {
    // The preview jumps only when the start has moved, so dragging the right handle alone neither
    // seeks nor stops playback. The comparison needs the old startTime_, which is why the new one
    // is stored afterwards.
    if (startTime != startTime_) {
        seekVideoToPos(startTime);
        if (auto icon = playIcon()) icon->setHidden(false);
    }
    startTime_ = startTime;
    stopTime_ = endTime;
    double length = endTime - startTime;
    // Whole minutes are taken out and the rest is cut, not rounded: a range of 75.9 seconds gives
    // 1 minute and 15 seconds, shown as 01:15.
    long minutes = static_cast<long>(length / 60);
    long seconds = static_cast<long>(length - 60 * minutes);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, seconds);
    if (auto label = timeLabel()) label->setText(text);
}

// Toggles the preview. Pausing keeps the player's position, so the next tap goes on from there
// rather than from the start of the range.
void ZUVTrimVideoViewController::tapOnVideoLayer(const NSObjectPtr&) {
    if (!player_) return;
    if (isPlaying_) {
        player_->pause();
        stopPlaybackTimeChecker();
    } else {
        player_->play();
        startPlaybackTimeChecker();
    }
    if (auto icon = playIcon()) icon->setHidden(!icon->isHidden());
    isPlaying_ = !isPlaying_;
    if (auto strip = trimmerView()) strip->hideTracker(!isPlaying_);
}

void ZUVTrimVideoViewController::startPlaybackTimeChecker() {
    // Ending an earlier timer first keeps a single checker running, however often playback is
    // started.
    stopPlaybackTimeChecker();
    std::weak_ptr<ZUVTrimVideoViewController> weakSelf = std::static_pointer_cast<ZUVTrimVideoViewController>(shared_from_this());
    // The screen owns this timer, so a strong capture would make a cycle and keep both alive.
    playbackTimeCheckerTimer_ = NSTimer::scheduledTimerWithTimeInterval(kCheckerInterval, [weakSelf](const std::shared_ptr<NSTimer>&) {
        if (auto self = weakSelf.lock()) self->onPlaybackTimeCheckerTimer();
    }, true);
    // The first tick comes a whole interval later, so the position is also checked at once.
    onPlaybackTimeCheckerTimer();
}

void ZUVTrimVideoViewController::stopPlaybackTimeChecker() {
    if (playbackTimeCheckerTimer_) playbackTimeCheckerTimer_->invalidate();
    playbackTimeCheckerTimer_ = nullptr;
}

// Keeps playback inside the range by polling. With a range of 12 to 27 seconds, a tick that reads
// 27.04 shows the play icon and seeks back to 12, which also pauses. As ticks are 0.1 seconds
// apart, playback can run slightly past the end first.
void ZUVTrimVideoViewController::onPlaybackTimeCheckerTimer() {
    if (!player_) return;
    videoPlaybackPosition_ = CMTimeGetSeconds(player_->currentTime());
    if (videoPlaybackPosition_ >= stopTime_) {
        if (auto icon = playIcon()) icon->setHidden(false);
        seekVideoToPos(startTime_);
    }
}

// Each seek ends in a pause with isPlaying_ cleared, so callers that want playback must start it
// again themselves.
void ZUVTrimVideoViewController::seekVideoToPos(double seconds) {
    videoPlaybackPosition_ = seconds;
    if (player_) {
        // The time is expressed in the player's own timescale, or in 600 units a second when it
        // has none: 12.5 seconds then becomes 7500. Zero tolerance on both sides asks for that
        // exact moment instead of a nearby key frame.
        std::int32_t scale = player_->currentTime().timescale;
        player_->seekToTimeToleranceBefore(CMTimeMakeWithSeconds(seconds, scale > 0 ? scale : 600), kCMTimeZero, kCMTimeZero);
        player_->pause();
    }
    isPlaying_ = false;
}

// Export -----------------------------------------------------------------------------------

void ZUVTrimVideoViewController::cropVideo(const NSObjectPtr&) {
    // Reached from the done button and, with a null sender, from handleLock when an abandoned
    // export starts again. The steps therefore have to work on a screen already in its exporting
    // state.
    if (backBtn()) backBtn()->setEnabled(false);
    if (auto square = videoPlayer()) square->setUserInteractionEnabled(false);
    // A playing preview gives up its player completely, and the layer must let go of it too. A
    // paused one keeps its player, so exportFinished has to cope with both cases.
    if (isPlaying_ && player_) {
        player_->pause();
        player_ = nullptr;
        if (playerLayer_) playerLayer_->setPlayer(nullptr);
        isPlaying_ = false;
    }
    std::weak_ptr<UIImageView> weakIcon = playIcon_;
    UIView::animateWithDuration(0.5, [weakIcon] {
        if (auto icon = weakIcon.lock()) icon->setHidden(true);
    });
    stopPlaybackTimeChecker();
    if (auto strip = trimmerView()) strip->setHidden(true);
    if (auto done = rightBtn()) done->setEnabled(false);
    if (auto progress = bar()) progress->setHidden(false);

    auto weakSelf = std::weak_ptr<ZUVTrimVideoViewController>(std::static_pointer_cast<ZUVTrimVideoViewController>(shared_from_this()));
    // The member is weak and the run loop holds the timer, so an older one must be invalidated
    // here or it would go on ticking beside the new one.
    if (auto old = timer_.lock()) old->invalidate();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(kProgressInterval, [weakSelf](const std::shared_ptr<NSTimer>&) {
        if (auto self = weakSelf.lock()) self->updateProgress();
    }, true);
    // A restart passes the same stored range. The screen owns the model, so the completion holds
    // the screen weakly.
    viewModel_->cropVideo(asset_, startTime_, stopTime_,
                          [weakSelf](const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error) {
                              if (auto self = weakSelf.lock()) self->exportFinished(url, error);
                          });
}

void ZUVTrimVideoViewController::updateProgress() {
    const auto& movie = viewModel_->movie();
    // There is no movie until an export has built one, and progress then reads 0. The model keeps
    // the movie after taking its stages apart, so late ticks can still read it.
    double progress = movie ? movie->progress() : 0;
    if (auto handling = bar()) handling->updateProgress(progress);
    char text[64];
    // The format rounds to a whole percentage: 0.426 is shown as 43.
    std::snprintf(text, sizeof text, "视频生成中：%.f %%", progress * 100);
    if (auto label = notifier()) label->setText(text);
}

void ZUVTrimVideoViewController::exportFinished(const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error) {
    // Success and failure both end the polling before anything else, so a late tick cannot write
    // over the text set below.
    if (auto timer = timer_.lock()) timer->invalidate();
    timer_.reset();
    if (!url) {
        // Back to trimming, with a preview that works again.
        (void)error;
        // From here each change cropVideo made to the controls is undone, so the user can adjust
        // the range and try again.
        if (auto progress = bar()) progress->setHidden(true);
        if (auto strip = trimmerView()) strip->setHidden(false);
        if (auto done = rightBtn()) done->setEnabled(true);
        if (backBtn()) backBtn()->setEnabled(true);
        if (auto square = videoPlayer()) square->setUserInteractionEnabled(true);
        if (auto label = notifier()) label->setText(kHint);
        if (auto icon = playIcon()) icon->setHidden(false);
        // The player is missing only when the export began during playback. The new one starts at
        // the beginning of the file, so it is moved to the chosen start.
        if (!player_) {
            preparePlayer();
            seekVideoToPos(startTime_);
        }
        ZUVProgressHUD::showErrorMessageWithStatus(kExportFailedText);
        return;
    }
    auto form = ZUVPublishViewController::create();
    form->setUrl(*url);
    form->setVideoCover(viewModel_->getFirstImage(*url));
    form->setBkCover(bkCover_);
    ZUVStatisticData::defaltStat()->trackEvent(std::string("e3011"), NSString_Extension::stringByInt(2));
    if (isHandling_) return;
    // The back button is still disabled at this point, so a return to the foreground would make
    // handleLock export again behind the publish form.
    stopObserving();
    // System versions up to 8 get the form in a navigation controller of its own, presented over
    // this screen; later ones push it on the current stack.
    if (JsonValue::doubleFromText(DeviceFacts::shared()->systemVersion()) <= 8) {
        presentViewController(UINavigationController::createWithRootViewController(form), true, nullptr);
    } else if (auto navigation = navigationController()) {
        navigation->pushViewController(form, true);
    }
}

void ZUVTrimVideoViewController::stopObserving() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

void ZUVTrimVideoViewController::handleLock(const NSObjectPtr& sender) {
    FrameProcessing::purgeUnusedFrameBuffers();
    auto notification = std::dynamic_pointer_cast<NSNotification>(sender);
    if (!notification) return;
    if (notification->name() == UIApplicationWillResignActiveNotification) {
        // Clearing the model makes it drop the callbacks of the abandoned run. exportFinished is
        // then not called for it, and the back button stays disabled until the return.
        viewModel_->clearCache();
        if (auto timer = timer_.lock()) timer->invalidate();
        timer_.reset();
        isHandling_ = true;
    } else if (notification->name() == UIApplicationDidBecomeActiveNotification) {
        isHandling_ = false;
        // An enabled button means that no export was interrupted, or that the last one failed and
        // was already reported, so nothing is started.
        if (backBtn() && !backBtn()->isEnabled()) {
            FrameProcessing::purgeUnusedFrameBuffers();
            cropVideo(nullptr);
        }
    }
}

void ZUVTrimVideoViewController::backAction() {
    ZUVVideoBaseViewController::backAction();
    stopPlaybackTimeChecker();
}

// Turns the action names given to the recognizers, the notification center and the done button
// into methods. A name used there but absent here is left to the base class, so both places must
// change together.
bool ZUVTrimVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVTrimVideoViewController> actions{
        {"cropVideo:", &ZUVTrimVideoViewController::cropVideo},
        {"tapOnVideoLayer:", &ZUVTrimVideoViewController::tapOnVideoLayer},
        {"handleLock:", &ZUVTrimVideoViewController::handleLock},
    };
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}
