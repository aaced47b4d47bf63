/*
 * Runs the picture picker as a navigation controller whose root screen depends on the source. init
 * and setSourceType both build that screen with makeSourceScreen, which reads the stored source
 * and camera settings. A pick arrives in finishPicking and a cancellation in cancel; both pass it
 * to the weakly held delegate, or dismiss the picker when there is none.
 */
#include "UIImagePickerController.h"

#include <algorithm>

#include "GeometryValues.h"
#include "ImagePickerCamera.h"
#include "ImagePickerCameraController.h"
#include "ImagePickerLibraryController.h"
#include "ImagePickerPhotoSource.h"
#include "UIImage.h"

// An override replaces this dismissal, so it has to dismiss the picker itself.
void UIImagePickerControllerDelegate::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap&) {
    picker.dismissViewControllerAnimated(true);
}

void UIImagePickerControllerDelegate::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

std::shared_ptr<UIImagePickerController> UIImagePickerController::create() {
    return createObject<UIImagePickerController>();
}

bool UIImagePickerController::init() {
    if (!UINavigationController::init()) return false;
    // sourceType_ still has its default here, so a new picker opens on the photo library.
    setViewControllers({makeSourceScreen()}, false);
    return true;
}

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType) {
    switch (sourceType) {
        case UIImagePickerControllerSourceTypeCamera:
            return ImagePickerCamera::installed() != nullptr;
        case UIImagePickerControllerSourceTypePhotoLibrary:
        case UIImagePickerControllerSourceTypeSavedPhotosAlbum:
            return ImagePickerPhotoSource::installed() != nullptr;
    }
    // Reached with a value outside the enum, which counts as unavailable.
    return false;
}

UIViewControllerPtr UIImagePickerController::makeSourceScreen() const {
    switch (sourceType_) {
        case UIImagePickerControllerSourceTypeCamera: {
            auto camera = ImagePickerCameraController::create();
            // Carries over a choice made before this camera screen existed.
            camera->setShowsControls(showsCameraControls_);
            return camera;
        }
        case UIImagePickerControllerSourceTypeSavedPhotosAlbum:
            return ImagePickerLibraryController::create(kSavedPhotosTitle);
        case UIImagePickerControllerSourceTypePhotoLibrary:
            break;
    }
    return ImagePickerLibraryController::create(kPhotoLibraryTitle);
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType sourceType) {
    if (sourceType == sourceType_) return;
    // Must be stored before makeSourceScreen, which chooses the screen by it.
    sourceType_ = sourceType;
    // The library screens get a visible bar even if it was hidden before; for the camera the bar
    // is left as it is.
    if (sourceType != UIImagePickerControllerSourceTypeCamera) setNavigationBarHidden(false, false);
    setViewControllers({makeSourceScreen()}, false);
}

void UIImagePickerController::setShowsCameraControls(bool shows) {
    showsCameraControls_ = shows;
    // The cast gives null while another screen is on top; the stored flag then waits for
    // makeSourceScreen.
    if (auto camera = std::dynamic_pointer_cast<ImagePickerCameraController>(topViewController()))
        camera->setShowsControls(shows);
}

void UIImagePickerController::setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate) {
    pickerDelegate_ = delegate;
    // Locked first because the base class takes the delegate under another type; an expired
    // delegate is passed on as null.
    std::shared_ptr<UINavigationControllerDelegate> navigationDelegate = delegate.lock();
    UINavigationController::setDelegate(navigationDelegate);
}

void UIImagePickerController::takePicture() {
    if (auto camera = std::dynamic_pointer_cast<ImagePickerCameraController>(topViewController())) camera->takePicture();
}

CGRect UIImagePickerController::centreSquare(int width, int height) {
    int side = std::min(width, height);
    // Integer division rounds the margin down: 101 x 50 gives a side of 50 at x = 25, y = 0.
    return CGRectMake((width - side) / 2, (height - side) / 2, side, side);
}

void UIImagePickerController::finishPicking(const CGImagePtr& original, const std::string& referenceURL) {
    // Without a picture the delegate hears nothing and the picker stays open.
    if (!original) return;
    ValueMap info;
    info[UIImagePickerControllerMediaType] = Value(kUTTypeImage);
    info[UIImagePickerControllerOriginalImage] = Value(UIImage::imageWithCGImage(original));
    if (allowsEditing) {
        CGRect crop = centreSquare(original->width(), original->height());
        // One rectangle both cuts the edited picture and is reported as the crop, so the two
        // agree.
        info[UIImagePickerControllerEditedImage] = Value(UIImage::imageWithCGImage(original->imageInRect(crop)));
        info[UIImagePickerControllerCropRect] = valueWithCGRect(crop);
    }
    if (!referenceURL.empty()) info[UIImagePickerControllerReferenceURL] = Value(referenceURL);
    if (sourceType_ == UIImagePickerControllerSourceTypeCamera)
        info[UIImagePickerControllerMediaMetadata] = Value(ValueMap{});
    // The delegate may dismiss and drop the picker.
    auto self = std::static_pointer_cast<UIImagePickerController>(shared_from_this());
    // The locked pointer keeps the delegate alive until its call returns.
    if (auto delegate = pickerDelegate_.lock()) delegate->didFinishPickingMediaWithInfo(*self, info);
    else dismissViewControllerAnimated(true);
}

void UIImagePickerController::cancel() {
    // Holds the picker through the call, in case the delegate lets go of it.
    auto self = std::static_pointer_cast<UIImagePickerController>(shared_from_this());
    if (auto delegate = pickerDelegate_.lock()) delegate->imagePickerControllerDidCancel(*self);
    else dismissViewControllerAnimated(true);
}
