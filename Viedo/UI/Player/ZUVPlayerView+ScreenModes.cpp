// Full screen (landscape or portrait) and back, and the overlay's share and
// ad requests, which leave full screen first.
#include <cmath>

#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "App/Ads/ZUVAdInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/ZUVPlayerHost.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Share/ZUVShareView.h"

namespace {

// Moves the player view between its host view and the window, animated, and runs a follow-up
// action once the move is over. playControlFullScreenClickCompletion picks the direction, and the
// picture's shape picks a quarter turn or a plain resize. dependOldView and frameDepend record
// where the view belongs, and both ways back rely on them. Share and ad requests go through
// leaveFullScreenThen so that their screens do not open over a turned window.
std::shared_ptr<UIWindow> delegateWindow() {
    auto delegate = UIApplication::sharedApplication()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    return window ? window : UIApplication::sharedApplication()->keyWindow();
}

UIViewPtr rootViewOf(const std::shared_ptr<UIWindow>& window) {
    if (!window || !window->rootViewController()) return nullptr;
    return window->rootViewController()->view();
}

}  // namespace

void ZUVPlayerView::playControlFullScreenClick() { playControlFullScreenClickCompletion(nullptr); }

void ZUVPlayerView::playControlFullScreenClickCompletion(std::function<void()> completion) {
    if (auto key = UIApplication::sharedApplication()->keyWindow()) key->endEditing(true);
    // Without a ready item there is no picture size to go by, so the mode stays as it is. The
    // completion still runs, or a share or ad tap would be lost.
    if (!playerItem_ || playerItem_->status() != AVPlayerItemStatusReadyToPlay) {
        if (completion) completion();
        return;
    }
    CGSize picture = playerItem_->presentationSize();
    // 1280 x 720 turns the screen, 720 x 1280 does not, and a square picture counts as portrait.
    bool landscape = picture.width > picture.height;
    if (isFullScreen_) {
        leaveFullScreen(landscape, [weak = weakFromThis(), completion] {
            auto self = weak.lock();
            if (self && self->isSmallScreen_) self->controlView()->setTypeBottom(ZUVPlayBottomTypeClosed);
            if (completion) completion();
        });
    } else {
        enterFullScreen(landscape, std::move(completion));
    }
}

int64_t ZUVPlayerView::deviceOrientation() const {
    const auto& motion = managerMotion_->deviceMotion();
    // Without motion data the answer is 1, which makes enterFullScreen use its default turn of +90
    // degrees.
    if (!motion) return 1;
    return deviceOrientationForGravity(motion->gravity.x, motion->gravity.y);
}

bool ZUVPlayerView::handlesStatusBar() const {
    auto host = std::dynamic_pointer_cast<ZUVPlayerHost>(controllerPlay());
    // A controller that is not a ZUVPlayerHost, or no controller at all, leaves the status bar to
    // the player.
    return !(host && host->keepStatusBarWithNoAnimation());
}

void ZUVPlayerView::enterFullScreen(bool landscape, std::function<void()> completion) {
    auto window = delegateWindow();
    if (!window) {
        if (completion) completion();
        return;
    }
    auto self = std::static_pointer_cast<ZUVPlayerView>(shared_from_this());
    // Worked out before the view changes parent, since frame() is relative to the current one.
    // Setting it again in the window lets the animation start where the video was on screen.
    CGRect inWindow = frame();
    if (auto host = dependOldView.lock()) inWindow = host->convertRectToView(frame(), window);
    window->addSubview(self);
    window->bringSubviewToFront(self);
    setFrame(inWindow);

    CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto control = controlView();
    auto finish = [weak = weakFromThis(), completion](bool) {
        auto self = weak.lock();
        // A stop during the turn has left full screen already.
        if (self && self->isFullScreen_ && self->handlesStatusBar())
            UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
        if (completion) completion();
    };
    if (landscape) {
        // Orientation 4 turns the other way, and every other value takes the default turn.
        double angle = deviceOrientation() == 4 ? -M_PI_2 : M_PI_2;
        auto root = rootViewOf(window);
        UIView::animateWithDuration(
            kScreenModeDuration,
            [&] {
                CGAffineTransform rotation = CGAffineTransformMakeRotation(angle);
                if (root) root->setTransform(rotation);
                setTransform(rotation);
                // Turned a quarter, the view's bounds are the screen on its side.
                setBounds(CGRectMake(0, 0, screen.height, screen.width));
                // Bounds and centre are used because a view's frame is not meaningful under a
                // rotation. On a 375 x 667 screen the bounds are 667 x 375 around (187.5, 333.5),
                // which after the turn covers the screen exactly.
                setCenter(CGPointMake(screen.width / 2, screen.height / 2));
                control->setFrame(CGRectMake(0, 0, screen.height, screen.width));
                layoutIfNeeded();
            },
            finish);
    } else {
        UIView::animateWithDuration(
            kScreenModeDuration,
            [&] {
                setFrame(CGRectMake(0, 0, screen.width, screen.height));
                control->setFrame(CGRectMake(0, 0, screen.width, screen.height));
                layoutIfNeeded();
            },
            finish);
    }
    // Set without waiting for the animation to finish, so a stop() during the turn sees full
    // screen and undoes it through dropFullScreen.
    setIsFullScreen(true);
}

