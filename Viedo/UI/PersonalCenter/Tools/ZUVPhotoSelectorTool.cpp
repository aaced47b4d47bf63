/*
 * Configures an image picker and presents it on the target screen. The target is held weakly, so
 * setTarget must come before either pick method, and both do nothing once the screen has gone.
 * Each method keeps the screen in a local pointer while it works.
 */
#include "UI/PersonalCenter/Tools/ZUVPhotoSelectorTool.h"

#include "Common/Alert/ZUVAlert.h"
#include "SingletonRegistry.h"

namespace {

// A screen that doesn't implement the delegate interface gives an empty pointer, and the picker
// then has no delegate.
std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegateOf(const std::shared_ptr<UIViewController>& target) {
    return std::dynamic_pointer_cast<UIImagePickerControllerDelegate>(target);
}

}  // namespace

std::shared_ptr<ZUVPhotoSelectorTool> ZUVPhotoSelectorTool::defaultPhotoSelector() {
    return SingletonRegistry::shared<ZUVPhotoSelectorTool>();
}

void ZUVPhotoSelectorTool::pickImageByCamera() {
    auto screen = target();
    if (!screen) return;
    // UIKit raises an exception when an unavailable source type is set, so the camera is checked
    // first.
    if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera)) {
        ZUVAlert::create(std::string("提示"), std::string(kNoCameraMessage), {}, {"取消"})->showInView(screen->view());
        return;
    }
    auto picker = UIImagePickerController::create();
    picker->setSourceType(UIImagePickerControllerSourceTypeCamera);
    picker->setDelegate(pickerDelegateOf(screen));
    // UIKit takes this setting only while the source is the camera, so the source type is set
    // before it.
    picker->setShowsCameraControls(true);
    picker->allowsEditing = true;
    screen->presentViewController(picker, true);
}

void ZUVPhotoSelectorTool::pickImageByPhotoAlbumAction() {
    auto screen = target();
    if (!screen) return;
    auto picker = UIImagePickerController::create();
    picker->allowsEditing = true;
    picker->setDelegate(pickerDelegateOf(screen));
    if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary) ||
        UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeSavedPhotosAlbum))
        picker->setSourceType(UIImagePickerControllerSourceTypePhotoLibrary);
    screen->presentViewController(picker, true);
}
