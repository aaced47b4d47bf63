/*
 * Runs the recording screen: a square camera preview on top, a control panel beneath it, and a
 * processing panel parked off the right edge that slides in to replace the controls. Loading
 * builds the views and the view model. Each appearance puts the controls back, makes a camera if
 * there is none, clears earlier clips and restores the beauty and music state, and the permission
 * checks follow once the view has appeared. The preview and the view model share one camera, which
 * disableCamera hands to both and takes back from both. Buttons, gestures and notifications name
 * their handlers by string, and lookupAction turns those strings into methods.
 */
#include "UI/Recording/ZUVCaptureViewController.h"

#include <cstdio>

#include "AVAudioSession.h"
#include "AVCaptureDevice.h"
#include "AVMediaFormat.h"
#include "ApplicationState.h"
#include "CaptureAuthorization.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Helpers/UIImage+m.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "UIAlertController.h"
#include "UIApplication.h"
#include "UIBarButtonItem.h"
#include "UIFont.h"
#include "UILongPressGestureRecognizer.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"
#include "URLOpener.h"

// Cuts every route by which something could still call into this object: notifications, delayed
// performs and the timer. The timer is held weakly, so lock() comes back empty if it has already
// gone.
ZUVCaptureViewController::~ZUVCaptureViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    NSObject::cancelPreviousPerformRequestsWithTarget(this);
    if (auto timer = accumulateVideoTimeTimer_.lock()) timer->invalidate();
    if (audioPlayer_) audioPlayer_->stop();
}

// Builds the model on first use, so callers never get null. camera_ may still be null at that
// point; disableCamera passes the real one on later.
const ZUVCaptureVideoViewModelPtr& ZUVCaptureViewController::viewModel() {
    if (!viewModel_) {
        viewModel_ = ZUVCaptureVideoViewModel::create();
        viewModel_->setCamera(camera_);
    }
    return viewModel_;
}

// Measured in points: a height of 480 counts as small, 568 does not.
bool ZUVCaptureViewController::isSmallScreen() { return UIScreen::mainScreen()->bounds().size.height <= 480; }

// The preference is kept per user, with uid 0 standing in when nobody is signed in. The key is
// built afresh on each call, so a change of user picks up that user's own setting. snprintf cuts
// the result at 47 characters plus the terminator.
std::string ZUVCaptureViewController::beautifyKey() {
    auto myself = ZUVPersonInfo::getMyself();
    char key[48];
    std::snprintf(key, sizeof key, kBeautifyKeyFormat, static_cast<unsigned long>(myself ? myself->uid : 0));
    return key;
}

// Loading and building --------------------------------------------------------------

void ZUVCaptureViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    auto center = NSNotificationCenter::defaultCenter();
    // Both notifications end in the same handler, so it can run twice when the app first loses
    // focus and is then terminated. shared_from_this() requires the controller to be owned by a
    // shared_ptr already, which rules out registering in the constructor.
    center->addObserver(shared_from_this(), "goToBackground:", UIApplicationWillTerminateNotification);
    center->addObserver(shared_from_this(), "goToBackground:", UIApplicationWillResignActiveNotification);
    setupUI();
    // Sound starts switched on; requestMicroPerssion turns it off again if the user refuses the
    // microphone.
    viewModel()->setOriginalSound(true);
}

void ZUVCaptureViewController::setupUI() {
    // The base class goes first because backBtn() is used right after it without a null check.
    ZUVVideoBaseViewController::setupUI();
    backBtn()->setImage(UIImage::imageNamed("guan_bi_"), UIControlStateNormal);
    backBtn()->setImage(UIImage::imageNamed("back_disabel"), UIControlStateDisabled);
    view()->setBackgroundColor(UIColor::whiteColor());
    const double width = UIScreen::mainScreen()->bounds().size.width;

    auto preview = ZVUCaptureViewPreview::create();
    preview->setFrame(CGRectMake(0, 0, width, width));
    preview->setBackgroundColor(UIColor::grayColor());
    preview->delegate = std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this());
    preview->viewModel = viewModel();
    // On a first load there is usually no camera yet. The preview then gets one from
    // disableCamera(false), by way of viewWillAppear.
    if (camera_) preview->setCamera(camera_);
    view()->addSubview(preview);
    previewView_ = preview;

    auto progress = ZUVCaptureProgressBar::create();
    progress->setMaxVideoDuration(5);
    // On small screens the bar starts 44 points lower, matching the case where viewWillAppear
    // makes the navigation bar translucent.
    progress->setFrame(CGRectMake(0, isSmallScreen() ? 44 : 0, width, 5));
    progress->setHidden(true);
    preview->addSubview(progress);
    progressBar_ = progress;

    // The preview is as high as it is wide, so its width is also the y at which the panel begins.
    // A 320 by 568 view leaves 568 - 320 = 248 points for the controls.
    buildControls(width);
    buildNavigationButtons();
}

