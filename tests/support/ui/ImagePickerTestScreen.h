#pragma once
// A screen that presents the image picker as the app's screens do (editing
// as asked, itself as the delegate) and writes down what the picker tells
// it; like the app, it dismisses the picker on either answer.
#include <memory>
#include <optional>

#include "UIImagePickerController.h"
#include "UIViewController.h"
#include "UIWindow.h"
#include "Value.h"

class ImagePickerTestScreen : public UIViewController, public UIImagePickerControllerDelegate {
public:
    static std::shared_ptr<ImagePickerTestScreen> create() { return createObject<ImagePickerTestScreen>(); }

    // Shows this screen in a new key window.
    std::shared_ptr<UIWindow> showInWindow();
    // Presents a new picker (animated); answers it.
    UIImagePickerControllerPtr presentPicker(UIImagePickerControllerSourceType source, bool allowsEditing);

    void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

    // The last picked picture's info, and the picker's source then.
    std::optional<ValueMap> pickedInfo;
    std::optional<UIImagePickerControllerSourceType> pickedSource;
    int picks = 0;
    int cancels = 0;
};