void ZUVPlayerView::leaveFullScreen(bool landscape, std::function<void()> completion) {
    auto window = delegateWindow();
    auto host = dependOldView.lock();
    CGRect target = frameDepend;
    // frameDepend is in the host's coordinates, but the view stays in the window until the
    // animation ends, so the target is converted.
    if (host && window) target = host->convertRectToView(frameDepend, window);
    auto control = controlView();
    auto finish = [weak = weakFromThis(), completion](bool) {
        auto self = weak.lock();
        if (!self) return;
        // Back to the host's coordinates just before the view returns to the host. The
        // window-based target would put it in the wrong place there.
        self->setFrame(self->frameDepend);
        // A stop during the way back has taken the view out: it stays out.
        if (auto host = self->dependOldView.lock(); host && self->superview()) host->addSubview(self);
        if (completion) completion();
    };
    // Asked once, before the animation, so the whole way back follows one answer.
    bool statusBar = handlesStatusBar();
    if (landscape) {
        auto root = rootViewOf(window);
        UIView::animateWithDuration(
            kScreenModeDuration,
            [&] {
                if (root) root->setTransform(CGAffineTransformIdentity);
                // The rotation goes before the frame is set, since a frame set on a turned view
                // would come out wrong.
                setTransform(CGAffineTransformIdentity);
                setFrame(CGRectOffset(target, 0, ignoreTopHeight));
                control->setFrame(CGRectMake(0, 0, frameDepend.size.width, frameDepend.size.height));
                layoutIfNeeded();
                if (statusBar) UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
            },
            finish);
    } else {
        if (statusBar) UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
        UIView::animateWithDuration(
            kScreenModeDuration,
            [&] {
                setFrame(target);
                control->setFrame(CGRectMake(0, 0, frameDepend.size.width, frameDepend.size.height));
                layoutIfNeeded();
            },
            finish);
    }
    setIsFullScreen(false);
}

// The way out of full screen for stop(): no animation, no completion, and no return to the host,
// as the caller removes the view right after.
void ZUVPlayerView::dropFullScreen() {
    if (auto root = rootViewOf(delegateWindow())) root->setTransform(CGAffineTransformIdentity);
    setTransform(CGAffineTransformIdentity);
    setFrame(frameDepend);
    controlView()->setFrame(CGRectMake(0, 0, frameDepend.size.width, frameDepend.size.height));
    if (handlesStatusBar()) UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    setIsFullScreen(false);
}

// Runs the action at once outside full screen, otherwise when the way back is finished.
void ZUVPlayerView::leaveFullScreenThen(std::function<void()> action) {
    if (isFullScreen_) {
        playControlFullScreenClickCompletion(std::move(action));
    } else {
        action();
    }
}

void ZUVPlayerView::playControlShareClick() {
    leaveFullScreenThen([weak = weakFromThis()] {
        if (auto self = weak.lock()) self->shareVideo();
    });
}

void ZUVPlayerView::shareVideo() {
    // Fixes the video when the panel opens, so a choice made later shares that one even if the
    // player has moved on. Held weakly, it gives shareInfo a null if the record is gone by then.
    std::weak_ptr<ZUVBaseModel> weakInfo = infoPlay_;
    auto panel = ZUVShareView::create([weakInfo](ZUVShareType type) {
        ZUVShareView::shareInfo(std::dynamic_pointer_cast<ZUVViedoInfo>(weakInfo.lock()), type);
    });
    panel->show();
}

void ZUVPlayerView::clickAdView() {
    leaveFullScreenThen([weak = weakFromThis()] {
        if (auto self = weak.lock()) self->openAd();
    });
}

void ZUVPlayerView::openAd() {
    // infoPlay() may hold another kind of model. The cast then gives null and the tap does
    // nothing, as with a video whose ad has not been set.
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(infoPlay());
    if (!video || !video->adInfo) return;
    controlView()->adThemeView->gotoAdInfo(video->adInfo, controllerPlay(), false);
}
