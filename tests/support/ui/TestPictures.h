#pragma once
// Pictures made by tests: the centre square in one colour and the rest (the
// two ends of the long side) in another, so a crop can be told by its
// pixels; and a camera for the image picker that takes such pictures.
#include <memory>

#include "CGImage.h"
#include "ImagePickerCamera.h"

namespace TestPictures {

CGImagePtr centreSquarePicture(int width, int height, CGPixel centre, CGPixel ends);

}  // namespace TestPictures

class TestCamera : public ImagePickerCamera {
public:
    static constexpr CGPixel kCentre{20, 160, 60, 255};
    static constexpr CGPixel kEnds{200, 30, 30, 255};

    TestCamera(int width, int height) : width_(width), height_(height) {}
    // Installs a camera taking `width` x `height` pictures; answers it.
    static std::shared_ptr<TestCamera> install(int width = 480, int height = 640);

    CGImagePtr takePicture() override;
    int picturesTaken() const { return picturesTaken_; }

private:
    int width_;
    int height_;
    int picturesTaken_ = 0;
};
