/*
 * Hosts the camera and album screens as child controllers and swaps their views under one tab bar.
 * setupUI adds the children and the bar before it first calls switchVC, which needs all three. A
 * tap enters through selectBtn: switchVC exchanges the views and bar items, then the underline
 * slides over. The children report back through delegate calls, which move the tab bar or the
 * progress panel by changing constraints and animating the layout. Children and subviews are held
 * weakly here, owned by the child list and view tree, so each getter is checked for null before
 * use.
 */
#include "UI/Viedo/ZUVFetchVideoViewController.h"

#include <cstdio>

#include "Common/Alert/ZUVAlert.h"
#include "Common/Helpers/UIImage+m.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "ALAssetsLibrary.h"
#include "DispatchQueue.h"
#include "NSNotificationCenter.h"
#include "UI/Recording/ZUVAlbumVideoViewController.h"
#include "UI/Recording/ZUVCaptureViewController.h"
#include "UI/Recording/ZUVHandlingProgressBar.h"
#include "UIApplication.h"
#include "UIFont.h"
#include "UINavigationBar.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "URLOpener.h"

namespace {

// Takes channels from 0 to 255 and scales them to 0 to 1; the division by 255.0 keeps it in
// floating point, so 51 gives 0.2 and not 0.
UIColorPtr rgb(int red, int green, int blue) {
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}

}  // namespace

ZUVFetchVideoViewController::~ZUVFetchVideoViewController() {
    // Passes the raw pointer because shared_from_this() can no longer be used once destruction has
    // begun.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUVFetchVideoViewController::viewDidLoad() {
    ZUVVideoBaseViewController::viewDidLoad();
    setupUI();
    // The observer is registered by action name, so "handleIos7:" must stay in the table of
    // lookupAction.
    NSNotificationCenter::defaultCenter()->addObserver(shared_from_this(), "handleIos7:", kPublishClosedNotification);
}

void ZUVFetchVideoViewController::setupUI() {
    // No back button of its own: the children's bar items stand in the bar.
    view()->setBackgroundColor(UIColor::whiteColor());
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor_Extend::colorWithHexString("212121")));
        navigation->setNavigationBarHidden(false, false);
    }
    navigationItem()->setHidesBackButton(true);

    auto self = std::static_pointer_cast<ZUVFetchVideoViewController>(shared_from_this());
    auto album = ZUVAlbumVideoViewController::create();
    // Both delegates are weak: the container owns its children, and a strong pointer back would
    // form a cycle that keeps all of them alive.
    album->delegate = std::weak_ptr<ZUVAlbumVideoViewControllerDelegate>(self);
    addChildViewController(album);
    albumVC_ = album;
    auto camera = ZUVCaptureViewController::create();
    camera->delegate = std::weak_ptr<ZUVCaptureViewControllerDelegate>(self);
    addChildViewController(camera);
    cameraVC_ = camera;

    const UIViewPtr root = view();
    const double halfWidth = UIScreen::mainScreen()->bounds().size.width / 2;
    auto bar = UIView::create();
    bar->setBackgroundColor(UIColor_Extend::colorWithHexString("212121"));
    // Stays hidden until viewWillAppear reveals it.
    bar->setHidden(true);
    root->addSubview(bar);
    bar->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(root);
        make.height.equalTo(kBarHeight);
    });
    bottomContainer_ = bar;

    auto cameraButton = buildButton("selectBtn:", "拍摄");
    cameraButton->setTag(kCameraTag);
    bar->addSubview(cameraButton);
    cameraButton->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(bar);
        // Leaves 2 points under the buttons for the underline: in the 44 point bar a button is 42
        // high.
        make.bottom.equalTo(bar).offset(-2);
        // The right edge is the bar's moved left by half the screen: at a width of 320 the camera
        // button spans 0 to 160 and the album button, equal in size, 160 to 320.
        make.right.equalTo(bar).offset(-halfWidth);
    });
    cameraBtn_ = cameraButton;
    // Opens the camera tab. It must come after cameraVC_, albumVC_ and bottomContainer_ are set,
    // since switchVC otherwise marks the button selected and returns without showing a view.
    // selectBtn is not used here because the underline does not exist yet; its first constraints
    // below put it under this button.
    switchVC(cameraButton);

    auto albumButton = buildButton("selectBtn:", "相册");
    albumButton->setTag(kAlbumTag);
    bar->addSubview(albumButton);
    albumButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(cameraButton);
        make.left.equalTo(cameraButton->mas_right());
        make.bottom.equalTo(cameraButton);
    });
    albumBtn_ = albumButton;

    auto line = UIView::create();
    line->setBackgroundColor(rgb(221, 46, 47));
    bar->addSubview(line);
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(cameraButton);
        make.top.equalTo(cameraButton->mas_bottom());
        make.bottom.equalTo(bar);
    });
    bottomLine_ = line;

    auto mask = UIView::create();
    mask->setBackgroundColor(UIColor::blackColor());
    mask->setAlpha(0);
    // Touches pass through the mask to the views beneath, whether it is clear or dimmed.
    mask->setUserInteractionEnabled(false);
    root->addSubview(mask);
    mask->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(root);
        // Overlaps the raised panel by 16 points. With a root 568 high the mask ends at 468 and
        // the panel starts at 452; the panel is added later and so covers the overlap, leaving no
        // undimmed gap between them.
        make.bottom.equalTo(root).offset(-100);
    });
    maskView_ = mask;

    auto panel = UIView::create();
    panel->setBackgroundColor(rgb(25, 25, 25));
    root->addSubview(panel);
    panel->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(root);
        make.height.equalTo(kPanelHeight);
        // Parks the panel just below the visible area; showProgressPanel swaps this top constraint
        // for a bottom one to raise it.
        make.top.equalTo(root->mas_bottom());
    });
    progressContainer_ = panel;

    auto label = UILabel::create();
    label->setText(kProgressText);
    label->setTextColor(rgb(129, 129, 129));
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextAlignment(NSTextAlignmentCenter);
    panel->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(200, 14));
        make.top.equalTo(panel).offset(15);
        make.centerX.equalTo(panel);
    });
    progressLabel_ = label;

    auto progress = ZUVHandlingProgressBar::create();
    progress->setBgColor(rgb(38, 38, 38));
    progress->setHightlightColor(UIColor_Extend::colorWithHexString("e6453c"));
    panel->addSubview(progress);
    progress->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(panel);
        make.width.equalTo(UIScreen::mainScreen()->bounds().size.width - 30);
        make.height.equalTo(10);
    });
    progressBar_ = progress;
}