void ZUVCaptureViewController::buildControls(double top) {
    const CGRect bounds = view()->bounds();
    const double width = UIScreen::mainScreen()->bounds().size.width;
    // Clamped so that a view shorter than the preview gives an empty panel, not a negative height.
    // The bounds may still change after loading, which is why the panels have a flexible height
    // and viewDidLayoutSubviews places the centre row again.
    const double height = std::max(0.0, bounds.size.height - top);
    const UIColorPtr panelColour = UIColor_Extend::colorWithHexString("212121");
    auto self = shared_from_this();

    auto panel = UIView::create(CGRectMake(0, top, width, height));
    panel->setBackgroundColor(panelColour);
    panel->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    view()->addSubview(panel);
    bottomView_ = panel;

    // Starts one screen width to the right and hidden; hideBottomView moves it in and out.
    auto processing = UIView::create(CGRectMake(width, top, width, height));
    processing->setBackgroundColor(panelColour);
    processing->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    processing->setHidden(true);
    view()->addSubview(processing);
    bottomProgressView_ = processing;

    auto label = UILabel::create(CGRectMake((width - 200) / 2, 15, 200, 14));
    label->setText(kPreparingText);
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextColor(UIColor::colorWithWhite(129 / 255.0, 1));
    label->setTextAlignment(NSTextAlignmentCenter);
    processing->addSubview(label);
    progressLabel_ = label;
    auto handling = ZUVHandlingProgressBar::create(CGRectMake(15, (height - 15) / 2, width - 30, 15));
    handling->setBgColor(UIColor::colorWithWhite(38 / 255.0, 1));
    handling->setHightlightColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    processing->addSubview(handling);
    bar_ = handling;

    // Adds a button to the control panel. A null selected image leaves that state without its own
    // picture, and a null action leaves the button without a touch target. The lambda captures by
    // reference, so it must not outlive this method.
    auto button = [&](CGRect frame, const char* normal, const char* selected, const char* action) {
        auto made = UIButton::buttonWithType(UIButtonTypeCustom);
        made->setFrame(frame);
        made->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
        if (selected) made->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
        if (action) made->addTarget(self, action, UIControlEventTouchUpInside);
        panel->addSubview(made);
        return made;
    };
    auto flash = button(CGRectMake(0, 0, 40, 40), "flashOff", "flashOn", "toggleflash:");
    flash->setHidden(ZUVCommonDefine::isPad());
    flashBtn_ = flash;
    cameraBtn_ = button(CGRectMake(width - 40, 0, 40, 40), "camearlPosition", nullptr, "togglePosition:");

    auto notify = UILabel::create(CGRectMake((width - 180) / 2, 13, 180, 14));
    notify->setFont(UIFont::systemFontOfSize(14));
    notify->setTextColor(UIColor_Extend::colorWithHexString("d6d6d6"));
    notify->setTextAlignment(NSTextAlignmentCenter);
    notify->setText(kHint);
    panel->addSubview(notify);
    notifyLabel_ = notify;

    // The dot shares the label's centre line: the label's middle is 13 + 7 = 20, and a 10 point
    // dot starting at 15 is centred on 20 too. Horizontally its centre lies 30 points left of the
    // middle of the screen.
    auto dot = UIView::create(CGRectMake(width / 2 - 30 - 5, 13 + 7 - 5, 10, 10));
    dot->setBackgroundColor(UIColor_Extend::colorWithHexString("e6453c"));
    dot->layer()->setCornerRadius(5);
    dot->setHidden(true);
    panel->addSubview(dot);
    dotView_ = dot;

    // The record button and what sits on its centre line.
    const double centreY = height / 2 - 2;
    // Centres a 75 point square on centreY. With a panel 248 high, centreY is 122 and the square
    // starts at 84.5. viewDidLayoutSubviews repeats these sizes and offsets, so change both places
    // together.
    const CGRect shootFrame = CGRectMake((width - 75) / 2, centreY - 37.5, 75, 75);
    auto ring = UIImageView::create(shootFrame);
    ring->setImage(UIImage::imageNamed("captureAnimation"));
    ring->setHidden(true);
    panel->addSubview(ring);
    animationImage_ = ring;
    // No touch action is given because the two recognizers below drive this button. Adding one as
    // well would report a single tap twice.
    auto shoot = button(shootFrame, "shootBtn", "shootingBtn", nullptr);
    shoot->setImage(UIImage::imageNamed("longPressBtn"), UIControlStateDisabled);
    tapRecognizer_ = UITapGestureRecognizer::create(self, "captureHandle:");
    auto longPress = UILongPressGestureRecognizer::create(self, "captureHandle:");
    // A press counts as long after 0.2 seconds, provided the finger strays no more than 10 points
    // before then. Both recognizers call captureHandle:, which therefore has to tell them apart by
    // its sender.
    longPress->minimumPressDuration = 0.2;
    longPress->allowableMovement = 10;
    longPressRecognizer_ = longPress;
    shoot->addGestureRecognizer(tapRecognizer_);
    shoot->addGestureRecognizer(longPressRecognizer_);
    shootBtn_ = shoot;

    auto remove = button(CGRectMake(40, centreY - 25, 50, 50), "shan_chu_", nullptr, "deleteVideo:");
    remove->setHidden(true);
    deleteBtn_ = remove;
    auto save = button(CGRectMake(width - 40 - 50, centreY - 25, 50, 50), "gou__dian_ji_", nullptr, "saveVideo:");
    save->setImage(UIImage::imageNamed("gou_"), UIControlStateDisabled);
    save->setHidden(true);
    saveBtn_ = save;

    // The music-title button over the picture: the chosen song's name.
    auto title = UIButton::buttonWithType(UIButtonTypeCustom);
    // Added to the main view after the preview, so it is drawn on top of the picture. The right
    // edge sits 10 points in from the screen edge, and showChosenMusic relies on that edge when it
    // resizes the button.
    title->setFrame(CGRectMake(width - 10 - 200, isSmallScreen() ? 80 : 15, 200, 30));
    title->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    title->titleLabel()->setNumberOfLines(1);
    title->titleLabel()->setLineBreakMode(NSLineBreakByTruncatingTail);
    title->setImage(UIImage::imageNamed("yin_le__xiao_icon"), UIControlStateNormal);
    // Opposite left and right insets shift the icon by 5 points and the title by 10 without
    // shrinking either. The content inset of 20 on the right keeps room for the shifted title.
    title->setImageEdgeInsets(UIEdgeInsetsMake(0, 5, 0, -5));
    title->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, -10));
    title->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 20));
    title->setBackgroundImage(UIImage_m::imageWithColor(UIColor::colorWithWhite(0, 0.4)), UIControlStateNormal);
    title->layer()->setCornerRadius(15);
    // The corner radius alone would not trim the background image; clipping does. A radius of 15
    // on a height of 30 gives fully round ends.
    title->setClipsToBounds(true);
    title->setHidden(true);
    title->addTarget(self, "p_selectMusic:", UIControlEventTouchUpInside);
    view()->addSubview(title);
    selectMusicBtn_ = title;
}

