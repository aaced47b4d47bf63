#pragma once
// The system's picture picker: a navigation controller, presented modally,
// that hands its delegate one picture from the photo library or the camera.
//
// The library sources (the photo library and the saved photos) show a grid
// of the library's pictures, newest first, each decoded at its tile's size
// off the main thread as it comes on screen; a tap picks a picture, "取消"
// cancels. A picture that cannot be decoded (damaged, or beyond the
// decoder's limits) shows as a grey tile and cannot be picked. The camera
// source shows the installed camera (ImagePickerCamera) with its shutter
// and "取消"; a desktop has none unless one is installed.
//
// With allowsEditing the picker hands over, beside the original picture,
// its centre square as the edited picture (the crop the phone offers
// first).
#include <cstdint>
#include <memory>
#include <string>

#include "CGImage.h"
#include "UIImagePickerControllerDelegate.h"
#include "UINavigationController.h"

enum UIImagePickerControllerSourceType : int64_t {
    UIImagePickerControllerSourceTypePhotoLibrary = 0,
    UIImagePickerControllerSourceTypeCamera = 1,
    UIImagePickerControllerSourceTypeSavedPhotosAlbum = 2,
};

// Keys of the picked picture's info.
inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";  // kUTTypeImage
inline constexpr const char* UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
// The edited picture's rectangle in the original's pixels (GeometryValues).
inline constexpr const char* UIImagePickerControllerCropRect = "UIImagePickerControllerCropRect";
// The library's URL of a picture picked from the library, as text.
inline constexpr const char* UIImagePickerControllerReferenceURL = "UIImagePickerControllerReferenceURL";
// A camera picture's metadata (an empty map here).
inline constexpr const char* UIImagePickerControllerMediaMetadata = "UIImagePickerControllerMediaMetadata";
inline constexpr const char* kUTTypeImage = "public.image";

class UIImagePickerController : public UINavigationController {
public:
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kPhotoLibraryTitle = "照片";
    static constexpr const char* kSavedPhotosTitle = "相机胶卷";

    static std::shared_ptr<UIImagePickerController> create();
    bool init() override;

    // The camera only while one is installed; the library sources while the
    // photo library is there.
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType sourceType);

    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    // Shows that source's screen.
    void setSourceType(UIImagePickerControllerSourceType sourceType);
    bool allowsEditing = false;
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool shows);

    // The picker's delegate is its navigation delegate too (weak).
    std::weak_ptr<UIImagePickerControllerDelegate> delegate() const { return pickerDelegate_; }
    void setDelegate(std::weak_ptr<UIImagePickerControllerDelegate> delegate);

    // The camera takes a picture, as its shutter does.
    void takePicture();

    // The screens' ends: a picture was chosen (`referenceURL` empty for the
    // camera's), or "取消" was tapped.
    void finishPicking(const CGImagePtr& original, const std::string& referenceURL);
    void cancel();

    // The centre square of a picture of `width` x `height` pixels.
    static CGRect centreSquare(int width, int height);

private:
    UIViewControllerPtr makeSourceScreen() const;

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceTypePhotoLibrary;
    bool showsCameraControls_ = true;
    std::weak_ptr<UIImagePickerControllerDelegate> pickerDelegate_;
};

using UIImagePickerControllerPtr = std::shared_ptr<UIImagePickerController>;
