#pragma once
// What the stand-in camera films, one picture per frame: a moving test
// pattern by default, or a video file that loops (the setting
// "cameraSource"). Called on the frame-processing queue only.
#include <cstdint>
#include <memory>
#include <string>

#include "AVCaptureDevice.h"
#include "CGImage.h"
#include "NSError.h"

class CameraScene {
public:
    virtual ~CameraScene() = default;

    // The picture of frame `frameNumber`, `seconds` after capture started,
    // `width` x `height` as the camera delivers it; null with an error when
    // there is none (the file cannot be read).
    virtual CGImagePtr pictureAt(std::int64_t frameNumber, double seconds, int width, int height,
                                 AVCaptureDevicePosition position, std::shared_ptr<NSError>* error) = 0;

    // The scene the settings ask for.
    static std::unique_ptr<CameraScene> fromSettings();
    // Bands of colour drifting sideways under the frame-number code of the
    // sample videos (SampleFrameCode.h), so tests read which frame they got.
    // The front camera's bands are other colours.
    static std::unique_ptr<CameraScene> testPattern();
    // The video at `path`, turned upright, filling the picture (cut to its
    // shape), from its start again when it ends.
    static std::unique_ptr<CameraScene> loopingMovie(const std::string& path);
};