std::shared_ptr<UIButton> ZUVFetchVideoViewController::buildButton(const std::string& action, const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->setTitleColor(rgb(130, 130, 130), UIControlStateNormal);
    button->setTitleColor(rgb(185, 43, 43), UIControlStateSelected);
    // Touch down switches the tab as the finger lands, not when it lifts. The action name is
    // resolved through lookupAction.
    button->addTarget(shared_from_this(), action, UIControlEventTouchDown);
    return button;
}

void ZUVFetchVideoViewController::viewWillAppear(bool animated) {
    // The dark, solid bar of the recording flow, under which the picture starts.
    if (auto navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
        navigation->navigationBar()->setBackgroundImage(
            UIImage_m::imageWithColor(UIColor_Extend::colorWithHexString("212121")));
    }
    ZUVVideoBaseViewController::viewWillAppear(animated);
    if (auto bar = bottomContainer()) bar->setHidden(false);
}

// True only up to a screen height of 480 points, where the picture needs the room; at 568 the
// status bar stays.
bool ZUVFetchVideoViewController::prefersStatusBarHidden() const {
    return UIScreen::mainScreen()->bounds().size.height <= 480;
}

// Tabs ----------------------------------------------------------------------------------

void ZUVFetchVideoViewController::selectBtn(const NSObjectPtr& sender) {
    // A null sender, or one that is not a button, is ignored.
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    switchVC(button);
    auto line = bottomLine();
    auto bar = bottomContainer();
    if (!line || !bar) return;
    // Remade rather than updated, because the underline is now tied to a different button and an
    // update only changes the constants of existing constraints. Laying out the bar inside the
    // animation is what makes the line slide.
    line->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(button);
        make.top.equalTo(button->mas_bottom());
        make.bottom.equalTo(bar);
    });
    UIView::animateWithDuration(kUnderlineDuration, [bar] { bar->layoutIfNeeded(); });
}

void ZUVFetchVideoViewController::switchVC(const std::shared_ptr<UIButton>& button) {
    auto previous = selectedBtn();
    // Selection below is flipped, not set, so letting the current button through again would
    // switch its highlight off twice over.
    if (!button || button == previous) return;
    button->setSelected(!button->isSelected());
    if (previous) previous->setSelected(!previous->isSelected());
    selectedBtn_ = button;

    auto camera = captureViewController();
    auto album = albumViewController();
    auto bar = bottomContainer();
    // The selection is already recorded at this point, so a later call with the same button
    // returns early.
    if (!camera || !album || !bar) return;
    const UIViewPtr root = view();
    auto self = std::static_pointer_cast<ZUVFetchVideoViewController>(shared_from_this());
    if (button->tag() == kCameraTag) {
        buildTitleView("");
        camera->disableCamera(false);
        // Placed below the bar so that the tabs stay on top of the full-screen picture. The view
        // has to be in the root before it is constrained to it, and the constraints are made again
        // on each switch because removing a view from its superview drops them.
        root->insertSubviewBelowSubview(camera->view(), bar);
        camera->view()->mas_remakeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(root); });
        camera->didMoveToParentViewController(self);
        album->view()->removeFromSuperview();
        // The child is not on the navigation stack itself, so its own items would not appear; they
        // are copied to the container's item. This follows the use of camera->view(), which loads
        // the view and lets items created during loading exist.
        navigationItem()->setRightBarButtonItems(camera->navigationItem()->rightBarButtonItems());
        navigationItem()->setLeftBarButtonItems(camera->navigationItem()->leftBarButtonItems());
        return;
    }
    const ALAuthorizationStatus status = ALAssetsLibrary::authorizationStatus();
    // Only a refusal or a restriction raises the alert; an undecided status passes. The tab is
    // switched in either case, and clickedButtonAtIndex handles the alert's button.
    if (status == ALAuthorizationStatusRestricted || status == ALAuthorizationStatusDenied) {
        ZUVAlert::create(std::nullopt, std::string(kPhotoDeniedMessage),
                         std::weak_ptr<ZUVAlertDelegate>(std::static_pointer_cast<ZUVAlertDelegate>(self)), {"确定"})
            ->show();
    }
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    buildTitleView(kAlbumTitle);
    // Stops the camera while its view is off screen; the camera branch reverses this with false.
    camera->disableCamera(true);
    root->insertSubviewBelowSubview(album->view(), bar);
    album->view()->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(root);
        // The album ends where the tab bar begins, so its last row is not covered: in a root 568
        // high it stops at 524. The camera view runs beneath the bar instead.
        make.bottom.equalTo(root).offset(-kBarHeight);
    });
    album->didMoveToParentViewController(self);
    camera->view()->removeFromSuperview();
    navigationItem()->setRightBarButtonItems(album->navigationItem()->rightBarButtonItems());
}

