#pragma once
// The camera as the image picker sees it. A desktop has none, so the
// picker's camera source is not available until one is installed (tests
// install one that "takes" a picture they make).
#include <memory>

#include "CGImage.h"

class ImagePickerCamera {
public:
    virtual ~ImagePickerCamera() = default;
    // The picture taken now, upright; null when none could be taken.
    virtual CGImagePtr takePicture() = 0;

    // The installed camera (null for none). Kept with the singletons, so
    // every test starts without one.
    static void install(std::shared_ptr<ImagePickerCamera> camera);
    static std::shared_ptr<ImagePickerCamera> installed();
};
