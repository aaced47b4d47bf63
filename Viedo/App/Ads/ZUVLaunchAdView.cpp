/*
 * Puts a splash ad over the app's window, counts down once a second and ends it on the first of
 * skip, tap or time-out. setInfo loads the picture and starts the timer, and show, which reports
 * the record, has to follow it. All three endings meet in endWithEvent, which sets the ended flag,
 * stops the timer and brings the status bar back; finishWithEvent then calls the event block and
 * removes the view, at once or after a fade.
 */
#include "App/Ads/ZUVLaunchAdView.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "App/AppDelegate.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "NSURL.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

// The show is reported under this code alone, a tap and a skip under the same code with a suffix.
constexpr const char* kAdPosition = "A39";
constexpr const char* kAdClickPosition = "A39:102";
constexpr const char* kAdSkipPosition = "A39:103";
constexpr double kSkipTop = 15;
constexpr double kSkipRight = 10;
constexpr double kSkipWidth = 80;
constexpr double kSkipHeight = 30;
constexpr double kLogoWidth = 185;
constexpr double kLogoHeight = 30;

// Null while there is no app delegate or it has no window; callers check for that.
std::shared_ptr<UIWindow> launchAdWindow() {
    auto app = AppDelegate::shared();
    return app ? app->window() : nullptr;
}

void launchAdStatusBarHidden(bool hidden) {
    UIApplication::sharedApplication()->setStatusBarHidden(hidden, UIStatusBarAnimationNone);
}

// The partner's request id, or the own ad's id as text.
std::string launchAdValue(const ZUVLaunchAdInfo& info) {
    return info.isTouTiaoAd ? info.requestId : std::to_string(info.kpAdId);
}

}  // namespace

std::shared_ptr<ZUVLaunchAdView> ZUVLaunchAdView::create(CGRect frame) {
    return createObject<ZUVLaunchAdView>([&](ZUVLaunchAdView& view) { return view.initWithFrame(frame); });
}

// Compares for exact heights, and any other height gets 127. A screen 480 high leaves 480 - 90 =
// 390 for the picture, one 667 high leaves 667 - 127 = 540.
double ZUVLaunchAdView::bottomBandHeight(double screenHeight) {
    if (screenHeight == 480) return 90;
    if (screenHeight == 768) return 100;
    return 127;
}

bool ZUVLaunchAdView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // The gesture and the button need a shared pointer to this view as their target, so it must
    // already be owned by one here.
    auto self = sharedView();
    setBackgroundColor(UIColor::whiteColor());
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);

    // The subviews are laid out from the screen, not from the frame, which is zero when showAdInfo
    // creates the view; show sets the real frame later.
    CGRect screen = UIScreen::mainScreen()->bounds();
    double band = bottomBandHeight(screen.size.height);
    double pictureHeight = screen.size.height - band;

    auto bottom = UIView::create(CGRectMake(0, pictureHeight, screen.size.width, band));
    bottom->setBackgroundColor(UIColor::whiteColor());
    addSubview(bottom);
    // Centred in the band: on a 375 point wide screen with a band of 127, x is (375 - 185) / 2 =
    // 95 and y is (127 - 30) / 2 = 48.5.
    auto logo = UIImageView::create(CGRectMake((screen.size.width - kLogoWidth) / 2, (band - kLogoHeight) / 2,
                                               kLogoWidth, kLogoHeight));
    logo->setContentMode(UIViewContentModeCenter);
    logo->setImage(UIImage::imageNamed(kLogoImageName));
    bottom->addSubview(logo);

    imageViewAd = UIImageView::create(CGRectMake(0, 0, screen.size.width, pictureHeight));
    imageViewAd->setContentMode(UIViewContentModeScaleAspectFill);
    // Aspect fill can reach past the frame; without clipping the picture would cover the logo
    // band, which was added before it.
    imageViewAd->setClipsToBounds(true);
    // UIKit image views ignore touches by default, so the tap would not arrive without this.
    imageViewAd->setUserInteractionEnabled(true);
    imageViewAd->addGestureRecognizer(UITapGestureRecognizer::create(self, "tapAdImage"));
    addSubview(imageViewAd);

    buttonSkip = UIButton::create(
        CGRectMake(screen.size.width - kSkipRight - kSkipWidth, kSkipTop, kSkipWidth, kSkipHeight));
    buttonSkip->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
    buttonSkip->layer()->setCornerRadius(kSkipHeight / 2);
    buttonSkip->setClipsToBounds(true);
    buttonSkip->titleLabel()->setFont(MakeSystemFont(14));
    buttonSkip->titleLabel()->setAdjustsFontSizeToFitWidth(true);
    buttonSkip->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    buttonSkip->addTarget(self, "buttonSkipClick", UIControlEventTouchUpInside);
    // Added after the picture it overlaps, so it lies on top and a touch on it is not taken for a
    // tap on the ad.
    addSubview(buttonSkip);
    return true;
}

