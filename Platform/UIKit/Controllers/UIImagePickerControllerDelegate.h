#pragma once
// What the image picker tells its delegate: the picked picture, or that
// the person cancelled. Without an answer of its own the picker goes away
// (dismissed, animated), as on the phone.
#include "UINavigationController.h"
#include "Value.h"

class UIImagePickerController;

class UIImagePickerControllerDelegate : public virtual UINavigationControllerDelegate {
public:
    // `info` holds the picture under the phone's keys (UIImagePickerController.h).
    virtual void didFinishPickingMediaWithInfo(UIImagePickerController& picker, const ValueMap& info);
    virtual void imagePickerControllerDidCancel(UIImagePickerController& picker);
};