void ZUVCaptureViewController::buildNavigationButtons() {
    auto self = shared_from_this();
    auto button = [&](const char* normal, const char* selected, const char* action) {
        auto made = UIButton::buttonWithType(UIButtonTypeCustom);
        made->setFrame(CGRectMake(0, 0, 30, 20));
        made->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
        made->setImage(UIImage::imageNamed(selected), UIControlStateSelected);
        made->addTarget(self, action, UIControlEventTouchUpInside);
        return made;
    };
    auto music = button("alreayMusic", "tian_jia_yin_le_", "p_selectMusic:");
    // Selected means the original sound is off: requestMicroPerssion pairs setSelected(true) with
    // setOriginalSound(false).
    auto original = button("da_kai_yuan_yin_", "guan_bi_yuan_yin_", "openMicroSound:");
    auto beauty = button("beutify_close", "beutify_open", "openBeautify:");
    // Right-hand items are laid out from the edge inwards, so the spacer is outermost and the
    // beauty button ends up furthest left.
    navigationItem()->setRightBarButtonItems({UIBarButtonItem::createFixedSpace(kRightSpace),
                                              UIBarButtonItem::createWithCustomView(music),
                                              UIBarButtonItem::createWithCustomView(original),
                                              UIBarButtonItem::createWithCustomView(beauty)});
    musicBtn_ = music;
    originalBtn_ = original;
    beutifyBtn_ = beauty;
}