// The record and the block are set before show, which reports the record. The tag is what
// changePositionToFront looks for.
void ZUVLaunchAdView::showAdInfo(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo, EventBlock eventForAdView) {
    auto view = create();
    if (!view) return;
    view->setTag(kShownTag);
    view->setInfo(adInfo);
    view->setEventForAdView(std::move(eventForAdView));
    view->show();
}

void ZUVLaunchAdView::changePositionToFront() {
    auto window = launchAdWindow();
    if (!window) return;
    // viewWithTag searches the whole tree, but a view can be brought to the front only by its own
    // superview, hence the check.
    if (auto view = window->viewWithTag(kShownTag); view && view->superview() == window)
        window->bringSubviewToFront(view);
}

// May be called again for another ad: the count starts over with a new timer. A null record gives
// no picture and the shortest show time.
void ZUVLaunchAdView::setInfo(const std::shared_ptr<ZUVLaunchAdInfo>& info) {
    info_ = info;
    std::optional<NSURL> picture;
    if (info) picture = NSURL::URLWithString(info->kpAdImgUrl);
    UIImageView_ImageLoading::setImageWithURL(imageViewAd, picture);
    elapsedSeconds_ = 0;
    // This minimum applies to the first label only. With a show time of 0 it reads 3, then the
    // ticks work with 2 seconds: the label goes to 1, then 0, and the ad ends.
    showCountDown(std::max(info ? info->kpAdShowTime : 0, kFirstCountDownAtLeast));
    // Two timers running together would advance elapsedSeconds_ twice a second.
    stopTimer();
    // A timer started after the end would keep the view alive, since ticks then return early and
    // no longer stop it.
    if (ended_) return;
    // The timer keeps the view alive until the ad ends, shown or not.
    auto self = std::static_pointer_cast<ZUVLaunchAdView>(sharedView());
    timerCount_ = NSTimer::scheduledTimerWithTimeInterval(
        1, [self](const std::shared_ptr<NSTimer>&) { self->countDownTick(); }, true);
}

// Without a window the view is not added, but the timer from setInfo still runs and ends the ad.
void ZUVLaunchAdView::show() {
    auto window = launchAdWindow();
    shown_ = true;
    if (window) {
        setFrame(window->bounds());
        window->addSubview(sharedView());
        window->bringSubviewToFront(sharedView());
    }
    launchAdStatusBarHidden(true);
    if (!info_) return;
    auto stat = ZUVStatisticData::defaltStat();
    if (info_->isTouTiaoAd) stat->trackToutiaoAdShowInfo(info_);
    else stat->trackEvent("e3002", launchAdValue(*info_), kAdPosition, kAdPosition, nullptr);
}

