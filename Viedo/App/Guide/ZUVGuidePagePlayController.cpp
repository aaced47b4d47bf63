/*
 * Plays one bundled video and then hands the window to the next screen. viewDidLoad() marks the
 * version as shown, finds the file, builds the player with its observers, adds the skip control
 * and starts playing. The end of the video, a tap on skip and a status other than ready to play
 * lead to gotoApp(), where wentToApp_ lets just the first one through. Failures found while the
 * view is still loading take the deferred route through gotoAppSoon(). The observer callbacks hold
 * this screen weakly, so they do not keep it alive after the window has dropped it.
 */
#include "App/Guide/ZUVGuidePagePlayController.h"

#include "AVAsset.h"
#include "App/AppDelegate.h"
#include "App/Guide/ZUVGuidePage.h"
#include "App/Interest/ZUVCustomInterestController.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/ZUVBaseNavigationController.h"
#include "ApplicationState.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DeviceFacts.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "NSBundle.h"
#include "NSNotificationCenter.h"
#include "NSURL.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

constexpr const char* kGuideEvent = "e3026";
constexpr double kSkipLabelWidth = 45;
constexpr double kSkipLabelHeight = 25;
constexpr double kSkipMargin = 20;
constexpr double kSkipButtonSide = 50;

}  // namespace

ZUVGuidePagePlayController::~ZUVGuidePagePlayController() {
    if (statusObservation_) statusObservation_->invalidate();
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// The downcast is needed because shared_from_this() yields a base class pointer. It needs a living
// shared owner, so it must not be called from the constructor or the destructor.
std::weak_ptr<ZUVGuidePagePlayController> ZUVGuidePagePlayController::weakSelf() {
    return std::static_pointer_cast<ZUVGuidePagePlayController>(shared_from_this());
}

// The idiom is tested first, so a pad never reaches the size comparison. Sizes are in points: a
// 320 x 480 screen takes the 640x960 file, while 320 x 568 or 375 x 667 falls through to 750x1334.
std::string ZUVGuidePagePlayController::guideVideoResourceName() {
    if (DeviceFacts::shared()->idiom() == DeviceFacts::IdiomPad) return "guidevideo_1536x2048";
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (screen.width == 320 && screen.height == 480) return "guidevideo_640x960";
    return "guidevideo_750x1334";
}

void ZUVGuidePagePlayController::viewDidLoad() {
    UIPlayerViewController::viewDidLoad();
    // Opening counts: a skipped or unplayable video is not offered again
    // for this version.
    ZUVGuidePage::setAppGuidePage();
    view()->setBackgroundColor(UIColor::whiteColor());

    std::string path = NSBundle::mainBundle()->pathForResource(guideVideoResourceName(), "mp4");
    if (path.empty()) {
        Log::warning("guide video {}.mp4 is not in the bundle: going on to the app", guideVideoResourceName());
        gotoAppSoon();
        return;
    }
    if (!preparePlayer(path)) {
        gotoAppSoon();
        return;
    }
    addSkipControl();
    player->play();
}

// Both failing returns come before the first observer is registered, so a false result leaves
// nothing to undo.
bool ZUVGuidePagePlayController::preparePlayer(const std::string& path) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    playerItem = asset ? AVPlayerItem::playerItemWithAsset(asset) : nullptr;
    if (!playerItem) return false;
    player = AVPlayer::playerWithPlayerItem(playerItem);
    if (!player) return false;
    playerLayer = AVPlayerLayer::playerLayerWithPlayer(player);
    playerLayer->setFrame(UIScreen::mainScreen()->bounds());
    view()->layer()->addSublayer(playerLayer);

    // The observers are registered under this, which is the key the destructor removes them by,
    // but they reach the object through the weak pointer.
    auto weak = weakSelf();
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, UIApplicationDidBecomeActiveNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->appEnterForeground();
    });
    center->addObserver(this, UIApplicationWillTerminateNotification, [weak](const auto&) {
        if (auto self = weak.lock()) self->stopPlayback();
    });
    statusObservation_ = playerItem->observeValueForKeyPath("status", NSKeyValueObservingOptionNew,
                                                            [weak](const KeyValueChange&) {
                                                                if (auto self = weak.lock()) self->itemStatusChanged();
                                                            });
    // Passing the item as the last argument limits the notification to this video, so another
    // player reaching its end does not close the guide.
    center->addObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification,
        [weak](const auto&) {
            if (auto self = weak.lock()) self->moviePlayDidEnd();
        },
        playerItem);
    return true;
}