void ZUVCaptureViewController::viewDidLayoutSubviews() {
    ZUVVideoBaseViewController::viewDidLayoutSubviews();
    // The record button's row keeps to the panel's middle whatever height
    // the panel ends up with.
    auto panel = bottomView();
    // Layout can run before the panel has been built.
    if (!panel) return;
    const CGSize size = panel->bounds().size;
    const double centreY = size.height / 2 - 2;
    const CGRect shootFrame = CGRectMake((size.width - 75) / 2, centreY - 37.5, 75, 75);
    if (auto shoot = shootBtn()) shoot->setFrame(shootFrame);
    if (auto ring = animationImage()) {
        // Bounds and centre stay meaningful while a view carries a transform, whereas its frame
        // does not, so the ring is placed this way and not like the buttons.
        ring->setBounds(CGRectMake(0, 0, 75, 75));
        ring->setCenter(CGPointMake(CGRectGetMidX(shootFrame), CGRectGetMidY(shootFrame)));
    }
    if (auto remove = deleteBtn()) remove->setFrame(CGRectMake(40, centreY - 25, 50, 50));
    if (auto save = saveBtn()) save->setFrame(CGRectMake(size.width - 40 - 50, centreY - 25, 50, 50));
    if (auto handling = bar()) handling->setFrame(CGRectMake(15, (size.height - 15) / 2, size.width - 30, 15));
}

// Appearing -------------------------------------------------------------------------

void ZUVCaptureViewController::viewWillAppear(bool animated) {
    ZUVVideoBaseViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (isSmallScreen() && navigation) {
        navigation->navigationBar()->setBackgroundImage(UIImage::imageNamed("naviBar"));
        navigation->navigationBar()->setTranslucent(true);
        UIApplication::sharedApplication()->setStatusBarHidden(true, UIStatusBarAnimationNone);
    }
    // Must come before the beauty setting is applied, because this is where a missing camera is
    // created and given to the preview.
    prepareForReCapture();
    // A user who has never set this gets false, so the effect starts off.
    const bool beauty = NSUserDefaults::standardUserDefaults()->boolForKey(beautifyKey());
    if (auto button = beutifyBtn()) button->setSelected(beauty);
    if (auto preview = previewView()) preview->toggleBeautify(beauty);
    showChosenMusic();
}

// Brings both music buttons in line with music_. A null song and one marked as no music are
// treated alike: the title is hidden and the toolbar button is unselected.
void ZUVCaptureViewController::showChosenMusic() {
    const bool chosen = music_ && !music_->isNonMusic();
    if (auto music = musicBtn()) music->setSelected(chosen);
    auto title = selectMusicBtn();
    if (!title) return;
    title->setHidden(!chosen);
    if (!chosen) return;
    title->setTitle(music_->name, UIControlStateNormal);
    // As wide as the name needs, at most 200, the right edge kept.
    CGRect frame = title->frame();
    // The right edge is read before the width changes, so repeated calls never make the button
    // drift. On a 320 point screen the edge is 110 + 200 = 310; a name needing 120 points moves
    // the origin to 190.
    const double right = CGRectGetMaxX(frame);
    frame.size.width = std::min(200.0, title->sizeThatFits(CGSizeMake(200, frame.size.height)).width);
    frame.origin.x = right - frame.size.width;
    title->setFrame(frame);
}