// With a show time of 5 the first label is 5, the ticks show 4, 3, 2, 1 and 0, and the fifth one
// ends the ad.
void ZUVLaunchAdView::countDownTick() {
    if (ended_) return;
    ++elapsedSeconds_;
    int32_t showTime = std::max(info_ ? info_->kpAdShowTime : 0, kShortestShowTime);
    showCountDown(std::max(showTime - elapsedSeconds_, 0));
    if (elapsedSeconds_ >= showTime) endWithEvent(ZUVLaunchAdViewEventTimedOut, true);
}

void ZUVLaunchAdView::showCountDown(int32_t seconds) {
    char text[32];
    // In UTF-8 the fixed text takes 12 bytes, an int32_t at most 11 and the closing zero 1, so 24
    // of the 32 are the most used.
    std::snprintf(text, sizeof text, kCountDownFormat, seconds);
    buttonSkip->setTitle(std::string(text), UIControlStateNormal);
}

void ZUVLaunchAdView::buttonSkipClick() {
    // The button stays on screen during the fade; this keeps a second press from being recorded.
    if (ended_) return;
    if (info_) {
        // Both kinds of ad report a skip as the same event and are told apart by this value, while
        // a tap on a partner's ad has a tracking call of its own.
        Json customDim = {{"s0001", info_->isTouTiaoAd ? "tt_kp" : "qv_kp"}};
        ZUVStatisticData::defaltStat()->trackEvent("e3001", launchAdValue(*info_), kAdSkipPosition,
                                                   kAdSkipPosition, customDim);
    }
    endWithEvent(ZUVLaunchAdViewEventSkipped, true);
}

void ZUVLaunchAdView::tapAdImage() {
    if (ended_) return;
    if (info_) {
        auto stat = ZUVStatisticData::defaltStat();
        if (info_->isTouTiaoAd) stat->trackToutiaoAdClickedInfo(info_);
        else stat->trackEvent("e3001", launchAdValue(*info_), kAdClickPosition, kAdClickPosition, nullptr);
    }
    // An ad that opens something gets out of its way at once.
    endWithEvent(ZUVLaunchAdViewEventTapped, !info_ || info_->onlyForShow());
}

void ZUVLaunchAdView::stopTimer() {
    if (auto timer = timerCount_.lock()) timer->invalidate();
    timerCount_.reset();
}

// The status bar returns before the fade, not after it. Without a fade the block runs before this
// call returns.
void ZUVLaunchAdView::endWithEvent(int64_t event, bool fade) {
    // The count-down stops with the first end, so a skip in the last second
    // is never followed by a time-out; the ended flag turns away a late tap.
    ended_ = true;
    stopTimer();
    launchAdStatusBarHidden(false);
    if (!fade) {
        finishWithEvent(event);
        return;
    }
    // The timer's hold on the view is gone by now, so the completion block keeps it alive through
    // the fade; the animation block relies on that for its plain this.
    auto self = std::static_pointer_cast<ZUVLaunchAdView>(sharedView());
    UIView::animateWithDuration(
        kFadeDuration,
        [this] {
            setTransform(CGAffineTransformMakeScale(kFadeScale, kFadeScale));
            setAlpha(0);
        },
        [self, event](bool) { self->finishWithEvent(event); });
}

void ZUVLaunchAdView::finishWithEvent(int64_t event) {
    // Taken out first: the block may open a screen or show another ad.
    auto block = std::move(eventForAdView_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; a second
    // call would then find no block.
    eventForAdView_ = nullptr;
    // The block or the removal may drop the last other reference. The view is still in the window
    // while the block runs.
    auto keepAlive = sharedView();
    if (block) block(event, event == ZUVLaunchAdViewEventTapped ? info_ : nullptr);
    removeFromSuperview();
}

// The names must match the strings given to the button and the tap gesture in initWithFrame;
// others go on to UIView.
bool ZUVLaunchAdView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVLaunchAdView> actions{{"buttonSkipClick", &ZUVLaunchAdView::buttonSkipClick},
                                                      {"tapAdImage", &ZUVLaunchAdView::tapAdImage}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