void ZUVFetchVideoViewController::animateBottomBar(bool show) {
    auto bar = bottomContainer();
    if (!bar) return;
    const UIViewPtr root = view();
    // Only the offset of the existing bottom constraint changes: 0 rests the bar on the edge, 44
    // moves it its full height below.
    bar->mas_updateConstraints([&](ConstraintMaker& make) { make.bottom.equalTo(root).offset(show ? 0 : kBarHeight); });
    UIView::animateWithDuration(kSlideDuration, [root] { root->layoutIfNeeded(); });
}

void ZUVFetchVideoViewController::didStartShoot(const std::shared_ptr<ZUVCaptureViewController>&, bool begin) {
    // `begin` is handed on as `show`, so true brings the tab bar up and false slides it away.
    animateBottomBar(begin);
}

// Copy progress -------------------------------------------------------------------------

void ZUVFetchVideoViewController::didStartImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) {
    showProgressPanel(true);
}

void ZUVFetchVideoViewController::updateProgress(const std::shared_ptr<ZUVAlbumVideoViewController>&, double progress) {
    if (auto bar = progressBar()) bar->updateProgress(progress);
    char text[64];
    // `progress` is a fraction from 0 to 1, and "%.f" rounds to whole percents: 0.426 shows as 43
    // %. The text takes 23 bytes at 100 %, well within the buffer.
    std::snprintf(text, sizeof text, "%s：%.f %%", kProgressText, progress * 100);
    if (auto label = progressLabel()) label->setText(text);
}

void ZUVFetchVideoViewController::didFinishImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) {
    showProgressPanel(false);
}

void ZUVFetchVideoViewController::showProgressPanel(bool show) {
    auto panel = progressContainer();
    auto mask = maskView();
    if (!panel || !mask) return;
    const UIViewPtr root = view();
    // Raising and lowering use different anchors, so the old set is removed first; top and bottom
    // held together would conflict with the fixed height.
    panel->mas_remakeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(root);
        make.height.equalTo(kPanelHeight);
        if (show)
            make.bottom.equalTo(root);
        else
            make.top.equalTo(root->mas_bottom());
    });
    // Mask and panel change in one animation, so the dimming keeps pace with the slide.
    UIView::animateWithDuration(kSlideDuration, [root, mask, show] {
        mask->setAlpha(show ? kMaskAlpha : 0);
        root->layoutIfNeeded();
    });
}

// Alerts and closing --------------------------------------------------------------------

void ZUVFetchVideoViewController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>&, int64_t) {
    // The settings URL exists only from iOS 8 on; on older systems the alert merely closes. The
    // index is not needed, as the alert has a single button.
    if (!Common::isSystemVersionAtLeast(8.0f)) return;
    if (auto settings = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
        UIApplication::sharedApplication()->openURL(*settings);
}

void ZUVFetchVideoViewController::handleIos7(const NSObjectPtr&) {
    // Held weakly so that the queued block does not prolong the container's life.
    std::weak_ptr<ZUVFetchVideoViewController> weakSelf =
        std::static_pointer_cast<ZUVFetchVideoViewController>(shared_from_this());
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            // UIKit dismisses the screen presented over a controller first, or the controller
            // itself if there is none. With one screen above, the first call removes it without
            // animation and the second closes the container, animated.
            self->dismissViewControllerAnimated(false, nullptr);
            self->dismissViewControllerAnimated(true, nullptr);
        }
        // Outside the check on purpose: the status bar comes back even when the container is
        // already gone.
        UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    });
}

// Own names are tried first, then the base's, which adds "backAction:". A new target or observer
// name has to be entered here.
bool ZUVFetchVideoViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFetchVideoViewController> actions{
        {"selectBtn:", &ZUVFetchVideoViewController::selectBtn},
        {"handleIos7:", &ZUVFetchVideoViewController::handleIos7}};
    return actions.find(this, name, handler) || ZUVVideoBaseViewController::lookupAction(name, handler);
}
