/*
 * Stands in for an app screen around the image picker: showInWindow puts it in a window,
 * presentPicker puts the picker on top, and the delegate callbacks record the answer and dismiss
 * it.
 */
#include "ImagePickerTestScreen.h"

#include "UIColor.h"
#include "UIScreen.h"

std::shared_ptr<UIWindow> ImagePickerTestScreen::showInWindow() {
    auto window = UIWindow::create(UIScreen::mainScreen()->bounds());
    window->setRootViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
    window->makeKeyAndVisible();
    view()->setBackgroundColor(UIColor::whiteColor());
    return window;
}

UIImagePickerControllerPtr ImagePickerTestScreen::presentPicker(UIImagePickerControllerSourceType source,
                                                                bool allowsEditing) {
    auto picker = UIImagePickerController::create();
    picker->setSourceType(source);
    picker->allowsEditing = allowsEditing;
    // The delegate is set before presenting, so no answer can come ahead of it.
    picker->setDelegate(std::static_pointer_cast<ImagePickerTestScreen>(shared_from_this()));
    presentViewController(picker, true);
    return picker;
}

void ImagePickerTestScreen::didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info) {
    // The counter tells repeated picks apart, as the fields below keep only the last one.
    ++picks;
    pickedInfo = info;
    pickedSource = picker.sourceType();
    picker.dismissViewControllerAnimated(true);
}

void ImagePickerTestScreen::imagePickerControllerDidCancel(UIImagePickerController& picker) {
    // An earlier pick's info and source stay as they were.
    ++cancels;
    picker.dismissViewControllerAnimated(true);
}