// Returns the screen to its state before a take. An existing camera is kept, and the model is
// reset only if it holds clips.
void ZUVCaptureViewController::prepareForReCapture() {
    if (backBtn()) backBtn()->setEnabled(true);
    hideBottomView(false);
    if (!camera_) disableCamera(false);
    if (!viewModel()->videosArray().empty()) viewModel()->resetVideo();
}

void ZUVCaptureViewController::viewDidAppear(bool animated) {
    ZUVVideoBaseViewController::viewDidAppear(animated);
    // Asked for here and not while loading, because by now the view is on screen and an alert can
    // appear over it. Both results are ignored, so a refusal does not stop the rest of the setup.
    requestCameraAuthority();
    requestMicroPerssion();
    if (auto preview = previewView()) preview->selectTheDafaultFilter();
}

void ZUVCaptureViewController::viewDidDisappear(bool animated) {
    ZUVVideoBaseViewController::viewDidDisappear(animated);
    // Undoes the changes viewWillAppear made for small screens. The bar's translucency and
    // background are reset on every screen size, so the next controller gets an opaque dark bar.
    if (isSmallScreen()) UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
        navigation->navigationBar()->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor_Extend::colorWithHexString("212121")));
    }
}

// Passing true releases the camera, and may be repeated without effect; passing false creates one
// unless it already exists. On release the preview lets go first, then the remaining targets are
// removed, and last the model's reference is cleared, so neither is left holding a camera this
// controller has dropped.
void ZUVCaptureViewController::disableCamera(bool disable) {
    if (disable) {
        if (auto preview = previewView()) preview->setCamera(nullptr);
        if (camera_) camera_->removeAllTargets();
        camera_ = nullptr;
        viewModel()->setCamera(nullptr);
        return;
    }
    if (camera_) return;
    camera_ = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
    // Creation can fail. camera_ then stays null, and the next viewWillAppear tries again through
    // prepareForReCapture.
    if (!camera_) return;
    camera_->setOutputImageOrientation(UIInterfaceOrientationPortrait);
    camera_->setHorizontallyMirrorRearFacingCamera(false);
    // The front camera is mirrored so that users see themselves as in a mirror; the rear one shows
    // the scene as it is.
    camera_->setHorizontallyMirrorFrontFacingCamera(true);
    if (auto preview = previewView()) preview->setCamera(camera_);
    viewModel()->setCamera(camera_);
}

// Swaps the control panel for the processing panel. Hiding is animated, while showing again takes
// effect at once. Does nothing until both panels exist.
void ZUVCaptureViewController::hideBottomView(bool hide) {
    auto panel = bottomView();
    auto processing = bottomProgressView();
    if (!panel || !processing) return;
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto moveTo = [](const UIViewPtr& view, double x) {
        CGRect frame = view->frame();
        frame.origin.x = x;
        view->setFrame(frame);
    };
    if (!hide) {
        panel->setHidden(false);
        moveTo(panel, 0);
        moveTo(processing, width);
        processing->setHidden(true);
        return;
    }
    // Has to be visible before the slide starts, or the controls would leave with nothing seen
    // coming in.
    processing->setHidden(false);
    std::weak_ptr<UIView> weakPanel = panel;
    UIView::animateWithDuration(
        kPanelSlideDuration,
        [=] {
            moveTo(panel, -width);
            moveTo(processing, 0);
        },
        [weakPanel](bool) {
            // Only when the processing panel is still the one shown.
            if (auto shown = weakPanel.lock(); shown && shown->frame().origin.x < 0) shown->setHidden(true);
        });
}

// Permissions -----------------------------------------------------------------------

bool ZUVCaptureViewController::requestCameraAuthority() {
    // Only a restricted or denied status counts as a refusal. A status not yet determined also
    // returns true, and no permission prompt is triggered here.
    const AVAuthorizationStatus status = CaptureAuthorization::statusForMediaType(AVMediaTypeVideo);
    if (status == AVAuthorizationStatusRestricted || status == AVAuthorizationStatusDenied) {
        // clickedButtonAtIndex recognises this alert by its message text, so both places must use
        // the same constant.
        auto alert = ZUVAlert::create(std::nullopt, std::string(kCameraDeniedMessage),
                                      std::dynamic_pointer_cast<ZUVAlertDelegate>(shared_from_this()), {"确定"});
        alert->show();
        return false;
    }
    return true;
}

