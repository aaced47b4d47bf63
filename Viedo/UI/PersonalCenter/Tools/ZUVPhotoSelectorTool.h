#pragma once
// Opens the platform image picker, with editing, on a target screen that
// is also the picker's delegate: from the camera when there is one (else
// an alert says there is none), or from the photo library.
#include <memory>

#include "NSObject.h"
#include "UIImagePickerController.h"
#include "UIViewController.h"

class ZUVPhotoSelectorTool : public NSObject {
public:
    static constexpr const char* kNoCameraMessage = "您的设备不支持照相机";

    static std::shared_ptr<ZUVPhotoSelectorTool> defaultPhotoSelector();
    static std::shared_ptr<ZUVPhotoSelectorTool> create() { return createObject<ZUVPhotoSelectorTool>(); }

    // The screen that presents the picker and is its delegate.
    std::shared_ptr<UIViewController> target() const { return target_.lock(); }
    void setTarget(const std::shared_ptr<UIViewController>& target) { target_ = target; }

    void pickImageByCamera();
    void pickImageByPhotoAlbumAction();

private:
    std::weak_ptr<UIViewController> target_;
};