void ZUVGuidePagePlayController::addSkipControl() {
    auto label = UILabel::create();
    label->setText(kSkipText);
    label->setTextColor(UIColor::whiteColor());
    label->setFont(MakeSystemFont(12));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::colorWithWhite(0, 0.3));
    label->layer()->setCornerRadius(kSkipLabelHeight / 2);
    label->setClipsToBounds(true);
    view()->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(view()).offset(kSkipMargin);
        make.right.equalTo(view()).offset(-kSkipMargin);
        make.size.equalTo(CGSizeMake(kSkipLabelWidth, kSkipLabelHeight));
    });

    // The label only draws the text; this untitled button on top of it takes the touches. At 50 x
    // 50 around the centre of a 45 x 25 label, it widens the target by 2.5 points at each side and
    // 12.5 above and below.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->addTarget(shared_from_this(), "playIgnoreToApp", UIControlEventTouchUpInside);
    view()->addSubview(button);
    button->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(label);
        make.size.equalTo(CGSizeMake(kSkipButtonSide, kSkipButtonSide));
    });
}

// Turns the action name given to addTarget() into a method. The two strings must stay equal; names
// not in the table go on to the base class.
bool ZUVGuidePagePlayController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVGuidePagePlayController> actions{
        {"playIgnoreToApp", &ZUVGuidePagePlayController::playIgnoreToApp},
    };
    return actions.find(this, name, handler) || UIPlayerViewController::lookupAction(name, handler);
}

void ZUVGuidePagePlayController::viewWillAppear(bool animated) {
    UIPlayerViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
}

// After stopPlayback() the item is null, so a change delivered late is ignored and does not open
// the app.
void ZUVGuidePagePlayController::itemStatusChanged() {
    // Ready to play needs nothing; anything else means the video failed.
    if (playerItem && playerItem->status() != AVPlayerItemStatusReadyToPlay) {
        Log::warning("guide video failed to play: going on to the app");
        gotoApp();
    }
}

void ZUVGuidePagePlayController::moviePlayDidEnd() {
    ZUVStatisticData::defaltStat()->trackEvent(kGuideEvent, "1");
    gotoApp();
}

void ZUVGuidePagePlayController::playIgnoreToApp() {
    ZUVStatisticData::defaltStat()->trackEvent(kGuideEvent, "0");
    if (player) player->pause();
    gotoApp();
}

// This also runs after a short interruption that never reached the background. The wentToApp_ test
// keeps the video from starting again behind the next screen.
void ZUVGuidePagePlayController::appEnterForeground() {
    if (player && !wentToApp_) player->play();
}

// The status observation and the end notification go first, so that emptying the player below
// cannot be taken for a failure or an end and switch screens while the app is closing.
void ZUVGuidePagePlayController::stopPlayback() {
    if (statusObservation_) statusObservation_->invalidate();
    NSNotificationCenter::defaultCenter()->removeObserver(this, AVPlayerItemDidPlayToEndTimeNotification);
    if (player) {
        player->pause();
        player->replaceCurrentItemWithPlayerItem(nullptr);
    }
    playerItem.reset();
}

// Queued on the main queue, the switch runs after the current viewDidLoad() has returned. If the
// screen is gone by then, nothing happens.
void ZUVGuidePagePlayController::gotoAppSoon() {
    DispatchQueue::main()->async([weak = weakSelf()] {
        if (auto self = weak.lock()) self->gotoApp();
    });
}

void ZUVGuidePagePlayController::gotoApp() {
    // The end, a skip and a late failure may all come; the first one counts.
    if (wentToApp_) return;
    wentToApp_ = true;
    auto self = shared_from_this();  // the window lets go of this screen below
    UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    auto app = AppDelegate::shared();
    auto window = app ? app->window() : nullptr;
    if (!window) return;
    // The onboarding becomes the root by itself, while the main screen is wrapped in a navigation
    // controller.
    if (ZUVCustomInterestModel::showCustomInterest()) {
        window->setRootViewController(ZUVCustomInterestController::create());
    } else {
        window->setRootViewController(
            ZUVBaseNavigationController::createWithRootViewController(ZUVMainTabBarController::create()));
    }
}
