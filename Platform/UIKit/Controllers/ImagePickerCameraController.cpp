/*
 * Builds a black screen with a control bar at the bottom, whose two buttons reach takePicture and
 * cancelAction by name. Both methods find the picker by casting the navigation controller, so they
 * do nothing outside a UIImagePickerController. viewDidLoad creates the views, and
 * viewWillLayoutSubviews places them from the bounds of the moment.
 */
#include "ImagePickerCameraController.h"

#include "ImagePickerCamera.h"
#include "Log.h"
#include "UIColor.h"
#include "UIControl.h"
#include "UIFont.h"
#include "UIImagePickerController.h"
#include "UINavigationController.h"

namespace {
constexpr double kCancelWidth = 80;
constexpr double kCancelFontSize = 18;
constexpr double kShutterRingWidth = 4;
}  // namespace

bool ImagePickerCameraController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The names have to match the strings given to addTarget in viewDidLoad; a name not found here
    // goes on to the base class.
    static const ActionTable<ImagePickerCameraController> actions{
        {"takePicture", &ImagePickerCameraController::takePicture},
        {"cancelAction", &ImagePickerCameraController::cancelAction}};
    return actions.find(this, name, handler) || UIViewController::lookupAction(name, handler);
}

void ImagePickerCameraController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto self = shared_from_this();
    view()->setBackgroundColor(UIColor::blackColor());

    controlBar_ = UIView::create();
    controlBar_->setBackgroundColor(UIColor::colorWithWhite(0, 0.6));
    view()->addSubview(controlBar_);

    shutterButton_ = UIButton::create(CGRectMake(0, 0, kShutterSide, kShutterSide));
    shutterButton_->setBackgroundColor(UIColor::whiteColor());
    // A radius of half the side, 33 of 66, turns the square button into a circle.
    shutterButton_->layer()->setCornerRadius(kShutterSide / 2);
    shutterButton_->layer()->setBorderWidth(kShutterRingWidth);
    shutterButton_->layer()->setBorderColor(UIColor::lightGrayColor());
    shutterButton_->addTarget(self, "takePicture", UIControlEventTouchUpInside);
    controlBar_->addSubview(shutterButton_);

    cancelButton_ = UIButton::create();
    cancelButton_->setTitle(UIImagePickerController::kCancelTitle, UIControlStateNormal);
    cancelButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    cancelButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kCancelFontSize));
    cancelButton_->addTarget(self, "cancelAction", UIControlEventTouchUpInside);
    controlBar_->addSubview(cancelButton_);
    // setShowsControls may have been called before the bar existed, when it could only keep the
    // flag, so the flag is applied here.
    setShowsControls(showsControls_);
}

void ImagePickerCameraController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void ImagePickerCameraController::viewWillLayoutSubviews() {
    UIViewController::viewWillLayoutSubviews();
    CGRect bounds = view()->bounds();
    controlBar_->setFrame(CGRectMake(0, bounds.size.height - kBarHeight, bounds.size.width, kBarHeight));
    // Measured inside the control bar: the shutter starts (96 - 66) / 2 = 15 points from its top
    // and, at a width of 320, 127 points from its left.
    shutterButton_->setFrame(CGRectMake((bounds.size.width - kShutterSide) / 2, (kBarHeight - kShutterSide) / 2,
                                        kShutterSide, kShutterSide));
    cancelButton_->setFrame(CGRectMake(0, 0, kCancelWidth, kBarHeight));
}

void ImagePickerCameraController::setShowsControls(bool shows) {
    showsControls_ = shows;
    if (controlBar_) controlBar_->setHidden(!shows);
}

void ImagePickerCameraController::takePicture() {
    auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController());
    auto camera = ImagePickerCamera::installed();
    if (!picker) return;
    if (!camera) {
        Log::error("image picker: there is no camera to take a picture with");
        return;
    }
    // A null picture leaves the screen as it is, and the shutter can be pressed again.
    if (auto picture = camera->takePicture()) picker->finishPicking(picture, "");
}

void ImagePickerCameraController::cancelAction() {
    if (auto picker = std::dynamic_pointer_cast<UIImagePickerController>(navigationController())) picker->cancel();
}
