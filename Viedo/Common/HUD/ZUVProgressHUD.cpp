/*
 * Runs one shared loading box and forwards short messages to the toast HUD. Each progress call
 * first takes down the earlier showing, then sets the title, which fixes the box's width, then
 * attaches the box, lays it out and starts the spin. The box, its text and its current shade live
 * in the single instance from createHud, so a second caller changes what the first one sees.
 */
#include "Common/HUD/ZUVProgressHUD.h"

#include <cfloat>
#include <cmath>

#include "CABasicAnimation.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "NSString+Drawing.h"
#include "SingletonRegistry.h"
#include "ToastHUD.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// In the box of 100 points the image covers 20 to 50 from the top and the text ends at 80, so 30
// points are left for the text and its gap.
constexpr double kHUDImageSize = 30;
constexpr double kHUDImageTop = 20;
constexpr double kHUDLabelBottom = 20;
constexpr double kHUDTextPadding = 20;
constexpr double kHUDSpinDuration = 0.5;
constexpr double kToastMinimumTime = 1.2;

void showToast(const char* imageName, const std::string& status) {
    // Both settings are defaults of the whole toast HUD, so they are set again before each toast.
    ToastHUD::setDefaultStyle(ToastHUDStyleDark);
    ToastHUD::setMinimumDismissTimeInterval(kToastMinimumTime);
    ToastHUD::showImage(UIImage::imageNamed(imageName), status);
}

}  // namespace

std::shared_ptr<ZUVProgressHUD> ZUVProgressHUD::createHud() {
    return SingletonRegistry::shared<ZUVProgressHUD>([] { return createObject<ZUVProgressHUD>(); });
}

bool ZUVProgressHUD::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBounds(CGRectMake(0, 0, kBaseWidth, kHeight));
    setBackgroundColor(UIColor::blackColor());
    setAlpha(0.9);
    layer()->setCornerRadius(15);

    rotationImageView_ = UIImageView::create(CGRectMake(0, 0, kHUDImageSize, kHUDImageSize));
    rotationImageView_->setImage(UIImage::imageNamed("myCenterRefresh"));
    addSubview(rotationImageView_);

    label_ = UILabel::create();
    label_->setTextColor(UIColor::whiteColor());
    label_->setFont(MakeSystemFont(13));
    label_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(label_);
    return true;
}

void ZUVProgressHUD::setTitle(const std::string& title) {
    title_ = title;
    if (!label_) return;
    label_->setText(title);
    // Measured with the label's own font of 13 points; change both together. A text 150 wide gives
    // a box of 170, one of 100 keeps the base 110.
    double textWidth = NSString_Drawing::sizeWithAttributes(title, {{NSFontAttributeName, MakeSystemFont(13)}}).width;
    width = textWidth > kBaseWidth ? textWidth + kHUDTextPadding : kBaseWidth;
    // Bounds, not frame: the box keeps its centre.
    setBounds(CGRectMake(0, 0, width, height));
    setNeedsLayout();
}

void ZUVProgressHUD::layoutSubviews() {
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    rotationImageView_->setFrame(
        CGRectMake((size.width - kHUDImageSize) / 2, kHUDImageTop, kHUDImageSize, kHUDImageSize));
    label_->sizeToFit();
    CGSize text = label_->bounds().size;
    label_->setFrame(CGRectMake((size.width - text.width) / 2, size.height - kHUDLabelBottom - text.height, text.width,
                                text.height));
    // The screen's centre in the host's coordinates: inside a view that is
    // the view's own centre only when it has the screen's size.
    CGRect screen = UIScreen::mainScreen()->bounds();
    setCenter(CGPointMake(screen.size.width / 2, screen.size.height / 2));
}

void ZUVProgressHUD::show(const UIViewPtr& view) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window || !view) return;
    CGRect screen = UIScreen::mainScreen()->bounds();
    shadeView_ = UIView::create(CGRectMake(0, 0, screen.size.width, screen.size.height));
    shadeView_->setBackgroundColor(UIColor::blackColor());
    shadeView_->setAlpha(0.4);
    window->addSubview(shadeView_);
    window->addSubview(view);
    setHidden(false);
    setNeedsLayout();
    // Places the box now, so the spin starts with image and text already in position.
    layoutIfNeeded();
    startAnimation();
}

void ZUVProgressHUD::startAnimation() {
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // A full turn ends at the angle it began with, so the repeats join without a jump.
    spin->toValue = static_cast<double>(static_cast<float>(2 * M_PI));
    spin->duration = kHUDSpinDuration;
    spin->cumulative = true;
    spin->repeatCount = FLT_MAX;  // for as long as it is shown
    // Adding under the same key replaces a spin still running instead of stacking a second one.
    rotationImageView_->layer()->addAnimation(spin, "animation");
}

void ZUVProgressHUD::stopAnimation() {
    rotationImageView_->layer()->removeAllAnimations();
    setHidden(true);
    // The shade is missing until show has first run. Afterwards the old one stays in shadeView_,
    // off the window, until show makes the next.
    if (shadeView_) shadeView_->setHidden(true);
    removeFromSuperview();
    if (shadeView_) shadeView_->removeFromSuperview();
}

void ZUVProgressHUD::showProgressWithStatus(const std::string& status) {
    // Without this, show would overwrite shadeView_ while the earlier shade was still on the
    // window, and the HUD could no longer remove it.
    dismissProgress();
    auto hud = createHud();
    hud->setTitle(status);
    hud->show(hud);
}

void ZUVProgressHUD::showProgressWithStatusInView(const std::string& status, const UIViewPtr& view) {
    dismissProgress();
    auto hud = createHud();
    hud->setTitle(status);
    // With no view the earlier showing is already gone and the new title kept, but nothing
    // appears.
    if (!view) return;
    view->addSubview(hud);
    hud->setHidden(false);
    hud->setNeedsLayout();
    hud->layoutIfNeeded();
    hud->startAnimation();
}

void ZUVProgressHUD::dismissProgress() {
    createHud()->stopAnimation();
}

void ZUVProgressHUD::showErrorMessageWithStatus(const std::string& status) {
    showToast("error", status);
}

void ZUVProgressHUD::showSuccessMessageWithStatus(const std::string& status) {
    showToast("success", status);
}