bool ZUVCaptureViewController::requestMicroPerssion() {
    // Held weakly because the user may leave before answering; the reply then finds no controller
    // and is dropped.
    std::weak_ptr<ZUVCaptureViewController> weakSelf = std::static_pointer_cast<ZUVCaptureViewController>(shared_from_this());
    AVAudioSession::sharedInstance()->requestRecordPermission([weakSelf](bool granted) {
        if (granted) return;
        // The reply may arrive off the main thread, and buttons and alerts may only be touched on
        // it.
        DispatchQueue::main()->async([weakSelf] {
            auto self = weakSelf.lock();
            if (!self) return;
            if (auto original = self->originalBtn()) original->setSelected(true);
            self->viewModel()->setOriginalSound(false);
            self->showSystemAlert(kMicrophoneDeniedMessage, "关闭");
        });
    });
    // The reply comes later on the session's own queue: the answer stands.
    return true;
}

void ZUVCaptureViewController::showSystemAlert(const std::string& message, const std::string& cancelTitle) {
    auto alert = UIAlertController::create("", message, UIAlertControllerStyleAlert);
    alert->addAction(UIAlertAction::create(cancelTitle, UIAlertActionStyleCancel));
    UIViewControllerPtr presenter = std::static_pointer_cast<UIViewController>(shared_from_this());
    // A controller that is already presenting another cannot present a second one, so the search
    // goes from the window's root to the topmost presented controller. Without a key window this
    // controller presents the alert itself; with a window but no root, no alert is shown.
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        presenter = window->rootViewController();
        while (presenter && presenter->presentedViewController()) presenter = presenter->presentedViewController();
    }
    if (presenter) presenter->presentViewController(alert, true, nullptr);
}

void ZUVCaptureViewController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    if (!alertView || !alertView->message()) return;
    if (*alertView->message() == kCameraDeniedMessage) {
        // The settings URL exists from iOS 8 on; earlier systems just close the alert. The index
        // is not checked, as this alert has a single button.
        if (Common::isSystemVersionAtLeast(8.0f)) {
            if (auto settings = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
                UIApplication::sharedApplication()->openURL(*settings);
        }
    } else if (*alertView->message() == kDiscardMessage && index == 1) {
        // Button 1 confirms discarding; any other index leaves the clips alone. The camera is
        // detached from the preview and the model before the screen goes away and the clips are
        // deleted.
        disableCamera(true);
        dismissRecordingFlow();
        viewModel()->deleteAllVideos();
    }
}

void ZUVCaptureViewController::dismissRecordingFlow() {
    // Dismissing through the navigation controller closes the whole presented stack, not just this
    // screen. Without one, nothing happens.
    if (auto navigation = navigationController()) navigation->dismissViewControllerAnimated(true, nullptr);
}

// The preview -----------------------------------------------------------------------

void ZUVCaptureViewController::didSelectedFilter(const std::shared_ptr<ZVUCaptureViewPreview>&,
                                                 const std::shared_ptr<FrameFilter>& filter) {
    selectedFilter_ = filter;
}

// Resolves the action strings given to buttons, recognizers and notifications. A key must match
// its string exactly, colon included, so a renamed action has to be changed in both places. Names
// not listed here go to the base class, and the result is false if that does not know them either.
bool ZUVCaptureViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCaptureViewController> actions{
        {"captureHandle:", &ZUVCaptureViewController::captureHandle},
        {"deleteVideo:", &ZUVCaptureViewController::deleteVideo},
        {"openBeautify:", &ZUVCaptureViewController::openBeautify},
        {"openMicroSound:", &ZUVCaptureViewController::openMicroSound},
        {"toggleflash:", &ZUVCaptureViewController::toggleflash},
        {"togglePosition:", &ZUVCaptureViewController::togglePosition},
        {"p_selectMusic:", &ZUVCaptureViewController::p_selectMusic},
        {"saveVideo:", &ZUVCaptureViewController::saveVideo},
        {"goToBackground:", &ZUVCaptureViewController::goToBackground},
        {"addTime:", &ZUVCaptureViewController::addTime},
        {"handleTailProgress:", &ZUVCaptureViewController::handleTailProgress},
        {"backAction:", &ZUVCaptureViewController::backAction}};
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}
